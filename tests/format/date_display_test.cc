// Dates shown to the user, and FN$DATE's typed dates and file dates.
#include "format/date_display.h"

#include <string>

#include "tests/format/format_fixture.h"

namespace rt {
namespace {

// The fixed clock makes today 5 March 2024, the date an empty text shows.
class DateDisplayTest : public FixedClockTest {};

struct DisplayRow {
  const char* language;
  const char* text;
  uint16_t type;
  const char* shown;
};

// Type 0 gives the date as written, 1 a two-digit-year date, 2 a four-digit-year date, 3 a short
// month and year, 4 the full form and 5 nothing; "20240231" is no date, so types 1 and 2 give
// blanks of their width, 8 and 10, and the others an empty text, while 2100 is no leap year and
// 2000 is.
const DisplayRow kDisplayRows[] = {
    {"EN", "20240305", 0, "20240305"},
    {"EN", "20240305", 1, "03-05-24"},
    {"EN", "20240305", 2, "03-05-2024"},
    {"EN", "20240305", 3, "Mar 2024"},
    {"EN", "20240305", 4, "March 05,2024"},
    {"EN", "20240305", 5, ""},
    {"ES", "20240305", 1, "05-03-24"},
    {"ES", "20240305", 2, "05-03-2024"},
    {"FR", "20241231", 2, "31-12-2024"},
    {"DE", "20241231", 2, "12-31-2024"},
    {"EN", "240305", 0, "240305"},  // as given: read as year 2403
    {"EN", "240305", 2, "03-05-2403"},
    {"EN", "20240231", 0, ""},
    {"EN", "20240231", 1, "        "},
    {"EN", "20240231", 2, "          "},
    {"EN", "20240231", 3, ""},
    {"EN", "20240231", 4, ""},
    {"EN", "21000229", 2, "          "},
    {"EN", "20000229", 2, "02-29-2000"},
    {"EN", "abc", 1, "        "},
    {"EN", "", 2, "03-05-2024"},  // today
    {"EN", "", 4, "March 05,2024"},
};

TEST_F(DateDisplayTest, ShowsEachTypeInTheLanguagesOrder) {
  for (const DisplayRow& row : kDisplayRows) {
    AreaMark mark;
    ASSERT_EQ(EnvSet(0, slot::kLanguage, T(row.language)), 0);
    const uint16_t before = Mark();
    EXPECT_EQ(Str(DateDisplay(T(row.text), row.type)), row.shown)
        << row.language << " " << row.text << " type " << row.type;
    // Each call leaves exactly one new entry in the area.
    EXPECT_EQ(Mark(), before + 1) << row.text;
  }
}

TEST_F(DateDisplayTest, AnEmptyDateStaysBlankUnderAuxStat64) {
  // Bit 64 of _AUXSTAT keeps an empty date empty rather than today, and type 2 still gives its ten
  // blanks.
  SysIntSet(sysvar::AuxStat, 64);
  EXPECT_EQ(Str(DateDisplay(T(""), 2)), "          ");
  EXPECT_EQ(Str(DateDisplay(T(""), 0)), "");
}

TEST_F(DateDisplayTest, MonthNamesAndPatternComeFromTheLanguage) {
  const std::string names =
      ".,'0123456789.-D',' NS','  ,NO,SI'" + std::string(1, '\0') +
      "'Enero,Febrero,Marzo,Abril,Mayo,Junio,Julio,Agosto,Septiembre,Octubre,Noviembre,"
      "Diciembre','[D] de [M] de [Y]'" +
      std::string(1, '\0');
  ASSERT_EQ(
      EnvSet(0, slot::kNumberFormat, MakeText(names.data(), static_cast<uint32_t>(names.size()))),
      0);
  ASSERT_EQ(NumberFormatInit(), 0);
  // The text after the first NUL carries the twelve month names and the pattern for type 4; type 3
  // takes the first three letters of the name.
  EXPECT_EQ(Str(DateDisplay(T("20240905"), 4)), "05 de Septiembre de 2024");
  EXPECT_EQ(Str(DateDisplay(T("20240905"), 3)), "Sep 2024");
}

// Dates typed with "/", "-" or "." are read in the language's order, and a typed text that is no
// date gives blanks rather than today.
TEST_F(DateDisplayTest, TypedDatesAreReadInTheLanguagesOrder) {
  struct Row {
    const char* language;
    const char* value;
    uint16_t format;
    const char* shown;
  };
  const Row rows[] = {
      {"EN", "3/5/2024", 2, "03-05-2024"},
      {"ES", "5/3/2024", 2, "05-03-2024"},
      {"EN", "3-5-24", 0, "20240305"},  // type 0 shows the date as read
      {"EN", "3.5.24", 4, "March 05,2024"},
      {"EN", "2/30/2024", 2, "          "},  // not a date: blanks, not today
      {"EN", "2/30/2024", 0, ""},
      {"EN", "20240305", 1, "03-05-24"},
      {"EN", "", 4, "March 05,2024"},
      {"EN", "20240305", 256 + 2, "03-05-2024"},  // only the low 7 bits are the type
  };
  for (const Row& row : rows) {
    AreaMark mark;
    ASSERT_EQ(EnvSet(0, slot::kLanguage, T(row.language)), 0);
    EXPECT_EQ(Str(ShowDate(T(row.value), row.format)), row.shown)
        << row.language << " " << row.value << " " << row.format;
  }
}

TEST_F(DateDisplayTest, Bit128ShowsTheFilesLastWriteDate) {
  WriteStampedFile("stamp.txt");
  // Bit 128 reads the value as a file name and shows that file's last write date; a missing file
  // or an empty name gives error 164.
  EXPECT_EQ(Str(ShowDate(T("stamp.txt"), 128 + 2)), "07-14-2023");
  EXPECT_EQ(Str(ShowDate(T("stamp.txt"), 128 + 3)), "Jul 2023");
  EXPECT_EQ(Str(ShowDate(T("missing.txt"), 128 + 2)), "<error 164>");
  EXPECT_EQ(Str(ShowDate(T(""), 128 + 2)), "<error 164>");
}

}  // namespace
}  // namespace rt
