// Keys, notifications and focus changes of screen windows as commands; the
// action button bar, the OK button, button attributes and window placement.
#include "platform/controls.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "foundation/env_slots.h"
#include "foundation/limits.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "platform/front_end.h"
#include "platform/headless.h"
#include "platform/message_queue.h"
#include "platform/window_dump.h"
#include "platform/windows.h"
#include "screens/action_buttons.h"
#include "screens/button_panel.h"
#include "screens/field_commands.h"
#include "screens/key_maps.h"
#include "screens/open_screen.h"
#include "screens/screen_windows.h"
#include "tests/params/definitions_fixture.h"
#include "windows/message_loop.h"
#include "windows/window_layer.h"

namespace rt {
namespace {

namespace k = platform::key;
namespace m = platform::mod;

constexpr uint16_t Cmd(uint8_t number, uint8_t parameter = 0) {
  return static_cast<uint16_t>(number | parameter << 8);
}

TEST(KeyMaps, KeyClassesAndTheirCommands) {
  struct Case {
    uint32_t key;
    intptr_t modifiers;
    uint8_t key_class;
    uint16_t map0;
    uint16_t map1;
  } cases[] = {
      {k::kEnter, 0, 0, 1, 1},
      {k::kEsc, 0, 3, 21, 21},
      {k::kTab, 0, 9, 1, 1},
      {k::kTab, m::kShift, 8, 2, 2},
      {k::kTab, m::kShift | m::kCtrl, 9, 1, 1},  // not Shift+Tab
      {k::kF1, 0, 11, 19, 19},
      {k::kF1 + 1, 0, 12, 20, 20},
      {k::kF1 + 2, 0, 13, Cmd(25, 13), Cmd(25, 15)},   // F3: BLS, MDE
      {k::kF1 + 3, 0, 14, Cmd(25, 12), 0},             // F4: NLS, nothing
      {k::kF1 + 7, 0, 18, Cmd(25, 10), Cmd(25, 10)},   // F8: DEL
      {k::kF1 + 10, 0, 21, Cmd(25, 16), Cmd(25, 15)},  // F11: DDE, MDE
      {k::kF12, 0, 4, 0, 0},
      {k::kUp, 0, 22, 32, 32},
      {k::kPgUp, 0, 23, Cmd(25, 3), Cmd(25, 3)},
      {k::kDown, 0, 28, 31, 31},
      {k::kPgDn, 0, 29, Cmd(25, 5), Cmd(25, 5)},
      {k::kEnd, m::kCtrl, 32, 22, 22},
      {k::kEnd, 0, 4, 0, 0},
      {k::kEnd, m::kShift | m::kCtrl, 4, 0, 0},
      {k::kLeft, 0, 4, 0, 0},
      {239, 0, 6, 0, 0},
  };
  for (const Case& c : cases) {
    const uint8_t key_class = KeyClass(c.key, c.modifiers);
    EXPECT_EQ(key_class, c.key_class) << c.key << "/" << c.modifiers;
    EXPECT_EQ(KeyMapCommand(0, key_class), c.map0) << c.key;
    EXPECT_EQ(KeyMapCommand(1, key_class), c.map1) << c.key;
    EXPECT_EQ(KeyMapCommand(2, key_class), 0) << c.key;  // no other map has commands
    EXPECT_EQ(KeyMapCommand(-1, key_class), 0) << c.key;
  }
  EXPECT_EQ(KeyMapCommand(0, keyclass::kCount), 0);
}

TEST(KeyMaps, NotificationsByIdentifierRange) {
  const std::pair<int32_t, uint16_t> cases[] = {
      {1499, 0},
      {1500, 16},
      {1699, Cmd(16, 199)},
      {1700, 15},
      {1949, Cmd(15, 249)},
      {1950, 0},
      {2000, 0},
      {3000, 25},
      {3020, Cmd(25, 20)},
      {3021, 0},
      {3100, Cmd(25, 100)},
      {3101, Cmd(25, 101)},
      {3102, 0},
      {3599, 0},
      {3600, 43},
      {3649, Cmd(43, 49)},
      {3650, 44},
      {3651, Cmd(44, 1)},
      {4000, Cmd(44, 94)},
  };
  for (const auto& [id, command] : cases) EXPECT_EQ(NotificationCommand(id), command) << id;
}

std::string Line(int row, int col, const std::string& text) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, " 010%02d%02d", row, col);
  return buffer + text + ".\r\n";
}

std::string FieldLine(int row, int col, int width, char type) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, " 011%02d%02d0000%02d%c.\r\n", row, col, width, type);
  return buffer;
}

// What a window's handler heard: each command, _LASTKEY when it came, the
// focused control's identifier and the newest text of group 30.
struct Heard {
  uint16_t command;
  int16_t last_key;
  int32_t focus;
  std::string scanned;
  bool operator==(const Heard&) const = default;
};
void PrintTo(const Heard& h, std::ostream* out) {
  *out << "{" << h.command << ", " << h.last_key << ", " << h.focus << ", \"" << h.scanned << "\"}";
}
std::vector<Heard> g_heard;
bool g_quiet = false;  // leave out 91 and 92

Code Recorder(ScreenWindow&, uint16_t command) {
  const auto number = static_cast<uint8_t>(command & 0xFF);
  if (g_quiet && (number == fieldcommand::kFocus || number == fieldcommand::kFocusLost ||
                  number == fieldcommand::kEntered)) {
    return 0;
  }
  const TextSlice top = EnvCount(kGroupResults) != 0 ? EnvTop(kGroupResults) : T("");
  g_heard.push_back(Heard{command, SysIntGet(sysvar::LastKey),
                          platform::ControlId(platform::FocusedWindow()),
                          std::string(top.ptr, top.len)});
  return 0;
}

class ControlsTest : public DefinitionsTest {
 protected:
  void SetUp() override {
    DefinitionsTest::SetUp();
    ASSERT_EQ(EnvSet(0, slot::kAppName, T("CV0001:extra")), 0);
    StartWindowLayer();
    platform::StartHeadlessWith(std::tmpfile(), true);
    g_heard.clear();
    g_quiet = false;
    File("S.PAN", Line(2, 2, "Code:") + FieldLine(2, 10, 6, 'A') + FieldLine(3, 10, 10, 'A') +
                      FieldLine(4, 10, 1, 'L'));
    File("S.PPN", "01 FD$=A$,B$,C#:MAX_IDS_ATTR%=2\r\n");
  }
  void TearDown() override {
    WindowLayerReset();
    platform::UseFrontEnd(nullptr);
    while (EnvCount(kGroupResults) != 0) EnvPop(kGroupResults);
    DefinitionsTest::TearDown();
  }

  // Screen 1 of NAME.PAN in a window of the kind whose handler records;
  // gives the window.
  WindowHandle Open(uint16_t kind = kMaintenanceWindowKind, uint16_t rows = 10,
                    const char* name = "S") {
    CurrentGeometry() = ScreenGeometry{40, rows, 0, 1, 1, 0};
    const ScreenWindowResult created = CreateScreenWindow(kind, 0, T(""));
    EXPECT_EQ(created.code, 0);
    ScreenRequest r;
    r.file = T(name);
    r.screen = 1;
    r.columns = 40;
    r.rows = rows;
    EXPECT_EQ(OpenScreen(r), 0) << ErrorTextNow();
    EXPECT_EQ(ScreenSetWin(0), 0);
    SetActionHandler(created.index, &Recorder, nullptr, 0);
    index_ = created.index;
    return ScreenWindowAt(created.index)->window;
  }

  // Sends a key to the control as the message loop hands it over.
  static void Key(platform::WindowId control, uint32_t key, intptr_t modifiers = 0) {
    platform::SendMessage(control, platform::msg::kKeyDown, key, modifiers);
  }

  uint16_t index_ = 0;
};

// Keys on an edit field: a class other than 4 goes to _LASTKEY and the key
// map's command runs, the key swallowed; class 4 goes to the control.
TEST_F(ControlsTest, EditFieldKeysBecomeKeyMapCommands) {
  const WindowHandle window = Open();
  const platform::WindowId field = platform::Control(window, 2000);
  platform::SetFocus(field);
  platform::SetWindowText(field, "abc");
  g_quiet = true;
  g_heard.clear();
  Key(field, k::kTab);
  Key(field, k::kTab, m::kShift);
  Key(field, k::kPgDn);
  Key(field, k::kEsc);
  Key(field, k::kLeft);  // the control's: the caret moves
  EXPECT_EQ(
      g_heard,
      (std::vector<Heard>{
          {1, 9, 2000, ""}, {2, 8, 2000, ""}, {Cmd(25, 5), 29, 2000, ""}, {21, 3, 2000, ""}}));
  EXPECT_EQ(platform::EditCaret(field), 2u);
  EXPECT_EQ(platform::FocusedWindow(), field);  // Tab made a command, not a move

  // Key map 1: F4 makes nothing and is swallowed; F3 and F11 run MDE.
  SysIntSet(sysvar::KeyMap, 1);
  g_heard.clear();
  Key(field, k::kF1 + 3);
  Key(field, k::kF1 + 2);
  Key(field, k::kF1 + 10);
  EXPECT_EQ(g_heard,
            (std::vector<Heard>{{Cmd(25, 15), 13, 2000, ""}, {Cmd(25, 15), 21, 2000, ""}}));
  EXPECT_EQ(SysIntGet(sysvar::LastKey), 21);
  SysIntSet(sysvar::KeyMap, 2);  // no commands, but the class is kept
  g_heard.clear();
  Key(field, k::kEnter);
  EXPECT_TRUE(g_heard.empty());
  EXPECT_EQ(SysIntGet(sysvar::LastKey), 0);
}

// With _COMPAT bit 512 the fields keep the standard behaviour: Tab moves
// the focus itself.
TEST_F(ControlsTest, CompatibilityBitLeavesTheStandardControls) {
  SysIntSet(sysvar::Compat, 512);
  const WindowHandle window = Open();
  platform::SetFocus(platform::Control(window, 2000));
  g_heard.clear();
  Key(platform::Control(window, 2000), k::kTab);
  EXPECT_TRUE(g_heard.empty());
  EXPECT_EQ(platform::ControlId(platform::FocusedWindow()), 2001);
}

// Focus arriving on a field enters it (the handler hears 38); when the
// field being left fails its alarm, the handler shows it (30), the focus
// goes back, and the field refused never selects its text.
TEST_F(ControlsTest, FocusChangesAreCommands) {
  WindowHandle window = Open();
  platform::WindowId first = platform::Control(window, 2000);
  platform::WindowId second = platform::Control(window, 2001);
  platform::SetWindowText(second, "text");
  platform::SetFocus(first);
  g_heard.clear();
  platform::SetFocus(second);
  EXPECT_EQ(g_heard, (std::vector<Heard>{{38, 4, 2001, ""}}));
  EXPECT_EQ(platform::EditSelection(second).end, 4u);  // taken visually: all selected

  File("T.PAN", FieldLine(2, 10, 6, 'A') + FieldLine(3, 10, 10, 'A'));
  File("T.PPN", "01 FD$=A$,B$:ALARM$=\"0\"\r\n");  // the first field's never holds
  window = Open(kMaintenanceWindowKind, 10, "T");
  first = platform::Control(window, 2000);
  second = platform::Control(window, 2001);
  platform::SetWindowText(second, "text");
  platform::SetFocus(first);
  g_heard.clear();
  platform::SetFocus(second);
  EXPECT_EQ(g_heard, (std::vector<Heard>{{30, 4, 2001, ""}, {38, 4, 2000, ""}}));
  EXPECT_EQ(platform::FocusedWindow(), first);
  // 91 answered 126: the field never took the focus visually.
  EXPECT_NE(platform::EditSelection(second).start, 0u);
}

// A check box moves on with Enter, Tab and Shift+Tab as an edit field does,
// cancels with Esc, and toggles with Space and a click.
TEST_F(ControlsTest, CheckBoxKeysRunTheirOwnCommands) {
  SysIntSet(sysvar::AuxStat, 16);
  const WindowHandle window = Open();
  const platform::WindowId box = platform::Control(window, 2002);
  ASSERT_TRUE(platform::IsCheckBox(box));
  platform::SetFocus(box);
  g_quiet = true;
  g_heard.clear();
  for (uint32_t key : {k::kEnter, k::kTab, k::kEsc}) Key(box, key);
  Key(box, k::kTab, m::kShift);
  EXPECT_EQ(g_heard, (std::vector<Heard>{
                         {1, 0, 2002, ""}, {1, 9, 2002, ""}, {21, 3, 2002, ""}, {2, 8, 2002, ""}}));
  Key(box, k::kSpace);
  EXPECT_EQ(platform::ButtonCheck(box), 1);
  EXPECT_EQ(platform::WindowText(box), "1");
  platform::SendMessage(box, platform::msg::kClick, 0, 0);
  EXPECT_EQ(platform::ButtonCheck(box), 0);
  EXPECT_EQ(platform::WindowText(box), "");
  g_quiet = false;
  g_heard.clear();
  platform::SetFocus(platform::Control(window, 2000));
  EXPECT_EQ(g_heard, (std::vector<Heard>{{38, 8, 2000, ""}}));
}

// Clicks by identifier range, a list's double click and confirmed
// selection, the window's custom messages; _LASTKEY is 4 after each.
TEST_F(ControlsTest, NotificationsAndMessagesBecomeCommands) {
  const WindowHandle window = Open();
  const auto notify = [&](int32_t id, uint16_t code) {
    SysIntSet(sysvar::LastKey, 9);
    platform::SendMessage(window, platform::msg::kCommand,
                          static_cast<uint16_t>(id) | uintptr_t{code} << 16, 0);
  };
  g_quiet = true;
  g_heard.clear();
  notify(3005, platform::notify::kClicked);
  notify(3101, platform::notify::kClicked);
  notify(3650, platform::notify::kClicked);
  notify(3600, platform::notify::kDoubleClick);
  notify(3600, platform::notify::kSelOk);
  notify(2000, platform::notify::kChange);  // typing is no command
  notify(3021, platform::notify::kClicked);
  notify(3600, platform::notify::kSelChange);
  platform::SendMessage(window, kScanPollMessage, 3, 0);
  platform::SendMessage(platform::Control(window, 2001), kPerformMessage, 0, 0);
  const int32_t none = 0;
  EXPECT_EQ(g_heard, (std::vector<Heard>{{Cmd(25, 5), 4, none, ""},
                                         {Cmd(25, 101), 4, none, ""},
                                         {44, 4, none, ""},
                                         {Cmd(25, 100), 4, none, ""},
                                         {94, 4, none, ""},
                                         {Cmd(23, 3), 9, none, ""},
                                         {18, 9, none, ""}}));

  // A menu window takes only its panel's clicks, as entry commands.
  Open(kMenuWindowKind);
  g_heard.clear();
  platform::SendMessage(TopWindow(), platform::msg::kCommand, 1502, 0);
  platform::SendMessage(TopWindow(), platform::msg::kCommand, 3600 | 2u << 16, 0);
  platform::SendMessage(TopWindow(), platform::msg::kCommand, 3005, 0);
  EXPECT_EQ(g_heard, (std::vector<Heard>{{Cmd(16, 2), 9, none, ""}}));
}

// The window's own focus: 95 the first time its handler hears of it, 91
// after; it becomes the current screen window.
TEST_F(ControlsTest, WindowFocusFirstTimeAndAfter) {
  const WindowHandle first = Open();
  const uint16_t first_index = index_;
  g_quiet = false;
  g_heard.clear();
  ShowScreenWindow(first_index);
  ShowScreenWindow(first_index);
  ASSERT_FALSE(g_heard.empty());
  // 95 before the field's 91; the second time nothing.
  EXPECT_EQ(g_heard.front().command, 95);
  EXPECT_EQ(g_heard.size(), 2u);
  const WindowHandle second = Open();
  EXPECT_EQ(CurrentWindowIndex(), index_);
  g_heard.clear();
  platform::ActivateWindow(first);
  EXPECT_EQ(CurrentWindowIndex(), first_index);
  ASSERT_FALSE(g_heard.empty());
  EXPECT_EQ(g_heard.front().command, 91);
  platform::DestroyWindow(second);
}

// Headless, from a script: a scanner's sequence (character 29, digits,
// Enter) is typed into the field, arrives as command 24 with its text on
// group 30, and its Enter is no next-field command; keys work as before
// after it.
TEST_F(ControlsTest, ScannerSequenceFromAScript) {
  std::FILE* script = std::tmpfile();
  std::fputs("focus 2001\nchar 29\ntype 84123\nkey Enter\nkey Tab\n", script);
  std::rewind(script);
  platform::StartHeadlessWith(script, true);
  const WindowHandle window = Open();
  g_quiet = true;
  g_heard.clear();
  // The script's end closes the window: keep its field's text before.
  SetActionHandler(
      index_,
      [](ScreenWindow& w, uint16_t command) -> Code {
        if ((command & 0xFF) == command::kWindowClose) {
          const platform::WindowId field = platform::Control(w.window, 2001);
          g_heard.push_back(Heard{command, 0, 0, platform::WindowText(field)});
          CloseScreenWindow(w.window);
          return 4;
        }
        return Recorder(w, command);
      },
      nullptr, 0);
  RunMessageLoop(window);
  // The field holds the text, and the focus never left it once entered.
  EXPECT_EQ(g_heard, (std::vector<Heard>{
                         {24, 4, 2001, "84123"}, {1, 9, 2001, "84123"}, {28, 0, 0, "84123"}}));
}

// The bar: equal widths, centred, the allowed ones only; the companions on
// the bottom row; the OK button once; buttons disabled by position.
TEST_F(ControlsTest, ActionButtonBarStatusLineAndOkButton) {
  const auto rect = [](WindowHandle w, int32_t id) {
    const platform::Rect r = platform::WindowRect(platform::Control(w, id));
    return std::vector<int32_t>{r.x, r.y, r.width, r.height};
  };
  using Rect = std::vector<int32_t>;
  const WindowHandle all = Open();
  ASSERT_EQ(AddActionButtons(all, T("NEW,TOP,NEXT,BOT"), T("New,Top,\"Next, >\",Bottom"),
                             16 | 32 | 64, T("")),
            0);
  EXPECT_EQ(rect(all, 3001), (Rect{0, 2, 90, 26}));
  EXPECT_EQ(rect(all, 3005), (Rect{180, 2, 90, 26}));  // NEXT is NXT
  EXPECT_EQ(rect(all, 3006), (Rect{270, 2, 90, 26}));
  EXPECT_EQ(rect(all, 3101), (Rect{0, 286, 60, 26}));  // the last of 12 rows
  EXPECT_EQ(rect(all, 1480), (Rect{60, 286, 63, 26}));
  EXPECT_EQ(rect(all, 1481), (Rect{123, 286, 237, 26}));
  ASSERT_EQ(AddOkButton(all), 0);
  ASSERT_EQ(AddOkButton(all), 0);
  EXPECT_EQ(rect(all, 3100), (Rect{234, 273, 108, 26}));
  SetButtonEnabled(2, false);
  ASSERT_EQ(SetControlText(kStatusLineId, T("Ready")), 0);
  const std::string dump = platform::DumpWindow(all);
  const std::string buttons = dump.substr(dump.find("button"));
  EXPECT_EQ(buttons,
            "button 3001 \"New\" enabled\nbutton 3002 \"Top\" disabled\n"
            "button 3005 \"Next, >\" enabled\nbutton 3006 \"Bottom\" enabled\n"
            "button 3101 \"\" enabled\nbutton 3100 \"Ok\" enabled\n"
            "status 1480 \"\"\nstatus 1481 \"Ready\"\nend\n");

  // Positions 2 and 3 alone, centred; an unknown word makes no button.
  const WindowHandle some = Open();
  ASSERT_EQ(AddActionButtons(some, T("NEW,TOP,PRV,XYZ"), T("a,b,c,d"), 0, T("2,3,4")), 0);
  EXPECT_EQ(rect(some, 3002), (Rect{90, 2, 90, 26}));
  EXPECT_EQ(rect(some, 3003), (Rect{180, 2, 90, 26}));
  EXPECT_EQ(platform::Children(some).size(), 4u + 2u);  // four fields and labels, two buttons
  EXPECT_EQ(platform::Control(some, kStatusLineId), 0u);
}

// The attribute table keeps an identifier's attribute in its own or a free
// pair; a panel's buttons with an attribute it holds are owner-drawn.
TEST_F(ControlsTest, ButtonAttributesAndPanels) {
  const WindowHandle window = Open();
  ScreenDef& screen = *ScreenAt(ScreenWindowAt(index_)->screen);
  ASSERT_EQ(screen.attribute_ids.size(), 2u);
  EXPECT_EQ(ButtonAttribute(screen, 1700, 5), 5);
  EXPECT_EQ(ButtonAttribute(screen, 1701, 7), 7);
  EXPECT_EQ(ButtonAttribute(screen, 1702, 9), -1);  // no free pair
  EXPECT_EQ(ButtonAttribute(screen, 1700, 6), 6);   // its own pair
  EXPECT_EQ(ButtonAttribute(screen, 1700, -1), 6);
  EXPECT_EQ(ButtonAttribute(screen, 1702, -1), 0);
  screen.attribute_ids.assign(2, 0);

  ASSERT_EQ(AddButtonPanel(window, T("/#3,One,Two/#4,Three"), 1700, 0), 3);
  const auto kind = [&](int32_t id) {
    return platform::Style(platform::Control(window, id)) & platform::style::kButtonKindMask;
  };
  EXPECT_EQ(kind(1700), platform::style::kButtonOwnerDraw);
  EXPECT_EQ(kind(1701), platform::style::kButtonOwnerDraw);
  EXPECT_EQ(kind(1702), platform::style::kButtonPush);  // the table is full
  EXPECT_EQ(platform::WindowText(platform::Control(window, 1701)), "Two");
  EXPECT_EQ(ButtonAttribute(screen, 1701, -1), 4);
  // An empty panel spread over rows or columns makes nothing.
  for (int flags : {1, 2, 3, 255})
    EXPECT_EQ(AddButtonPanel(window, T(""), 1800, static_cast<uint16_t>(flags)), 0);
  // A menu window has no table: plain push buttons.
  const WindowHandle menu = Open(kMenuWindowKind);
  ASSERT_EQ(AddButtonPanel(menu, T("A/#3"), 1500, 0), 1);
  EXPECT_EQ(platform::Style(platform::Control(menu, 1500)) & platform::style::kButtonKindMask,
            platform::style::kButtonPush);
}

// Kinds, placement under the focused control, and a window larger than the
// screen cut to it with scroll bars that PgDn and the focus move.
TEST_F(ControlsTest, KindsPlacementAndScrolling) {
  EXPECT_EQ(CreateScreenWindow(12, 0, T("")).code, err::BadInputData);
  const WindowHandle first = Open();
  EXPECT_EQ(platform::ClassName(first), "MantDlg");
  const platform::WindowId field = platform::Control(first, 2001);
  platform::SetFocus(field);
  const platform::Point at = platform::CursorPosition();
  CurrentGeometry() = ScreenGeometry{10, 2, 0, 0, 0, 0};
  const ScreenWindowResult under = CreateScreenWindow(9, 64, T(""));
  ASSERT_EQ(under.code, 0);
  const platform::Rect placed = platform::WindowRect(ScreenWindowAt(under.index)->window);
  EXPECT_EQ(placed.x, at.x);
  EXPECT_EQ(placed.y, at.y + 26);
  EXPECT_EQ(platform::ClassName(ScreenWindowAt(under.index)->window), "CV0001");
  const platform::WindowId active = platform::ActiveWindow();
  const ScreenWindowResult quiet = CreateScreenWindow(11, 0, T(""));
  ASSERT_EQ(quiet.code, 0);
  EXPECT_TRUE(platform::IsVisible(ScreenWindowAt(quiet.index)->window));
  EXPECT_EQ(platform::ActiveWindow(), active);  // shown, not activated

  SetScreenArea(240, 294);
  File("T.PAN", FieldLine(2, 2, 4, 'A') + FieldLine(10, 2, 4, 'A'));
  const WindowHandle big = Open(kMaintenanceWindowKind, 10, "T");
  // 369 x 338 with the frame: too tall (294, and 24 wider), then too wide.
  EXPECT_EQ(platform::WindowRect(big).width, 240);
  EXPECT_EQ(platform::WindowRect(big).height, 294);
  const platform::ScrollBar across = platform::ScrollBarOf(big, platform::scroll::kHorizontal);
  const platform::ScrollBar down = platform::ScrollBarOf(big, platform::scroll::kVertical);
  EXPECT_TRUE(across.shown && down.shown);
  EXPECT_EQ(across.max, 360 - 231);
  EXPECT_EQ(down.max, 312 - 268);
  const platform::WindowId last = platform::Control(big, 2001);
  const int32_t y = platform::WindowRect(last).y;
  platform::SendMessage(big, platform::msg::kKeyDown, k::kPgDn, 0);
  EXPECT_EQ(platform::WindowRect(last).y, y - 26);
  platform::SendMessage(big, platform::msg::kKeyDown, k::kPgUp, 0);
  EXPECT_EQ(platform::WindowRect(last).y, y);
  // The field at the bottom comes into view when it gets the focus.
  platform::SetFocus(last);
  EXPECT_EQ(platform::ScrollBarOf(big, platform::scroll::kVertical).position, y + 26 - 268);
}

}  // namespace
}  // namespace rt
