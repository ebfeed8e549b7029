// Number masks: digit positions, separators, signs, rounding and overflow.
#include "format/number_mask.h"

#include "tests/format/format_fixture.h"

namespace rt {
namespace {

struct MaskRow {
  const char* mask;
  const char* number;
  const char* shown;  // formatNumber with the built-in separators
  const char* fit;    // formatNumberToFit; null when it refuses with 168
};

const MaskRow kRows[] = {
    // Digit positions, the point and padding of decimals.
    {"###.##", "12.345", " 12.35", " 12.35"},
    {"###.##", "12.5", " 12.50", " 12.50"},
    {"###.##", "0", "   .00", "   .00"},
    {"##0.00", ".5", "  0.50", "  0.50"},
    {"000.00", "5", "005.00", "005.00"},
    {"00", "5", "05", "05"},
    {"###", "5D2", "500", "500"},
    {"##.#", "1.5D2", " 1.5", " 1.5"},  // the zeros extend the fraction
    // Rounding half away from zero, for values as written at each _PRECIS.
    {"##.##", "2.3456", " 2.35", " 2.35"},
    {"##.##", "2.345", " 2.35", " 2.35"},
    {"##.##", "-2.345", "-2.35", "-2.35"},
    {"##.##", "2.3", " 2.30", " 2.30"},
    {"##.##", "2", " 2.00", " 2.00"},
    {"###", "2.4999", "  2", "  2"},
    {"###", "0.5", "  1", "  1"},
    {"###", "-2.5", " -3", " -3"},
    {"###.##", "-0.001", "   .00", "   .00"},  // rounds to zero: no sign
    // Thousands separators: blank while no digit stands to their left.
    {"#,###.##", "1234.5", "1,234.50", "1,234.50"},
    {"#,###.##", "1,234.5", "1,234.50", "1,234.50"},
    {"#,###.##", "12.5", "   12.50", "   12.50"},
    {"0,000", "5", "0,005", "0,005"},
    // The sign goes into the blank position left of the first digit.
    {"###.##", "-12.5", "-12.50", "-12.50"},
    {"###.##", "-.5", "  -.50", "  -.50"},
    {"#,###", "-123", " -123", " -123"},
    {"#00", "-5", "-05", "-05"},
    // Other characters are copied.
    {"$###.##", "12.5", "$ 12.50", "$ 12.50"},
    {"WRITECAB0$", "3", "WRITECAB3$", "WRITECAB3$"},
    // Too small: display drops leading digits or the sign, storing refuses.
    {"###.##", "12345.6", "345.60", nullptr},
    {"##.#", "-12.5", "12.5", nullptr},
    {"##.##", "99.999", "00.00", nullptr},
    {"#.##", "9.995", "0.00", nullptr},
    {"000", "-5", "005", nullptr},
    {"ABC", "5", "ABC", nullptr},
    {"###", "1D70000", "000", nullptr},
    // Not wholly a number: display reads what it can.
    {"###.##", "12abc", " 12.00", nullptr},
    {"###", "1.5.5", "  2", nullptr},
};

class NumberMaskTest : public FormatTest {};

TEST_F(NumberMaskTest, FillsTheMaskFromTheRight) {
  for (const MaskRow& row : kRows) {
    AreaMark mark;
    EXPECT_EQ(Str(formatNumber(T(row.mask), T(row.number), true)), row.shown)
        << row.mask << " " << row.number;
    EXPECT_EQ(Str(formatNumberToFit(T(row.mask), T(row.number), true)),
              row.fit ? row.fit : "<error 168>")
        << row.mask << " " << row.number;
  }
}

TEST_F(NumberMaskTest, LeavesOneEntryOrNone) {
  uint16_t before = Mark();
  TextSlice shown = formatNumber(T("####"), T("1234.5"), true);
  EXPECT_EQ(Mark(), before + 1);
  EXPECT_EQ(Str(shown), "1235");
  Release(before);
  EXPECT_EQ(Str(formatNumberToFit(T("#"), T("12"), true)), "<error 168>");
  EXPECT_EQ(Mark(), before);
  EXPECT_EQ(Str(formatNumber(ErrorText(145), T("1"), true)), "<error 145>");
}

}  // namespace
}  // namespace rt
