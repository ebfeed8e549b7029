// Date parts, date numbers, date arithmetic and differences, and the clock.
#include "format/dates.h"

#include <climits>
#include <ctime>

#include "format/clock.h"
#include "tests/format/format_fixture.h"

namespace rt {
namespace {

// Tests run with today fixed at 20240305 and the time at 12:34:56.
class DatesTest : public FixedClockTest {};

TEST_F(DatesTest, PartsAreTakenByPositionFromTheEnds) {
  struct Row {
    const char* text;
    uint16_t parts;
    int32_t value;
  };
  // The year is the first four characters, and the month and day are the last pairs counted from
  // the end; with more than one unit asked, the smallest wins, so Day|Month gives 15, and "5" has
  // day 5 but no month.
  const Row rows[] = {
      {"20240315", dateunit::Day, 15},
      {"20240315", dateunit::Month, 3},
      {"20240315", dateunit::Year, 2024},
      {"20240315", dateunit::Whole, 20240315},
      {"20240315", dateunit::Day | dateunit::Month, 15},  // the day is read last
      {"20240315", dateunit::Month | dateunit::Year, 3},  // the month after the year
      {"20240315", 0, 0},
      {"240315", dateunit::Year, 2403},  // the year is always the first four
      {"240315", dateunit::Month, 3},
      {"5", dateunit::Day, 5},
      {"5", dateunit::Month, 0},
      {"", dateunit::Whole, 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(DatePart(T(row.text), row.parts), row.value) << row.text << " " << row.parts;
  }
  // An error text reads as 0 for any part.
  EXPECT_EQ(DatePart(ErrorText(146), dateunit::Whole), 0);
}

TEST_F(DatesTest, OnlyValidDateNumbersBecomeTexts) {
  struct Row {
    int32_t date;
    const char* text;
  };
  // 101 is padded to "00000101"; 2000 is a leap year while 1900 and 2100 are not, and day 0, month
  // 13, negatives and more than eight digits give an empty text.
  const Row rows[] = {
      {20240229, "20240229"}, {20000229, "20000229"}, {101, "00000101"}, {99991231, "99991231"},
      {20230229, ""},         {21000229, ""},         {19000229, ""},    {20241301, ""},
      {20240100, ""},         {-20240101, ""},        {100000101, ""},
  };
  for (const Row& row : rows) {
    AreaMark mark;
    EXPECT_EQ(Str(DateFromNumber(row.date)), row.text) << row.date;
  }
}

TEST_F(DatesTest, ShiftsCarryAcrossMonthEndsAndLeapYears) {
  struct Row {
    const char* text;
    int32_t amount;
    uint16_t unit;
    int32_t result;
  };
  // A month shift cuts the day to the month's end (20240131 plus 1 month is 20240229), but a year
  // shift from 29 February carries into March; month 13, day 40 of 2024 is 31 days of January 2025
  // then 9 of February, 20250209; results past year 9999 or before year 0 give 0.
  const Row rows[] = {
      {"20231231", 1, dateunit::Day, 20240101},
      {"20240301", -1, dateunit::Day, 20240229},
      {"21000301", -1, dateunit::Day, 21000228},
      {"19000301", -1, dateunit::Day, 19000228},
      {"20000301", -1, dateunit::Day, 20000229},
      {"20240315", 10000, dateunit::Day, 20510801},  // below 10001 still a shift
      {"20240131", 1, dateunit::Month, 20240229},
      {"20231231", 2, dateunit::Month, 20240229},  // cut to February once the year is reached
      {"20240331", -1, dateunit::Month, 20240229},
      {"21000131", 1, dateunit::Month, 21000228},
      {"20240115", -13, dateunit::Month, 20221215},
      {"20240229", 1, dateunit::Year, 20250301},
      {"20240229", 4, dateunit::Year, 20280229},
      {"20240315", 5, dateunit::Whole, 20240315},
      {"20240100", 0, dateunit::Day, 20231231},  // parts out of range are carried
      {"20241340", 0, dateunit::Day, 20250209},
      {"99991231", 1, dateunit::Day, 0},  // no year beyond 9999
      {"00000101", -1, dateunit::Day, 0},
      {"20240315", INT32_MIN, dateunit::Day, 0},
      {"20240315", INT32_MIN, dateunit::Month, 0},
      {"20240315", INT32_MIN, dateunit::Year, 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(DateShift(T(row.text), row.amount, row.unit), row.result)
        << row.text << " " << row.amount << " unit " << row.unit;
  }
}

TEST_F(DatesTest, DifferencesCountEveryLeapDay) {
  struct Row {
    const char* text;
    int32_t other;
    uint16_t unit;
    int32_t result;
  };
  // An amount of 10001 or more is read as a date and the difference is returned: 31 + 29 + 14 = 74
  // days, 100 × 365 + 25 leap days = 36525, and for months 10001 is year 1 month 0, so 2024 × 12 +
  // 3 − 12 = 24279.
  const Row rows[] = {
      {"20240315", 20240101, dateunit::Day, 74},  {"20240101", 20240315, dateunit::Day, -74},
      {"20240301", 20230301, dateunit::Day, 366}, {"20230301", 20220301, dateunit::Day, 365},
      {"21000301", 21000201, dateunit::Day, 28},  {"20000301", 19000301, dateunit::Day, 36525},
      {"20240315", 20000, dateunit::Day, 738626},  // 20000 is a date: year 2, month 0, day 0 is 30
                                                   // November of year 1
      {"20240315", 20231115, dateunit::Month, 4}, {"20240315", 10001, dateunit::Month, 24279},
      {"20240315", 20231115, dateunit::Year, 1},  {"20240315", 20231115, dateunit::Whole, 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(DateShift(T(row.text), row.other, row.unit), row.result)
        << row.text << " " << row.other << " unit " << row.unit;
  }
}

TEST_F(DatesTest, AnEmptyDateIsTodayUnlessTheRunAsksOtherwise) {
  // An empty date becomes today, any other text is returned as given, and bit 64 of _AUXSTAT keeps
  // an empty one empty.
  EXPECT_EQ(Str(DateOrToday(T(""))), "20240305");
  EXPECT_EQ(Str(DateOrToday(T("19991231"))), "19991231");
  SysIntSet(sysvar::AuxStat, 64);
  EXPECT_EQ(Str(DateOrToday(T(""))), "");
  EXPECT_EQ(Str(DateOrToday(T("x"))), "x");
}

// Milliseconds since midnight of the local clock, read here.
int32_t LocalMs() {
  // Whole seconds only, so a TimeOfDay read between two calls lies within them.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600000 + local.tm_min * 60000 + local.tm_sec * 1000;
}

TEST_F(DatesTest, TheRunsSettingsReplaceTheClockWhenWellFormed) {
  EXPECT_EQ(Today(), 20240305);
  // 12:34:56 is 12 × 3600000 + 34 × 60000 + 56 × 1000 = 45296000 ms.
  EXPECT_EQ(TimeOfDay(), 45296000);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const int32_t clock_today =
      (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
  // A wrong length, an invalid day, separators or an empty value each fall back to the system
  // date.
  for (const char* bad : {"2024035", "202403051", "20240230", "2024-3-5", ""}) {
    setenv("CORVANE_TODAY", bad, 1);
    EXPECT_EQ(Today(), clock_today) << bad;
  }
  // Hour 24, minute 60, second 60, five digits or colons each fall back to the clock, read in
  // whole seconds.
  for (const char* bad : {"240000", "126000", "123460", "12345", "12:34:56"}) {
    setenv("CORVANE_NOW", bad, 1);
    const int32_t before = LocalMs();
    const int32_t ms = TimeOfDay();
    EXPECT_EQ(ms % 1000, 0) << bad;
    EXPECT_TRUE(ms >= before && ms <= LocalMs()) << bad;
  }
}

}  // namespace
}  // namespace rt
