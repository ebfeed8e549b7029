// Windows, focus, subclassing and destruction.
#include "platform/windows.h"

#include <gtest/gtest.h>

#include "platform/controls.h"
#include "platform/input.h"
#include "platform/metrics.h"
#include "tests/platform/window_fixture.h"

namespace platform {
namespace {

using WindowsTest = WindowTest;

// Child gives the static a tab stop by default, yet Tab still skips it, and it also skips the
// disabled edit, leaving only a and b in the cycle.
TEST_F(WindowsTest, TabMovesAmongEnabledTabStopsAndWraps) {
  const WindowId top = Top("Form");
  const WindowId a = Child(top, kEditClass, 2000, "");
  Child(top, kStaticClass, 4000, "Name:");
  const WindowId b = Child(top, kButtonClass, 3001, "Save");
  Child(top, kEditClass, 2001, "", style::kTabStop | style::kDisabled);
  Show(top);
  EXPECT_EQ(ActiveWindow(), top);
  EXPECT_EQ(FocusedWindow(), a);  // activation passes the focus to the first stop

  // Trace from a: Tab goes to b, Tab wraps to a, Shift+Tab wraps back to b, and Shift+Tab returns
  // to a.
  const struct {
    intptr_t modifiers;
    WindowId focus;
  } steps[] = {{0, b}, {0, a}, {mod::kShift, b}, {mod::kShift, a}};
  for (const auto& s : steps) {
    InputKey(key::kTab, s.modifiers);
    Pump();
    EXPECT_EQ(FocusedWindow(), s.focus);
  }
}

// A limit of 0 means no limit, while 3 cuts "abcdef" to "abc". A multi-line field stores the Enter
// key's \r as \r\n.
TEST_F(WindowsTest, EditFieldsTakeTypingByTheirStyle) {
  const WindowId top = Show(Top("Form"));
  const struct {
    uint32_t style;
    uint32_t limit;
    const char* initial;
    const char* typed;
    const char* text;
  } cases[] = {
      {0, 0, "", "abc", "abc"},
      {style::kEditUpperCase, 0, "", "abc", "ABC"},
      {0, 3, "", "abcdef", "abc"},
      {style::kEditReadOnly, 0, "x", "abc", "x"},
      {0, 0, "old", "new", "new"},  // gaining the focus selects the whole text
      {0, 0, "", "abc\b", "ab"},
      {0, 0, "",
       "a\x01\x1b"
       "b",
       "ab"},  // control characters type nothing
      {style::kEditMultiLine, 0, "", "a\rb", "a\r\nb"},
  };
  // Each case gets a new field and id, so no text carries over from one case to the next.
  int32_t id = 2000;
  for (const auto& c : cases) {
    const WindowId edit = Child(top, kEditClass, id++, c.initial, style::kTabStop | c.style);
    EditSetLimit(edit, c.limit);
    // Taking the focus selects all of the initial text, so typing replaces it. Only the read-only
    // field keeps its "x".
    SetFocus(edit);
    InputText(c.typed);
    Pump();
    EXPECT_EQ(WindowText(edit), c.text) << c.typed;
  }
}

// Trace from "abcd", with all of it selected by the focus: Home puts the caret at 0, Del gives
// "bcd", Right moves to 1, Shift+Right selects "c", X gives "bXd", End moves to 3, and Backspace
// leaves "bX".
TEST_F(WindowsTest, EditKeysMoveTheCaretAndDelete) {
  const WindowId top = Show(Top("Form"));
  const WindowId edit = Child(top, kEditClass, 2000, "abcd");
  SetFocus(edit);
  EXPECT_EQ(EditSelection(edit).start, 0u);
  EXPECT_EQ(EditSelection(edit).end, 4u);
  InputKey(key::kHome, 0);
  InputKey(key::kDel, 0);
  InputKey(key::kRight, 0);
  InputKey(key::kRight, mod::kShift);
  InputText("X");
  InputKey(key::kEnd, 0);
  InputKey(key::kBackspace, 0);
  Pump();
  EXPECT_EQ(WindowText(edit), "bX");
  // The notification code rides in the high 16 bits of wparam and the control id in the low 16.
  EXPECT_TRUE(Got(msg::kCommand, 2000 | (uintptr_t{notify::kChange} << 16)));
}

TEST_F(WindowsTest, PasswordFieldsShowStars) {
  const WindowId top = Top("Form");
  const WindowId edit = Child(top, kEditClass, 2000, "", style::kEditPassword);
  Show(top);
  // No SetFocus is needed here, because showing the window already hands the focus to the only tab
  // stop.
  InputText("secret");
  Pump();
  EXPECT_EQ(WindowText(edit), "secret");
  EXPECT_EQ(EditDisplayText(edit), "******");
}

TEST_F(WindowsTest, ButtonsNotifyAndCheckBoxesToggle) {
  const WindowId top = Top("Form");
  const WindowId push = Child(top, kButtonClass, 3001, "Save");
  const WindowId check = Child(top, kButtonClass, 2002, "Paid", style::kButtonAutoCheckBox);
  const WindowId off = Child(top, kButtonClass, 3002, "Off", style::kDisabled);
  Show(top);
  // A click also moves the focus to the button clicked. The disabled button takes neither the
  // click nor the focus, so the check box keeps it.
  InputClick(push);
  InputClick(check);
  InputClick(off);  // a user cannot click a disabled button
  Pump();
  EXPECT_TRUE(Got(msg::kCommand, 3001));
  EXPECT_TRUE(Got(msg::kCommand, 2002));
  EXPECT_FALSE(Got(msg::kCommand, 3002));
  EXPECT_EQ(ButtonCheck(check), 1);
  EXPECT_EQ(FocusedWindow(), check);

  // Clearing the list means the next Got sees only messages sent from here on.
  g_received.clear();
  InputKey(key::kSpace, 0);  // Space on the focused check box
  SetFocus(push);
  InputKey(key::kEnter, 0);
  Pump();
  EXPECT_EQ(ButtonCheck(check), 0);
  EXPECT_TRUE(Got(msg::kCommand, 3001));
}

TEST_F(WindowsTest, ListsMoveTheirSelectionAndConfirmIt) {
  const WindowId top = Top("Pick");
  const WindowId list = Child(top, kListBoxClass, 1700, "");
  for (const char* item : {"Apple", "Banana", "Cherry", "blueberry"}) ListAddItem(list, item);
  Show(top);
  EXPECT_EQ(FocusedWindow(), list);
  // Trace: nothing is selected at first, so Down picks 0 and then 1. 'b' searches after Banana and
  // finds blueberry at 3, which shows the match ignores case. 'B' wraps around to Banana at 1. Up
  // at 0 stays at 0.
  const struct {
    bool is_key;
    uint32_t input;
    int32_t selected;
  } steps[] = {{true, key::kDown, 0}, {true, key::kDown, 1}, {false, 'b', 3},    {false, 'B', 1},
               {true, key::kEnd, 3},  {true, key::kHome, 0}, {true, key::kUp, 0}};
  for (const auto& s : steps) {
    if (s.is_key) {
      InputKey(s.input, 0);
    } else {
      InputChar(static_cast<unsigned char>(s.input));
    }
    Pump();
    EXPECT_EQ(ListSelection(list), s.selected) << s.input;
  }
  EXPECT_TRUE(Got(msg::kCommand, 1700 | (uintptr_t{notify::kSelChange} << 16)));
  InputKey(key::kEnter, 0);
  Pump();
  EXPECT_TRUE(Got(msg::kCommand, 1700 | (uintptr_t{notify::kSelOk} << 16)));
  // Deleting the selected item clears the selection to -1. An index past the end reads as an empty
  // string.
  ListDeleteItem(list, 0);
  EXPECT_EQ(ListSelection(list), -1);
  EXPECT_EQ(ListItem(list, 0), "Banana");
  EXPECT_EQ(ListItem(list, 9), "");
}

std::vector<WindowId> g_destroyed;
void RecordDestroyed(WindowId w) {
  g_destroyed.push_back(w);
}

// Destroying the dialog first destroys its button, then the dialog itself. It then reactivates the
// owner, whose focus goes back to field.
TEST_F(WindowsTest, DestroyTakesChildrenAndOwnedWindowsAndReactivatesTheOwner) {
  g_destroyed.clear();
  SetDestroyHook(&RecordDestroyed);
  const WindowId owner = Top("Owner");
  const WindowId field = Child(owner, kEditClass, 2000, "");
  Show(owner);
  const WindowId dialog =
      CreateWindow({"TestWindow", "Dialog", style::kCaption, Rect{0, 0, 90, 52}, owner, 0});
  const WindowId button = Child(dialog, kButtonClass, 3100, "Ok");
  Show(dialog);
  EXPECT_EQ(ActiveWindow(), dialog);
  EXPECT_EQ(FocusedWindow(), button);

  // The click is queued before the destroy, and the test then checks that the queue drops it along
  // with the button.
  PostMessage(button, msg::kClick, 0, 0);
  DestroyWindow(dialog);
  EXPECT_EQ(g_destroyed, (std::vector<WindowId>{button, dialog}));
  EXPECT_EQ(ActiveWindow(), owner);
  EXPECT_EQ(FocusedWindow(), field);
  Message m;
  EXPECT_FALSE(PeekMessage(&m, 0, true));  // the click for the dead button is dropped

  // Calls on a dead window do nothing.
  SetWindowText(button, "x");
  EXPECT_EQ(WindowText(button), "");
  EXPECT_EQ(SendMessage(button, msg::kClose, 0, 0), 0);
  EnableWindow(dialog, true);
  EXPECT_FALSE(IsEnabled(dialog));

  // The owner and its field add two more to the two already recorded, giving 4.
  DestroyWindow(owner);
  EXPECT_EQ(g_destroyed.size(), 4u);
  EXPECT_EQ(ActiveWindow(), 0u);
  EXPECT_EQ(FocusedWindow(), 0u);
  // The hook is unset so that later tests do not append to g_destroyed.
  SetDestroyHook(nullptr);
}

// Holds the procedure that SetProcedure replaced, so NoDigits can forward every other message to
// it.
WindowProc g_edit_procedure = nullptr;
// Swallows digits, passes everything else on.
intptr_t NoDigits(WindowId w, uint32_t m, uintptr_t wp, intptr_t lp) {
  if (m == msg::kChar && wp >= '0' && wp <= '9') return 0;
  return CallProcedure(g_edit_procedure, w, m, wp, lp);
}

// Returning -1 from the create message refuses the window, and CreateWindow then yields 0.
intptr_t Refuses(WindowId, uint32_t m, uintptr_t, intptr_t) {
  return m == msg::kCreate ? -1 : 0;
}

TEST_F(WindowsTest, SubclassingAndRefusedCreation) {
  const WindowId top = Top("Form");
  const WindowId edit = Child(top, kEditClass, 2000, "");
  Show(top);
  // SetProcedure returns the procedure it replaces, which for an edit is EditProcedure.
  g_edit_procedure = SetProcedure(edit, &NoDigits);
  EXPECT_EQ(g_edit_procedure, &EditProcedure);
  InputText("a1b2");
  Pump();
  EXPECT_EQ(WindowText(edit), "ab");

  EXPECT_TRUE(RegisterWindowClass("Refusing", &Refuses));
  EXPECT_FALSE(RegisterWindowClass("refusing", &Refuses));  // names ignore case
  EXPECT_EQ(CreateWindow({"Refusing", "", style::kVisible, Rect{}, 0, 0}), 0u);
  EXPECT_EQ(ActiveWindow(), top);
  EXPECT_EQ(CreateWindow({"NoSuchClass", "", style::kVisible, Rect{}, 0, 0}), 0u);
  // 999999 names no window, so a child with that parent cannot be made.
  EXPECT_EQ(CreateWindow({kEditClass, "", style::kChild, Rect{}, 999999, 1}), 0u);
  // None of the refused or failed creations left a top-level window behind.
  EXPECT_EQ(TopLevelWindows().size(), 1u);
}

TEST_F(WindowsTest, InputSkipsADisabledWindow) {
  const WindowId owner = Top("Owner");
  const WindowId field = Child(owner, kEditClass, 2000, "");
  Show(owner);
  // While the owner is disabled, both the typing and the close request are ignored.
  EnableWindow(owner, false);
  InputText("abc");
  InputClose(owner);
  Pump();
  EXPECT_EQ(WindowText(field), "");
  EXPECT_TRUE(IsWindow(owner));
  EnableWindow(owner, true);
  InputKey(key::kEsc, 0);  // Esc on a window asks it to close
  Pump();
  EXPECT_FALSE(IsWindow(owner));
}

TEST_F(WindowsTest, GeometryOnTheCellModel) {
  const WindowId top = Top("Form", style::kHScroll);
  const WindowId field = Child(top, kEditClass, 2003, "");
  // The caption takes one 26-unit row off the 208 height.
  EXPECT_EQ(ClientRect(top).height, 208 - 26);
  // A caption adds 26 to the requested height (52 + 26 = 78), while a popup adds nothing.
  EXPECT_EQ(AdjustWindowRect(Rect{0, 0, 90, 52}, style::kCaption).height, 78);
  EXPECT_EQ(AdjustWindowRect(Rect{0, 0, 90, 52}, style::kPopup).height, 52);
  MoveWindow(top, Rect{18, 52, 270, 208});
  // x = 18 (window) + 9 (Child's left). y adds the caption row and 26 * (2003 % 10) = 78.
  EXPECT_EQ(ScreenOrigin(field).x, 27);
  EXPECT_EQ(ScreenOrigin(field).y, 52 + 26 + 78);
  SetFocus(field);
  EXPECT_EQ(CursorPosition().x, 27);

  // A position past the range is clamped to its maximum, and shrinking the range pulls the
  // position down with it.
  SetScrollRange(top, scroll::kVertical, 0, 40);
  SetScrollPosition(top, scroll::kVertical, 99);
  EXPECT_EQ(ScrollBarOf(top, scroll::kVertical).position, 40);
  SetScrollRange(top, scroll::kVertical, 0, 10);
  EXPECT_EQ(ScrollBarOf(top, scroll::kVertical).position, 10);

  // The same font description yields the same id.
  const FontId font = CreateFont({23, 8, 700, "System"});
  EXPECT_EQ(CreateFont({23, 8, 700, "System"}), font);
  EXPECT_NE(CreateFont({20, 10, 700, "Courier New"}), font);
  EXPECT_EQ(FontMetrics(CreateFont({20, 10, 700, "Courier New"})).average_width, 10);
  // Three characters at the system font's width of 8 give 24.
  EXPECT_EQ(TextWidth(kSystemFont, "abc"), 24);
  SetWindowFont(top, font, true);
  EXPECT_EQ(WindowFont(top), font);
  EXPECT_EQ(WindowFont(Child(top, kStaticClass, 4001, "x")), font);  // inherited
  // Window 0 falls back to the system font.
  EXPECT_EQ(WindowFont(0), kSystemFont);
}

}  // namespace
}  // namespace platform
