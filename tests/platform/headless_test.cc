// The headless front end: scripts driving windows, the dump, message boxes,
// pop-up menus, timers, and the end of a run.
#include "platform/headless.h"

#include <gtest/gtest.h>

#include "platform/controls.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "platform/popup_menu.h"
#include "platform/window_dump.h"
#include "tests/platform/window_fixture.h"

namespace platform {
namespace {

// Adds a form builder and a bounded run of the headless loop to WindowTest.
class HeadlessTest : public WindowTest {
 protected:
  // Runs the loop until no window is left; the script's end closes them.
  // Bounded, so that a front end that fails to end the run fails the test.
  static void RunToEnd() {
    for (int i = 0; i < 10000 && !TopLevelWindows().empty(); i++) {
      Pump();
      WaitForInput();
    }
    // A last Pump handles whatever the final wait queued before the windows are checked.
    Pump();
    EXPECT_TRUE(TopLevelWindows().empty());
  }

  // Builds a label, an editable field, a read-only field, a checkbox, an enabled and a disabled
  // button, a disabled status field and a hidden label. The dump lists each by id and state, shows
  // the checkbox as a field and leaves out the hidden label.
  static WindowId Form() {
    const WindowId top = Top("Customers");
    Child(top, kStaticClass, 4000, "Name:");
    Child(top, kEditClass, 2000, "");
    Child(top, kEditClass, 2001, "fixed", style::kTabStop | style::kEditReadOnly);
    Child(top, kButtonClass, 2002, "Paid", style::kTabStop | style::kButtonAutoCheckBox);
    Child(top, kButtonClass, 3001, "Save, \"now\"?");
    Child(top, kButtonClass, 3002, "Cancel", style::kDisabled);
    SetStatusLine(Child(top, kEditClass, 1481, "Ready", style::kDisabled), true);
    ShowWindow(Child(top, kStaticClass, 4001, "hidden", 0), false);
    return Show(top);
  }
};

// Two Tabs from field 2000 reach checkbox 2002, and Space checks it. Focusing by the label's text
// returns to field 2000, which then holds only the second typed text, with its 0xC9 byte
// unchanged. The press finds the button by its escaped text and leaves focus on 3001.
TEST_F(HeadlessTest, ScriptTypesTabsPressesAndDumps) {
  UseScript(
      "type ACME\n"
      "key Tab\n"
      "key Tab\n"
      "key Space\n"
      "focus \"Name:\"\n"
      "type \xC9mile\n"
      "press \"Save, \\\"now\\\"?\"\n"
      "dump\n");
  Form();
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  RunToEnd();
  // Stderr stays empty, so every script line was accepted.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "window \"Customers\"\n"
            "label 4000 \"Name:\"\n"
            "field 2000 \"\xC9mile\" enabled\n"
            "field 2001 \"fixed\" read-only\n"
            "field 2002 \"Paid\" enabled checked\n"
            "focus 3001\n"
            "button 3001 \"Save, \\\"now\\\"?\" enabled\n"
            "button 3002 \"Cancel\" disabled\n"
            "status 1481 \"Ready\"\n"
            "end\n");
  // The press sent the window a command carrying the button's id.
  EXPECT_TRUE(Got(msg::kCommand, 3001));
}

TEST_F(HeadlessTest, BadEventsAreReportedWithTheirLineAndSkipped) {
  UseScript("key F13\n" + std::string(5000, 'k') + "\n\x01\x02\xFF\n# fine\n" +
            "press \"Cancel\"\npress 9999\nfocus 2001x\nanswer Yes\nchoose 1\npause x\ntype ok\n" +
            "dump\n");
  Form();
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  RunToEnd();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "input line 1: unknown key \"F13\"\n"
            "input line 2: line longer than 4096 bytes\n"
            "input line 3: unknown event \"\\x01\\x02\xFF\"\n"
            "input line 5: button \"Cancel\" is disabled\n"
            "input line 6: no button 9999\n"
            "input line 7: no field \"2001x\"\n"
            "input line 8: no message box to answer\n"
            "input line 9: no pop-up menu to choose from\n"
            "input line 10: bad pause \"x\"\n");
  EXPECT_NE(::testing::internal::GetCapturedStdout().find("field 2000 \"ok\" enabled"),
            std::string::npos);
}

// Each box prints "title: text" to stderr and takes the next script event if it is an answer. An
// answer naming a button the kind lacks is reported, and the kind's first button is taken.
TEST_F(HeadlessTest, MessageBoxesTakeTheScriptsAnswerOrTheirDefault) {
  UseScript("answer no\nanswer Retry\ndump\ntype x\nanswer Cancel\n");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBox("Question", "Go on?", BoxKind::YesNo), BoxAnswer::No);
  // Retry is not a button of this kind: reported, and the default taken.
  EXPECT_EQ(MessageBox("Question", "Again?", BoxKind::YesNoCancel), BoxAnswer::Yes);
  // The next event is not an answer: it stays for the loop.
  EXPECT_EQ(MessageBox("Fatal Error Ocurred", "Error X", BoxKind::RetryCancel), BoxAnswer::Retry);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Question: Go on?\n"
            "Question: Again?\n"
            "input line 2: the message box has no Retry button\n"
            "Fatal Error Ocurred: Error X\n");
  ::testing::internal::CaptureStdout();
  // The dump, left in the script by the third box, now runs with no window to describe.
  WaitForInput();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "no window\n");
  ::testing::internal::CaptureStderr();
  WaitForInput();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "input line 4: no window to type into\n");
  ::testing::internal::CaptureStderr();
  // The two waits consumed the dump and the type, so this box takes the Cancel that follows them.
  EXPECT_EQ(MessageBox("Q", "Stop?", BoxKind::OkCancel), BoxAnswer::Cancel);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Q: Stop?\n");
}

// PopupMenu returns the chosen item's id, and choosing by text finds Copy with id 2. A choose
// naming no item is reported and gives 0, and so does any event that is not a choose.
TEST_F(HeadlessTest, PopupMenusTakeAChooseEvent) {
  UseScript("choose \"Copy\"\nchoose 9\ndump\n");
  const std::vector<MenuItem> items{{1, "Cut"}, {0, "-"}, {2, "Copy"}};
  EXPECT_EQ(PopupMenu(items, Point{}), 2u);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(PopupMenu(items, Point{}), 0u);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "input line 2: no menu item 9\n");
  EXPECT_EQ(PopupMenu(items, Point{}), 0u);  // not a choose event: dismissed
}

// Answers kClose with 0 instead of closing. Every other message goes to DefaultProcedure.
intptr_t Stubborn(WindowId w, uint32_t m, uintptr_t wp, intptr_t lp) {
  if (m == msg::kClose) return 0;  // never closes by itself
  return DefaultProcedure(w, m, wp, lp);
}

// Without a script the run ends at once. RunToEnd passing shows that both windows were removed,
// even though Stubborn ignores its close request.
TEST_F(HeadlessTest, TheEndOfTheScriptClosesEvenAWindowThatRefuses) {
  RegisterWindowClass("Stubborn", &Stubborn);
  const WindowId owner = Show(Top("Below"));
  const WindowId stubborn = CreateWindow(
      {"Stubborn", "Above", style::kVisible | style::kCaption, Rect{0, 0, 90, 52}, owner, 0});
  ASSERT_NE(stubborn, 0u);
  RunToEnd();
  EXPECT_TRUE(Got(msg::kClose, 0));  // the one below was closed as by its box
}

// The dump reaches stdout, which is captured only to keep it out of the test output. Each firing
// of timer 7 is recorded as "9:7" in g_received.
TEST_F(HeadlessTest, PausesLetTimersFireInTurn) {
  UseScript("pause 250\ndump\n");
  const WindowId top = Show(Top("Clock"));
  SetTimer(top, 7, 100);
  ::testing::internal::CaptureStdout();
  RunToEnd();
  ::testing::internal::GetCapturedStdout();
  int fired = 0;
  for (const std::string& r : g_received) fired += r == "9:7";
  EXPECT_EQ(fired, 2);  // at 100 and 200; the pause ends at 250
}

// A timer with a procedure calls it instead of its window's procedure.
std::vector<uint32_t> g_ticks;
TEST_F(HeadlessTest, TimerProceduresTakeTheirTimers) {
  UseScript("pause 250\n");
  const WindowId top = Show(Top("Clock"));
  g_ticks.clear();
  SetTimer(top, 8, 100, [](WindowId, uint32_t id) { g_ticks.push_back(id); });
  RunToEnd();
  // Two firings fit in the 250 ms pause, as with the window-procedure timer.
  EXPECT_EQ(g_ticks, (std::vector<uint32_t>{8, 8}));
  for (const std::string& r : g_received) EXPECT_NE(r, "9:8");
}

}  // namespace
}  // namespace platform
