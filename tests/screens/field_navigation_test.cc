// Moving among fields: edit order, the line area, ALARM$ conditions and
// their messages, forward judged by edit order, the focus.
#include "screens/field_navigation.h"

#include <gtest/gtest.h>

#include <string>

#include "expr/evaluate.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "platform/windows.h"
#include "screens/field_commands.h"
#include "screens/field_values.h"
#include "tests/screens/screen_fixture.h"

namespace rt {
namespace {

class FieldNavigationTest : public ScreenTest {
 protected:
  static int Focused() { return platform::ControlId(platform::FocusedWindow()) - 1999; }
};

// With EDIT$ «_C$,_A$,_B$» the keyboard goes C, A, B; leaving C forward
// (to A, an earlier field number) tests C's alarm, which keeps the focus
// and shows its message; going back does not.
TEST_F(FieldNavigationTest, ForwardIsByEditOrderAndAFailingAlarmKeepsTheField) {
  File("E.PAN", FieldLine(2, 2, 0, 0, 4, 'A') + FieldLine(3, 2, 0, 0, 4, 'A') +
                    FieldLine(4, 2, 0, 0, 4, 'N'));
  File("E.PPN",
       "01 FD$=_A$,_B$,_C#:EDIT$=\"_C#,_A$,_B$\":"
       "ALARM$=\",FN$TRIM(_B$)<>'','C above [LIMIT]';_C#>LIMIT\"\r\n");
  ASSERT_EQ(Open("E"), 0) << ErrorTextNow();
  EXPECT_EQ(NextField(0, 1), 3);
  EXPECT_EQ(NextField(3, 1), 1);
  EXPECT_EQ(NextField(2, 1), -1);
  EXPECT_EQ(NextField(3, -1), -1);
  ASSERT_EQ(execute(T("LIMIT=10")), 0);
  ASSERT_EQ(GoToField(3), 0);
  EXPECT_EQ(Focused(), 3);
  ASSERT_EQ(StoreFieldValue(valueflag::kTyped, 3, T("7")), 0);
  EXPECT_EQ(DefaultFieldCommand(fieldcommand::kNext), err::BadUserData);
  EXPECT_EQ(CurrentField(), 3);
  EXPECT_EQ(Focused(), 3);
  EXPECT_EQ(SysIntGet(sysvar::CurEdFld), 1);
  ASSERT_EQ(StoreFieldValue(valueflag::kTyped, 3, T("12")), 0);
  EXPECT_EQ(DefaultFieldCommand(fieldcommand::kNext), 0);
  EXPECT_EQ(CurrentField(), 1);
  EXPECT_EQ(Focused(), 1);
  // B's alarm is only a condition: 126 with an empty message. Backwards
  // from B is free; past the last field its alarm is tested, then 64.
  ASSERT_EQ(GoToField(2), 0);
  EXPECT_EQ(CheckAlarm(2), err::BadUserData);
  EXPECT_EQ(ErrorTextNow(), "");
  EXPECT_EQ(DefaultFieldCommand(fieldcommand::kNext), err::BadUserData);
  EXPECT_EQ(DefaultFieldCommand(fieldcommand::kPrevious), 0);
  EXPECT_EQ(CurrentField(), 1);
  ASSERT_EQ(StoreFieldValue(valueflag::kTyped, 2, T("x")), 0);
  ASSERT_EQ(GoToField(2), 0);
  EXPECT_EQ(DefaultFieldCommand(fieldcommand::kNext), kEndOfFields);
  // C's alarm message was expanded: 'C above 10'.
  ASSERT_EQ(StoreFieldValue(valueflag::kTyped, 3, T("1")), 0);
  EXPECT_EQ(CheckAlarm(3), err::BadUserData);
  EXPECT_EQ(ErrorTextNow(), "C above 10");
}

// Inside the line area the movement wraps round and tells that a line was
// left; outside it, the last field has no next one.
TEST_F(FieldNavigationTest, TheLineAreaWrapsRound) {
  std::string lines;
  for (int i = 1; i <= 5; i++) lines += FieldLine(i, 2, 0, 0, 3, 'A');
  File("L.PAN", lines);
  File("L.PPN", "01 FD$=_F1$,_F2$,_F3$,_F4$,_F5$:BOUNDS$=_F2$,_F4$\r\n");
  ASSERT_EQ(Open("L"), 0) << ErrorTextNow();
  SysIntSet(sysvar::ScrStat, 0);
  EXPECT_EQ(NextField(5, 1), -1);
  EXPECT_EQ(NextField(1, 1), 2);
  EXPECT_EQ(SysIntGet(sysvar::ScrStat), 0);
  EXPECT_EQ(NextField(4, 1), 2);
  EXPECT_EQ(SysIntGet(sysvar::ScrStat), kLineLeft);
  EXPECT_EQ(NextField(2, -1), 4);
  EXPECT_EQ(NextField(0, -1), -1);
}

}  // namespace
}  // namespace rt
