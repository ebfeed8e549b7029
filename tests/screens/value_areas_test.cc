// Whole areas of a window: values to saved values and back, areas on
// group 32 between markers, and to and from the main file's record buffers.
#include "screens/value_areas.h"

#include <gtest/gtest.h>

#include <string>

#include "data/record_buffers.h"
#include "foundation/env_slots.h"
#include "screens/field_values.h"
#include "tests/screens/screen_fixture.h"

namespace rt {
namespace {

class ValueAreasTest : public ScreenTest {
 protected:
  static std::string Buffer() { return ScreenWindowAt(CurrentWindowIndex())->buffer; }
};

TEST_F(ValueAreasTest, AreasMoveAsAWhole) {
  ASSERT_EQ(defineFile(1, T("PAIRS"), Bytes(folder_.path())), 0);
  ASSERT_EQ(defineField(T("K"), 3, 'A'), 0);
  File("P.PAN", FieldLine(2, 2, 1, 1, 3, 'A') + FieldLine(3, 2, 0, 0, 3, 'A'));
  File("P.PPN", "01 FD$=_K$,_V$\r\n");
  ASSERT_EQ(Open("P", 1), 0) << ErrorTextNow();
  ASSERT_EQ(StoreFieldValue(valueflag::kTyped, 1, T("abc")), 0);
  ASSERT_EQ(StoreFieldValue(valueflag::kTyped, 2, T("def")), 0);
  ASSERT_EQ(CopyValues(kToSaved, 2, 9), 0);
  EXPECT_EQ(Buffer().substr(0, 12), "abcdef   def");
  // Push the values, change them, take them back; markers bound a level.
  ASSERT_EQ(AreaTransfer(area::kMark), 0);
  ASSERT_EQ(AreaTransfer(area::kPush | area::kValues), 0);
  ASSERT_EQ(StoreFieldValue(valueflag::kTyped, 2, T("zzz")), 0);
  ASSERT_EQ(CopyValues(0, 1, 2), 0);
  EXPECT_EQ(Buffer().substr(0, 6), "   def");
  ASSERT_EQ(AreaTransfer(area::kPop | area::kValues), 0);
  EXPECT_EQ(Buffer().substr(0, 6), "abcdef");
  EXPECT_EQ(AreaTransfer(area::kPop | area::kSaved), err::BadInputData);  // the marker
  ASSERT_EQ(AreaTransfer(area::kPush | area::kSaved), 0);
  ASSERT_EQ(AreaTransfer(area::kDropToMark), 0);
  EXPECT_EQ(EnvCount(kAreaStack), 0);
  // The record buffer 1 holds the bound field; it goes to the window's
  // copy and back.
  ASSERT_EQ(AreaTransfer(area::kFromRecord | area::kFirstRecord), 0);
  EXPECT_EQ(Buffer().substr(12, 3), "abc");
  ASSERT_EQ(setField(1, 1, T("xyz")), 0);
  ASSERT_EQ(AreaTransfer(area::kToRecord | area::kFirstRecord), 0);
  EXPECT_EQ(Str(fieldView(1, 1, buffer::kWorking)), "abc");
  ASSERT_EQ(AreaTransfer(area::kFromValues | area::kSecondRecord), 0);
  EXPECT_EQ(Buffer().substr(15, 3), "abc");
  EXPECT_EQ(AreaTransfer(area::kPush | 40), err::BadInputData);
}

}  // namespace
}  // namespace rt
