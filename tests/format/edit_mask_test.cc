// Edit masks: every kind of mask behind FN$MASK.
#include "format/edit_mask.h"

#include "tests/format/format_fixture.h"

namespace rt {
namespace {

struct EditRow {
  const char* mask;
  const char* value;
  uint16_t type;
  const char* result;
};

const EditRow kRows[] = {
    // No mask character: the mask itself.
    {"ABC", "x", kMaskAnyType, "ABC"},
    // Number masks: "#" or "0" first and a value of number characters.
    {"###.##", "12.345", kMaskAnyType, " 12.35"},
    {"##,###.##", "-1234.5", kMaskAnyType, "-1,234.50"},
    {"00", "5", kMaskAnyType, "05"},
    {"###.##", " 7 ", kMaskAnyType, "  7.00"},
    {"###.##", "", kMaskAnyType, "   .00"},
    {"####", "12,345", kMaskAnyType, "2345"},  // display drops what has no room
    // Type 1 is always a number mask, even with a text mask character first.
    {"\\\\#", "12", 1, "\\\\2"},
    // Type 0, or a value that is no number: a digit mask is the mask itself.
    {"###", "12", 0, "###"},
    {"###", "ab", kMaskAnyType, "###"},
    // Text masks: "\" takes the value's next character.
    {"\\\\MENU", "CV", kMaskAnyType, "CVMENU"},
    {"\\\\\\", "\xE9\xE8", kMaskAnyType, "\xE9\xE8 "},
    {"(\\\\\\) \\\\\\-\\\\\\\\", "5551234567", kMaskAnyType, "(555) 123-4567"},
    {"\\-?", "AB", kMaskAnyType, "A-B"},
    {"\\-?", "AB", 0, "A-B"},
    // A backslash, spaces and a backslash: one input position each.
    {"\\  \\", "ABCDEF", kMaskAnyType, "ABCD"},
    {"\\ x\\", "AB", kMaskAnyType, "A xB"},  // not only spaces: as written
    {"\\  ", "AB", kMaskAnyType, "A  "},     // no closing backslash
    // "?" first (or "0" first): "?" takes the character at its own position.
    {"?-?", "AB", kMaskAnyType, "A- "},
    {"0?\\", "XYZ", kMaskAnyType, "0YX"},
    {"#?", "XY", kMaskAnyType, "#X"},
};

class EditMaskTest : public FormatTest {};

TEST_F(EditMaskTest, AppliesEachKindOfMask) {
  for (const EditRow& row : kRows) {
    AreaMark mark;
    EXPECT_EQ(Str(applyMask(T(row.mask), T(row.value), row.type)), row.result)
        << row.mask << " " << row.value << " " << row.type;
  }
}

TEST_F(EditMaskTest, TypeOneTakesTheBuiltInSeparatorsOthersTheUsers) {
  SetNumberFormatSlot(",.'0123456789,-D',' NS','  ,NO,SI'");
  EXPECT_EQ(Str(applyMask(T("#,###.##"), T("1234.5"), 1)), "1,234.50");
  EXPECT_EQ(Str(applyMask(T("#,###.##"), T("1234.5"), kMaskAnyType)), "1.234,50");
  EXPECT_EQ(Str(applyMask(ErrorText(146), T("1"), 1)), "<error 146>");
  EXPECT_EQ(Str(applyMask(T("\\"), ErrorText(145), 1)), "<error 145>");
}

}  // namespace
}  // namespace rt
