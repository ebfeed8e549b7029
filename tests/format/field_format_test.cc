// Values shaped to a field's type and width.
#include "format/field_format.h"

#include "tests/format/format_fixture.h"

namespace rt {
namespace {

struct FieldRow {
  char type;
  const char* value;
  uint16_t width;
  const char* result;  // "<error 168>" when refused
};

const FieldRow kRows[] = {
    // Text types: left-aligned, padded or cut, any bytes.
    {'A', "abc", 5, "abc  "},
    {'A', "abc", 2, "ab"},
    {'B', " 12", 4, " 12 "},
    {'C', "0012", 3, "001"},
    {'P', "secret", 3, "sec"},
    {'A', "\xE9\xFC\xFF", 2, "\xE9\xFC"},
    {'A', "", 3, "   "},
    {'A', "abc", 0, ""},
    // Dates: an eight-character date keeps its last six in a six-wide field.
    {'D', "20250403", 6, "250403"},
    {'F', "20250403", 6, "250403"},
    {'D', "20250403", 8, "20250403"},
    {'D', "2025", 6, "2025  "},
    {'D', "2025040312", 8, "20250403"},
    // Numbers shorter than the width: trimmed and right-aligned as they are.
    {'N', "123", 5, "  123"},
    {'N', "\t12 ", 4, "  12"},
    {'2', "5", 6, "     5"},
    {'2', "-1.5", 6, "  -1.5"},
    {'N', "abc", 5, "  abc"},
    // As long as the width or longer: the field's number mask.
    {'2', "12.345", 6, " 12.35"},
    {'3', "1.23456", 6, " 1.235"},
    {'N', "123.6", 5, "  124"},
    {'N', "12345", 5, "12345"},
    {'2', "-0.004", 5, "  .00"},
    // Too small, or no number: refused.
    {'N', "1234567", 5, "<error 168>"},
    {'2', "12345.6", 6, "<error 168>"},
    {'1', "-12.5", 4, "<error 168>"},
    {'2', "99.999", 5, "<error 168>"},
    {'9', "1.5", 3, "<error 168>"},
    {'L', "10", 1, "<error 168>"},
    {'N', "abcde", 5, "<error 168>"},
    {'L', "1", 1, "1"},
    // Types that take no value.
    {'V', "abc", 3, "   "},
    {'T', "abc", 3, "   "},
    {'x', "abc", 2, "  "},
};

class FieldFormatTest : public FormatTest {};

TEST_F(FieldFormatTest, ShapesEachTypeToExactlyTheWidth) {
  for (const FieldRow& row : kRows) {
    AreaMark mark;
    EXPECT_EQ(Str(formatForField(row.type, T(row.value), row.width)), row.result)
        << row.type << " " << row.value << " " << row.width;
  }
}

TEST_F(FieldFormatTest, NumbersUseTheBuiltInSeparatorsAndErrorsPassThrough) {
  SetNumberFormatSlot(",.'0123456789,-D',' NS','  ,NO,SI'");
  EXPECT_EQ(Str(formatForField('2', T("1234.567"), 7)), "1234.57");
  EXPECT_EQ(Str(formatForField('A', ErrorText(146), 3)), "<error 146>");
  EXPECT_TRUE(isNumericType('L'));
  EXPECT_TRUE(isNumericType('9'));
  EXPECT_FALSE(isNumericType('0'));
  EXPECT_FALSE(isNumericType('F'));
}

}  // namespace
}  // namespace rt
