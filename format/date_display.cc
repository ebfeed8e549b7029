/*
 * Renders a date for FN$DATE. ShowDate picks the source: a file's last-write date, a typed date
 * read by readDate, or the plain text, which goes through DateDisplay. Shown then checks the date
 * through DateFromNumber and builds the numeric, month-year or long form, and FillPattern fills
 * the bracketed placeholders from the month-name environment. Each path takes an AreaMark first
 * and returns through it.
 */
#include "format/date_display.h"

#include "format/calendar.h"
#include "format/dates.h"
#include "format/number_format.h"
#include "format/typed_date.h"
#include "foundation/lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "paths/file_system.h"

namespace rt {

namespace {

namespace display {
inline constexpr uint16_t AsGiven = 0;
inline constexpr uint16_t Short = 1;
inline constexpr uint16_t Numeric = 2;
inline constexpr uint16_t MonthYear = 3;
inline constexpr uint16_t Long = 4;
}  // namespace display

constexpr uint16_t kFileDate = 128;
constexpr uint16_t kTypeBits = 127;
constexpr const char kBlanks[] = "          ";  // the width of the numeric form
constexpr uint16_t kShortWidth = 8;
constexpr uint16_t kNumericWidth = 10;
constexpr const char kMonthYearPattern[] = "[M] [Y]";
constexpr uint16_t kShortMonthName = 3;

// "[D]", "[M]" and "[Y]" of the pattern replaced, in that order.
TextSlice FillPattern(TextSlice pattern, TextSlice date, uint16_t name_length) {
  // Item 1 of the month-name environment is itself a quoted comma list of names; the date's month
  // picks one, cut to name_length (3 gives "Mar", NotFound the whole name).
  const TextSlice names = Unquote(ListItem(monthNames(), ',', 1));
  const TextSlice name = SubText(
      ListItem(names, ',', static_cast<uint16_t>(DatePart(date, dateunit::Month))), 0, name_length);
  // For example, date 20240305 with "[M] [Y]" gives "Mar 2024".
  TextSlice text = ReplaceText(pattern, T("[D]"), SubText(date, 6, 2), true);
  text = ReplaceText(text, T("[M]"), name, true);
  return ReplaceText(text, T("[Y]"), SubText(date, 0, 4), true);
}

// The date text as DateOrToday gave it, shown as the type.
TextSlice Shown(TextSlice given, uint16_t type) {
  AreaMark mark;
  // This goes through the date number and back, so an invalid date gives the empty text, which
  // selects the blank forms below.
  const TextSlice date = DateFromNumber(DatePart(given, dateunit::Whole));
  if (date.is_error()) return date;
  if (date.len == 0) {
    const uint16_t width = type == display::Short     ? kShortWidth
                           : type == display::Numeric ? kNumericWidth
                                                      : 0;
    return mark.Result(SubText(T(kBlanks), 0, width));
  }
  const TextSlice day = SubText(date, 6, 2);
  const TextSlice month = SubText(date, 4, 2);
  // Type 1 keeps the last two year digits: 20240305 is "05-03-24" in FR and "03-05-24" otherwise.
  const TextSlice year = type == display::Short ? SubText(date, 2, 2) : SubText(date, 0, 4);
  const bool day_first = DayFirstLanguage();
  TextSlice shown;
  switch (type) {
    case display::AsGiven:
      shown = given;
      break;
    case display::Short:
    case display::Numeric:
      shown = FormatText(kNumericWidth, "%.*s-%.*s-%.*s", 2, (day_first ? day : month).ptr, 2,
                         (day_first ? month : day).ptr, year.len, year.ptr);
      break;
    case display::MonthYear:
      shown = FillPattern(T(kMonthYearPattern), date, kShortMonthName);
      break;
    case display::Long:
      shown = FillPattern(Unquote(ListItem(monthNames(), ',', 2)), date, NotFound);
      break;
    default:
      shown = T("");
      break;
  }
  return shown.is_error() ? shown : mark.Result(shown);
}

// The file's last-write date text (empty before 1970), or FileTime's code,
// which lies below any date number.
TextSlice FileDate(TextSlice name) {
  const int32_t written = FileTime(name, filetime::Write, filetime::Date);
  // On failure FileTime returns a positive code below any date number, so a value in 1..10000 is
  // passed on as an error.
  if (written > 0 && written < kFirstDateNumber) return ErrorText(static_cast<Code>(written));
  return DateFromNumber(written);
}

}  // namespace

TextSlice DateDisplay(TextSlice text, uint16_t type) {
  AreaMark mark;
  const TextSlice given = DateOrToday(text);
  if (given.is_error()) return given;
  const TextSlice shown = Shown(given, type);
  return shown.is_error() ? shown : mark.Result(shown);
}

TextSlice ShowDate(TextSlice value, uint16_t format) {
  if (value.is_error()) return value;
  const uint16_t type = format & kTypeBits;
  // Only a value without "-", "." or "/" goes through DateOrToday, so an empty one becomes today;
  // typed and file dates are shown as read.
  if (!(format & kFileDate) && FindAnyChar(value, T("-./"), true) == NotFound) {
    return DateDisplay(value, type);
  }
  AreaMark mark;
  const TextSlice date = format & kFileDate ? FileDate(value) : readDate(value);
  if (date.is_error()) return date;
  const TextSlice shown = Shown(date, type);
  return shown.is_error() ? shown : mark.Result(shown);
}

}  // namespace rt
