// Dates typed in the language's order, and the century window.
#include "format/typed_date.h"

#include "format/calendar.h"
#include "tests/format/format_fixture.h"

namespace rt {
namespace {

// A row of input text, the language active while reading it, and the expected YYYYMMDD.
struct DateRow {
  const char* language;
  const char* text;
  const char* date;  // "" for no date
};

// The language sets the order: EN and DE read month first, ES, FR and IT day first. Six plain
// digits are always DDMMYY. Two-digit years split at 80 here: 79 gives 2079 and 80 gives 1980.
const DateRow kRows[] = {
    {"EN", "3/4/25", "20250304"},
    {"ES", "3/4/25", "20250403"},
    {"FR", "3-4-2025", "20250403"},
    {"IT", "3.4.25", "20250403"},
    {"DE", "3.4.25", "20250304"},
    {"EN", "030425", "20250403"},  // six characters: DDMMYY everywhere
    {"ES", "030425", "20250403"},
    {"EN", "1/1/79", "20790101"},
    {"EN", "1/1/80", "19800101"},
    {"EN", "1/1/5", "20050101"},
    {"EN", " 12-31-1999 ", "19991231"},
    {"EN", "1/1/025", "00250101"},  // three digits are the year as written
    {"EN", "2/29/2024", "20240229"},
    {"EN", "2/29/2100", ""},  // centuries are leap years only when divisible by 400
    {"EN", "2/29/1900", ""},
    {"EN", "2/29/2000", "20000229"},
    {"EN", "2/29/2023", ""},
    {"EN", "4/31/2024", ""},
    {"EN", "13/1/2024", ""},
    {"EN", "0/1/2024", ""},
    {"EN", "1/2", ""},
    {"EN", "1/2/3/4", ""},
    {"EN", "Y/4/25", ""},
    {"EN", "1/4/25x", ""},
    {"EN", "1/4/12345", ""},
    {"EN", "12345", ""},
    {"EN", "320125", ""},
    {"EN", "", ""},
};

class TypedDateTest : public FormatTest {};

TEST_F(TypedDateTest, ReadsDayMonthAndYearInTheLanguagesOrder) {
  for (const DateRow& row : kRows) {
    AreaMark mark;
    // The language is set anew for each row, because rows switch between EN, ES, FR, IT and DE.
    ASSERT_EQ(EnvSet(0, slot::kLanguage, T(row.language)), 0);
    uint16_t before = Mark();
    EXPECT_EQ(Str(readDate(T(row.text))), row.date) << row.language << " " << row.text;
    // Exactly one string-area entry is left, even when the result is no date.
    EXPECT_EQ(Mark(), before + 1) << row.text;
  }
}

TEST_F(TypedDateTest, TheCenturyWindowFollowsTheSystemVariables) {
  // With BkYear at 50, years below it land in BYear's century and the rest one century earlier. 49
  // gives 2049 and 50 gives 1950.
  SysIntSet(sysvar::BkYear, 50);
  EXPECT_EQ(Str(readDate(T("1/1/49"))), "20490101");
  EXPECT_EQ(Str(readDate(T("1/1/50"))), "19500101");
  // Moving BYear to 1900 shifts both sides down by a century: 49 gives 1949 and 50 gives 1850.
  SysIntSet(sysvar::BYear, 1900);
  EXPECT_EQ(Str(readDate(T("1/1/49"))), "19490101");
  EXPECT_EQ(Str(readDate(T("1/1/50"))), "18500101");
}

TEST_F(TypedDateTest, MonthLengths) {
  EXPECT_EQ(MonthLength(2, 2024), 29);
  EXPECT_EQ(MonthLength(2, 2100), 28);
  EXPECT_EQ(MonthLength(2, 1900), 28);
  EXPECT_EQ(MonthLength(2, 2000), 29);
  EXPECT_EQ(MonthLength(2, 2023), 28);
  EXPECT_EQ(MonthLength(11, 2023), 30);
  // Months outside 1..12, such as 14 and 0, get 31 days.
  EXPECT_EQ(MonthLength(14, 2023), 31);
  EXPECT_EQ(MonthLength(0, 2023), 31);
}

}  // namespace
}  // namespace rt
