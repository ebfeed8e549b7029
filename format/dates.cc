/*
 * Converts between date texts, date numbers and their parts, and does day, month and year
 * arithmetic. PartsOfText splits texts into Ymd parts. Shifts and day differences go through a
 * count of days since 1970-01-01 (DayNumber) and back (DateOfDayNumber), which carries
 * out-of-range days and months into real dates.
 */
#include "format/dates.h"

#include "format/calendar.h"
#include "format/clock.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"

namespace rt {

namespace {

constexpr uint16_t kAuxNoToday = 64;
constexpr uint16_t kDateLength = 8;
constexpr int64_t kLastYear = 9999;

struct Ymd {
  int64_t year = 0;
  int64_t month = 0;
  int64_t day = 0;
};

int64_t FloorDiv(int64_t a, int64_t b) {
  // Rounds toward minus infinity, unlike /: FloorDiv(-1, 12) is -1, not 0.
  return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// The month brought into 1..12, the year changed to match.
Ymd WithMonthInYear(Ymd date) {
  // Month 14 of 2024 becomes month 2 of 2025, and month 0 becomes month 12 of the year before.
  const int64_t years = FloorDiv(date.month - 1, 12);
  return Ymd{date.year + years, date.month - years * 12, date.day};
}

// Days since 1970-01-01 of a proleptic Gregorian date. The day is counted on
// from the month's first, so day 0 is the last of the month before.
int64_t DayNumber(Ymd date) {
  const Ymd d = WithMonthInYear(date);
  // Years are counted from March, so February and its leap day end the year; an era is 400 years
  // of 146097 days. As a check, 1970-01-01 gives y 1969, era 4, yoe 369, doy 306, doe 135080, and
  // 584388 + 135080 - 719468 = 0.
  const int64_t y = d.month <= 2 ? d.year - 1 : d.year;
  const int64_t era = FloorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (d.month > 2 ? d.month - 3 : d.month + 9) + 2) / 5;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468 + d.day - 1;
}

Ymd DateOfDayNumber(int64_t days) {
  const int64_t z = days + 719468;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  // This is the inverse of DayNumber; the day is measured from the start of the March-based year,
  // so a result month of 1 or 2 belongs to the next calendar year.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t m = mp < 10 ? mp + 3 : mp - 9;
  return Ymd{yoe + era * 400 + (m <= 2), m, doy - (153 * mp + 2) / 5 + 1};
}

// The parts by position from the ends; none of an error value.
Ymd PartsOfText(TextSlice text) {
  if (text.is_error()) return Ymd{};
  const int32_t end = text.len;
  // For "20240305" the year is "2024", the month starts at 4 with length 2 ("03") and the day
  // starts at 6 ("05"); a shorter text shrinks the month toward the start.
  const int32_t month_at = end >= 4 ? end - 4 : 0;
  const int32_t month_len = end - 2 - month_at > 0 ? end - 2 - month_at : 0;
  return Ymd{TextToInt(SubText(text, 0, 4)),
             TextToInt(SubText(text, month_at, static_cast<uint16_t>(month_len))),
             TextToInt(SubText(text, end >= 2 ? end - 2 : 0, NotFound))};
}

Ymd PartsOfNumber(int32_t date) {
  return Ymd{date / 10000, date / 100 % 100, date % 100};
}

}  // namespace

int32_t DatePart(TextSlice text, uint16_t parts) {
  const Ymd date = PartsOfText(text);
  if (parts == dateunit::Whole) {
    return static_cast<int32_t>(date.year * 10000 + date.month * 100 + date.day);
  }
  int64_t part = 0;
  if (parts & dateunit::Year) part = date.year;
  if (parts & dateunit::Month) part = date.month;
  if (parts & dateunit::Day) part = date.day;
  return static_cast<int32_t>(part);
}

TextSlice DateFromNumber(int32_t date) {
  const int year = date / 10000;
  const int month = date / 100 % 100;
  const int day = date % 100;
  if (date < 0 || !validDate(year, month, day)) return CopyText(T(""));
  return FormatText(kDateLength, "%04d%02d%02d", year, month, day);
}

TextSlice DateOrToday(TextSlice text) {
  if (text.is_error()) return text;
  if (text.len != 0 || SysIntTest(sysvar::AuxStat, kAuxNoToday)) return CopyText(text);
  return DateFromNumber(Today());
}

int32_t DateShift(TextSlice text, int32_t amount, uint16_t unit) {
  Ymd date = PartsOfText(text);
  if (amount >= kFirstDateNumber) {
    const Ymd other = PartsOfNumber(amount);
    switch (unit) {
      case dateunit::Year:
        return static_cast<int32_t>(date.year - other.year);
      case dateunit::Month:
        return static_cast<int32_t>((date.year - other.year) * 12 + date.month - other.month);
      case dateunit::Day:
        return static_cast<int32_t>(DayNumber(date) - DayNumber(other));
      default:
        return 0;
    }
  }
  switch (unit) {
    case dateunit::Day:
      date.day += amount;
      break;
    case dateunit::Month: {
      date.month += amount;
      date = WithMonthInYear(date);
      const int64_t length = MonthLength(static_cast<int>(date.month), static_cast<int>(date.year));
      // For example, 20240131 plus one month reaches month 2 of 2024 and is cut to day 29.
      if (date.day > length) date.day = length;
      break;
    }
    case dateunit::Year:
      date.year += amount;
      break;
    default:
      break;
  }
  // The round trip normalizes days that overflow: 20240330 plus 5 days is day 35 of March, which
  // comes out as 20240404.
  const Ymd shifted = DateOfDayNumber(DayNumber(date));
  if (shifted.year < 0 || shifted.year > kLastYear) return 0;
  return static_cast<int32_t>(shifted.year * 10000 + shifted.month * 100 + shifted.day);
}

}  // namespace rt
