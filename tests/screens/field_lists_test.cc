// Field lists: by flags and by edit order, by name, values joined.
#include "screens/field_lists.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/string_area.h"
#include "screens/field_values.h"
#include "screens/field_window.h"
#include "tests/screens/screen_fixture.h"

namespace rt {
namespace {

using FieldListsTest = ScreenTest;

TEST_F(FieldListsTest, ListsByFlagsEditOrderAndName) {
  File("N.PAN", FieldLine(2, 2, 0, 0, 2, 'A') + FieldLine(3, 2, 0, 0, 2, 'A') +
                    FieldLine(4, 2, 0, 0, 2, 'N') + FieldLine(5, 2, 0, 0, 2, 'A'));
  File("N.PPN", "01 FD$=_A$,_B$,_C#,_B$:EDIT$=\"_C#,_A$\":NOEDIT$=_B$:ASSIGN$=\",,1\"\r\n");
  ASSERT_EQ(Open("N"), 0) << ErrorTextNow();
  EXPECT_EQ(FieldsWhere(0, 2, 0xFFFF), (FieldList{2, 3, 4}));
  // ASSIGN$ gives an expression only in the third position, so only field 3 carries the assign
  // flag.
  EXPECT_EQ(FieldsWhere(fieldflag::kAssign, 1, 0xFFFF), (FieldList{3}));
  EXPECT_EQ(FieldsWhere(kByEditOrder, 1, 2), (FieldList{3, 1}));  // _B$ is not editable
  // The unknown _NONE$ is skipped and the blank after a comma is ignored.
  EXPECT_EQ(FieldsNamed(T("_B$, _NONE$,_C#")), (FieldList{2, 3}));
  EXPECT_EQ(FieldNumber(T("_B$")), 2);  // the first of two
  // Names match case-sensitively, so the lowercase form finds no field and gives 0.
  EXPECT_EQ(FieldNumber(T("_b$")), 0);
  ASSERT_EQ(StoreFieldValue(valueflag::kTyped, 1, T("x")), 0);
  ASSERT_EQ(StoreFieldValue(valueflag::kTyped, 3, T("7")), 0);
  AreaMark mark;
  // Field 3, a two-wide number, is stored right-aligned as " 7", and field 1, two-wide text, is
  // stored left-aligned as "x ".
  EXPECT_EQ(Str(ConcatValues({3, 1})), " 7x ");
  // The screen has only four fields, so asking for field 5 returns the error code in len.
  EXPECT_EQ(ConcatValues({5}).len, err::DataOutBound);
}

}  // namespace
}  // namespace rt
