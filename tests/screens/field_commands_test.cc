// Commands reaching a screen window: typed text stored when a field is left,
// focus arriving, the default field commands, the handler chain with its
// post-handler, the alarm test before a write, the return assignment.
#include "screens/field_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expr/evaluate.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "platform/windows.h"
#include "screens/field_navigation.h"
#include "screens/field_values.h"
#include "screens/field_window.h"
#include "screens/value_areas.h"
#include "tests/screens/screen_fixture.h"

namespace rt {
namespace {

constexpr int16_t kTab = 9;
constexpr int16_t kPassed = 4;
constexpr int16_t kEsc = 3;

class FieldCommandsTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    File("F.PAN", FieldLine(2, 2, 0, 0, 4, 'A') + FieldLine(3, 2, 0, 0, 6, '2') +
                      FieldLine(4, 2, 0, 0, 8, '2'));
    File("F.PPN",
         "01 FD$=_A$,_P#,_T#:ASSIGN$=\",,_P#*2\":UPDFIELDS$=\",_T#\":ALARM$=\",_P#<100\"\r\n");
    ASSERT_EQ(Open("F"), 0) << ErrorTextNow();
    index_ = CurrentWindowIndex();
  }
  static std::string Value(uint16_t n) { return Str(ValueView(SiteOf(FieldWindow()), n, false)); }
  static std::string Shown(uint16_t n) {
    return platform::WindowText(platform::Control(TopWindow(), 1999 + n));
  }
  static void Type(uint16_t n, const char* text) {
    platform::SetWindowText(platform::Control(TopWindow(), 1999 + n), text);
  }
  static int Focused() { return platform::ControlId(platform::FocusedWindow()) - 1999; }

 public:
  using ScreenTest::Open;

 protected:
  Code Command(uint16_t command, uint16_t field = 0) {
    return ScreenCommand(index_, command, field == 0 ? 0 : 1999 + field);
  }
  uint16_t index_ = 0;
};

// Leaving a field by the mouse stores what was typed; after a navigation
// key the command stores it first; after Esc nothing is stored.
TEST_F(FieldCommandsTest, TypedTextIsStoredWhenTheFieldIsLeft) {
  SysIntSet(sysvar::LastKey, kPassed);
  Type(2, " 1.5 ");
  EXPECT_EQ(Command(fieldcommand::kFocusLost, 2), 0);
  EXPECT_EQ(Value(2), "   1.5");
  EXPECT_EQ(Shown(3), "       3");
  SysIntSet(sysvar::LastKey, kTab);
  Type(2, "4");
  EXPECT_EQ(Command(fieldcommand::kFocusLost, 2), 0);  // the command stores it
  EXPECT_EQ(Value(2), "   1.5");
  ASSERT_EQ(GoToField(2), 0);
  EXPECT_EQ(Command(fieldcommand::kNext, 2), 0);
  EXPECT_EQ(Value(2), "     4");
  EXPECT_EQ(Value(3), "       8");
  EXPECT_EQ(CurrentField(), 3);
  SysIntSet(sysvar::LastKey, kEsc);
  Type(2, "9");
  EXPECT_EQ(StoreTypedText(2001), 0);
  EXPECT_EQ(Value(2), "     4");
  EXPECT_EQ(StoreTypedText(3000), 0);  // not a field control
}

// A numeric field keeps only the number that the typed text reads as:
// characters after the accepted ones are dropped, a "D" exponent is
// applied, and a number too wide for the field is refused.
TEST_F(FieldCommandsTest, ANumericFieldStoresOnlyTheNumberTyped) {
  const struct {
    const char* typed;
    Code code;
    const char* stored;
  } rows[] = {
      {"1D9", err::DataOutBound, "   155"},  // the value before stays
      {"155D", 0, "   155"},
      {"12A3", 0, "    12"},
      {"5D3", 0, "  5000"},
      {"1.5D1", 0, "    15"},
      {"-012.5", 0, " -12.5"},
      {" 007 ", 0, "     7"},
      {"12.345", 0, " 12.35"},  // rounded to the runtime's decimals
      {"Delta", 0, "      "},
      {"D5", 0, "      "},
      {"-", 0, "      "},
  };
  SysIntSet(sysvar::LastKey, kPassed);
  ASSERT_EQ(StoreFieldValue(valueflag::kTyped, 2, T("155")), 0);
  for (const auto& row : rows) {
    Type(2, row.typed);
    EXPECT_EQ(StoreTypedText(2001), row.code) << row.typed;
    EXPECT_EQ(Value(2), row.stored) << row.typed;
    if (row.code != 0) continue;
    std::string shown = row.stored;
    shown.erase(shown.find_last_not_of(' ') + 1);
    EXPECT_EQ(Shown(2), shown) << row.typed;
  }
}

// A value that fails its alarm keeps the focus when another field is
// clicked, and blocks a command that may save; F2 brings the saved value
// back.
TEST_F(FieldCommandsTest, AlarmsKeepTheFocusAndBlockSavingAndF2RestoresTheField) {
  ASSERT_EQ(StoreFieldValue(valueflag::kTyped, 2, T("12")), 0);
  ASSERT_EQ(CopyValues(kToSaved, 1, 3), 0);
  ASSERT_EQ(GoToField(2), 0);
  SysIntSet(sysvar::LastKey, kPassed);
  Type(2, "250");
  platform::SetFocus(platform::Control(TopWindow(), 2000));  // the controls send nothing yet
  EXPECT_EQ(Command(fieldcommand::kFocusLost, 2), 0);
  EXPECT_EQ(Command(fieldcommand::kFocus, 1), err::BadUserData);
  EXPECT_EQ(CurrentField(), 2);
  EXPECT_EQ(Focused(), 2);
  // The handler is asked to show the alarm (30), and never gets the save.
  std::vector<uint16_t> handled;
  ScreenWindowAt(index_)->data = reinterpret_cast<uintptr_t>(&handled);
  ScreenWindowAt(index_)->handler = [](ScreenWindow& w, uint16_t command) -> Code {
    reinterpret_cast<std::vector<uint16_t>*>(w.data)->push_back(command);
    return 0;
  };
  EXPECT_EQ(Command(fieldcommand::kAction | 8 << 8), err::BadUserData);
  EXPECT_EQ(handled, std::vector<uint16_t>{fieldcommand::kShowAlarm});
  ScreenWindowAt(index_)->handler = nullptr;
  EXPECT_EQ(Command(fieldcommand::kRestore), 0);
  EXPECT_EQ(Shown(2), "    12");
  EXPECT_EQ(Shown(3), "      24");
  EXPECT_EQ(Command(fieldcommand::kFocus, 1), 0);
  EXPECT_EQ(CurrentField(), 1);
  EXPECT_EQ(Command(77), err::BadInputData);
}

// The handler answers first; after 0 or 2 the post-handler names the next
// command until it gives -1; bit 2 is dropped, bit 8 closes the window.
TEST_F(FieldCommandsTest, HandlersChainThroughThePostHandler) {
  static std::vector<int> seen;
  seen.clear();
  ScreenWindow& w = *ScreenWindowAt(index_);
  w.handler = [](ScreenWindow&, uint16_t command) -> Code {
    seen.push_back(command);
    return command == 7 ? 2 : command == 98 ? err::BadUserData : command == 99 ? 10 : 0;
  };
  w.post_handler = [](ScreenWindow& window, uint8_t mode, uint16_t command) -> int32_t {
    seen.push_back(1000 + mode);
    window.mode = 3;
    return command < 9 ? command + 1 : -1;
  };
  EXPECT_EQ(Command(6), 0);
  EXPECT_EQ(seen, (std::vector<int>{6, 1000, 7, 1003, 8, 1003, 9, 1003}));
  w.flags = 128;  // no action handler: the default commands
  EXPECT_EQ(Command(fieldcommand::kFirstFocus), 0);
  EXPECT_EQ(CurrentField(), 1);
  w.flags = 0;
  const WindowHandle window = w.window;
  EXPECT_EQ(Command(98), err::BadUserData);  // a code, not bits: the window stays
  EXPECT_TRUE(platform::IsWindow(window));
  EXPECT_EQ(Command(99), 0);  // 10: bit 2 dropped, bit 8 closes
  EXPECT_FALSE(platform::IsWindow(window));
}

// A handler that opens another window leaves its own window's fields to
// what follows in the chain: the post-handler still reads them.
TEST_F(FieldCommandsTest, TheChainKeepsItsWindowWhenAnotherOpens) {
  static FieldCommandsTest* test;
  static std::string read;
  test = this;
  ASSERT_EQ(execute(T("_P#=21")), 0);
  ScreenWindow& w = *ScreenWindowAt(index_);
  // Command 50 opens a window; the focus commands that brings are done.
  w.handler = [](ScreenWindow&, uint16_t command) -> Code {
    return command == 50 ? test->Open("F", 0, "other") : 0;
  };
  w.post_handler = [](ScreenWindow&, uint8_t, uint16_t) -> int32_t {
    AreaMark mark;
    read = Str(evaluateText(T("_P#")));
    return -1;
  };
  EXPECT_EQ(Command(50), 0);
  w.handler = nullptr;  // no more windows at the close
  EXPECT_NE(CurrentWindowIndex(), index_);
  EXPECT_EQ(read, "21");
  EXPECT_EQ(Str(evaluateText(T("_P#"))), "");  // the new window's own
  Release(mark_);
}

// A lookup's return assignment waits in its opener and is applied when the
// opener gets the focus again: the current field takes the value and the
// named fields are recomputed; with none pending nothing happens.
TEST_F(FieldCommandsTest, TheReturnAssignmentGoesToTheOpener) {
  ASSERT_EQ(GoToField(1), 0);
  EXPECT_EQ(Command(fieldcommand::kFocus), 0);
  EXPECT_EQ(Value(1), "    ");
  ASSERT_EQ(execute(T("_P#=21")), 0);
  ScreenWindowAt(index_)->pending_assignment = "'AB'+'CD':_T#";
  EXPECT_EQ(Command(fieldcommand::kFocus), 0);
  EXPECT_EQ(Shown(1), "ABCD");
  EXPECT_EQ(Shown(3), "      42");
  EXPECT_EQ(ScreenWindowAt(index_)->pending_assignment, "");
}

}  // namespace
}  // namespace rt
