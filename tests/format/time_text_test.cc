// Time texts of TIME$: reading them, and writing them cut by the format bits.
#include "format/time_text.h"

#include "tests/format/format_fixture.h"

namespace rt {
namespace {

class TimeTextTest : public FixedClockTest {};

TEST_F(TimeTextTest, WritesTheTimeCutByTheFormatBits) {
  struct Row {
    const char* value;
    uint16_t format;
    const char* text;
  };
  const Row rows[] = {
      {"12:34:56.789", 0, "1234"},
      {"12:34:56.789", 1, "12:34"},
      {"12:34:56.789", 2, "123456"},
      {"12:34:56.789", 3, "12:34:56"},
      {"12:34:56.789", 4, "123456.7"},  // a length, not a choice of parts: 4 + 4 characters
      {"12:34:56.789", 6, "123456.789"},
      {"12:34:56.789", 7, "12:34:56.789"},
      {"5", 7, "00:00:05.000"},
      {"2:5", 7, "00:02:05.000"},
      {"90", 7, "00:01:30.000"},
      {"1:90:0", 3, "02:30:00"},
      {".5", 7, "00:00:00.500"},
      {"1.25", 7, "00:00:01.250"},
      {"1.125", 7, "00:00:01.125"},
      {"1.98765", 7, "00:00:01.987"},
      {"1.5x9", 7, "00:00:01.500"},
      {"1:2:3:4.5", 7, "00:00:00.500"},  // more than three items: only the fraction
      {"abc", 7, "00:00:00.000"},
      {"", 3, "12:34:56"},  // the clock
      {"", 7, "12:34:56.000"},
  };
  for (const Row& row : rows) {
    AreaMark mark;
    const uint16_t before = Mark();
    EXPECT_EQ(Str(TimeText(T(row.value), row.format)), row.text)
        << row.value << " format " << row.format;
    EXPECT_EQ(Mark(), before + 1) << row.value;
  }
}

TEST_F(TimeTextTest, Bit128TakesTheFilesLastWriteTime) {
  WriteStampedFile("stamp.txt");
  EXPECT_EQ(Str(TimeText(T("stamp.txt"), 128 + 7)), "08:09:10.000");
  EXPECT_EQ(Str(TimeText(T("missing.txt"), 128 + 3)), "<error 164>");
  EXPECT_EQ(Str(TimeText(T(""), 128 + 3)), "12:34:56");
}

}  // namespace
}  // namespace rt
