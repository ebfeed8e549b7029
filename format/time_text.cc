/*
 * Turns a value into milliseconds since midnight (the clock, a file's last-write time, or a parsed
 * time text), writes hours, minutes, seconds and milliseconds in full, and then cuts that text to
 * the length the format bits choose.
 */
#include "format/time_text.h"

#include "format/clock.h"
#include "foundation/lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "paths/file_system.h"

namespace rt {

namespace {

constexpr uint16_t kColons = 1;
constexpr uint16_t kSeconds = 2;
constexpr uint16_t kMilliseconds = 4;
constexpr uint16_t kFileTime = 128;
constexpr uint16_t kFractionDigits = 3;
constexpr uint16_t kMaxClockItems = 3;
constexpr uint16_t kTimeTextMax = 40;
constexpr int64_t kMsPerSecond = 1000;
constexpr int64_t kMsPerMinute = 60000;
constexpr int64_t kMsPerHour = 3600000;

// The fraction's first 1..3 digits as milliseconds: ".5" is 500.
int64_t FractionMs(TextSlice fraction) {
  int64_t value = 0;
  // scale starts at 1000 and drops tenfold for each digit read: ".25" gives value 25 and scale 10,
  // so 250 ms. Digits past the third, or after a non-digit, are ignored.
  int64_t scale = 1000;
  for (uint16_t i = 0; i < fraction.len && i < kFractionDigits; i++) {
    const char c = fraction.ptr[i];
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    scale /= 10;
  }
  return value * scale;
}

// "[[H:]M:]S[.fff]" as milliseconds.
int64_t TimeTextMs(TextSlice text) {
  const uint16_t dot = FindChar(text, '.', true);
  int64_t ms = dot == NotFound ? 0 : FractionMs(SubText(text, dot + 1, NotFound));
  const TextSlice clock = SubText(text, 0, dot);
  const uint16_t items = ListCount(clock, ':');
  // More than three items is not a clock, so only the fraction's milliseconds are returned.
  if (items > kMaxClockItems) return ms;
  const int64_t unit_of_first[] = {0, kMsPerSecond, kMsPerMinute, kMsPerHour};
  // The first item's unit comes from the item count, and each later item's unit is the previous
  // one divided by 60: "5:30" has two items, so 5*60000 + 30*1000 = 330000.
  int64_t unit = unit_of_first[items];
  for (uint16_t i = 1; i <= items; i++, unit /= 60) {
    ms += TextToInt(ListItem(clock, ':', i)) * unit;
  }
  return ms;
}

}  // namespace

TextSlice TimeText(TextSlice value, uint16_t format) {
  if (value.is_error()) return value;
  int64_t ms = 0;
  if (value.len == 0) {
    ms = TimeOfDay();
  } else if (format & kFileTime) {
    const int32_t written = FileTime(value, filetime::Write, filetime::TimeOfDay);
    // FileTime's codes are never a whole number of seconds.
    if (written % kMsPerSecond != 0) return ErrorText(static_cast<Code>(written));
    ms = written;
  } else {
    ms = TimeTextMs(value);
  }
  const bool colons = format & kColons;
  AreaMark mark;
  const TextSlice full = FormatText(
      kTimeTextMax, colons ? "%02lld:%02lld:%02lld.%03lld" : "%02lld%02lld%02lld.%03lld",
      static_cast<long long>(ms / kMsPerHour), static_cast<long long>(ms / kMsPerMinute % 60),
      static_cast<long long>(ms / kMsPerSecond % 60), static_cast<long long>(ms % kMsPerSecond));
  if (full.is_error()) return full;
  // Lengths count from the start of the full text: "12:34:56.789" cut at 5 is "12:34", +3 is
  // "12:34:56", +4 adds ".789".
  uint16_t length = colons ? 5 : 4;
  if (format & kSeconds) length = static_cast<uint16_t>(length + (colons ? 3 : 2));
  if (format & kMilliseconds) length = static_cast<uint16_t>(length + 4);
  return mark.Result(SubText(full, 0, length));
}

}  // namespace rt
