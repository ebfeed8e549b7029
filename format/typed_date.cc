/*
 * Splits a typed date into day, month and year parts, orders them by the language, widens a short
 * year with the year system variables, and formats a valid date as eight digits; anything else
 * becomes the empty text.
 */
#include "format/typed_date.h"

#include "format/calendar.h"
#include "foundation/lists.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"

namespace rt {

namespace {

constexpr uint16_t kCompactDate = 6;
constexpr uint16_t kDateLength = 8;
constexpr uint16_t kMaxPartDigits = 4;
constexpr uint16_t kShortYearDigits = 2;

// The value of 1..4 digits, or -1 for anything else.
int PartValue(TextSlice part) {
  TextSlice t = TrimText(part, 3);
  // An empty part, one longer than four characters after trimming, or one holding any non-digit is
  // rejected; "0" still reads as 0, which is left for validDate to judge.
  if (t.len == 0 || t.len > kMaxPartDigits) return -1;
  int value = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

int FullYear(TextSlice part, int year) {
  // Only the typed length decides: "0024" stays 24, while "24" with _BYEAR 2000 and _BKYEAR 50
  // becomes 2024, and "75" becomes 1975.
  if (TrimText(part, 3).len > kShortYearDigits) return year;
  const int base = SysIntGet(sysvar::BYear);
  return year < SysIntGet(sysvar::BkYear) ? year + base : year + base - 100;
}

// Year, month and day of the text, 0 for the month when it is no date.
struct TypedDate {
  int year = 0;
  int month = 0;
  int day = 0;
};

TypedDate ReadParts(TextSlice text) {
  const TextSlice t = TrimText(text, 3);
  const uint16_t at = FindAnyChar(t, T("-./"), true);
  TextSlice day;
  TextSlice month;
  TextSlice year;
  if (at == NotFound) {
    // Without a separator only six characters are read, as DDMMYY: "311224" is day 31, month 12,
    // year 24.
    if (t.len != kCompactDate) return TypedDate{};
    day = SubText(t, 0, 2);
    month = SubText(t, 2, 2);
    year = SubText(t, 4, 2);
  } else {
    const char sep = t.ptr[at];
    // The first separator found splits the whole text, so "1-2/2024" has only two "-" items and is
    // rejected.
    if (ListCount(t, sep) != 3) return TypedDate{};
    const bool day_first = DayFirstLanguage();
    day = ListItem(t, sep, day_first ? 1 : 2);
    month = ListItem(t, sep, day_first ? 2 : 1);
    year = ListItem(t, sep, 3);
  }
  const int d = PartValue(day);
  const int m = PartValue(month);
  const int y = PartValue(year);
  if (d < 0 || m < 0 || y < 0) return TypedDate{};
  return TypedDate{FullYear(year, y), m, d};
}

}  // namespace

TextSlice readDate(TextSlice text) {
  if (text.is_error()) return text;
  const TypedDate date = ReadParts(text);
  if (!validDate(date.year, date.month, date.day)) return CopyText(T(""));
  return FormatText(kDateLength, "%04d%02d%02d", date.year, date.month, date.day);
}

}  // namespace rt
