// Actions and menus: parsing and qualifying actions, one menu level loaded
// from a menu file, and menu windows that dispatch their own entries.
#include "shell/menus.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "expr/evaluate.h"
#include "foundation/env_slots.h"
#include "foundation/string_area.h"
#include "params/definition_files.h"
#include "platform/controls.h"
#include "platform/front_end.h"
#include "platform/headless.h"
#include "platform/windows.h"
#include "screens/screen_windows.h"
#include "shell/actions.h"
#include "tests/params/definitions_fixture.h"
#include "windows/window_layer.h"

namespace rt {
namespace {

// What the installed action handler was given.
std::vector<std::string> g_dispatched;

// Installed as the action handler, so a dispatch records "kind:arguments" instead of running the
// action; it always returns 0.
Code Recorder(uint32_t packed, TextSlice arguments) {
  g_dispatched.push_back(std::to_string(ActionKind(packed)) + ":" + std::string(View(arguments)));
  return 0;
}

class MenusTest : public DefinitionsTest {
 protected:
  void SetUp() override {
    DefinitionsTest::SetUp();
    ASSERT_EQ(EnvSet(0, slot::kAppName, T("CV0001")), 0);
    // The window layer is started before the headless front end, and TearDown resets it before
    // dropping that front end.
    StartWindowLayer();
    std::FILE* script = std::tmpfile();
    platform::StartHeadlessWith(script, true);
    InstallActionHandler(&Recorder);
    g_dispatched.clear();
  }
  void TearDown() override {
    WindowLayerReset();
    platform::UseFrontEnd(nullptr);
    InstallActionHandler(nullptr);
    DefinitionsTest::TearDown();
  }

  // The captions of a level and the actions it appended (then removed).
  std::string Load(const std::string& menu_text, std::vector<std::string>* actions) {
    const uint16_t first = EnvCount(kMenuEntries);
    std::string captions;
    {
      AreaMark mark;
      captions = Str(LoadMenu(Bytes(menu_text)));
    }
    for (uint16_t i = first; i < EnvCount(kMenuEntries); i++) {
      actions->push_back(Str(EnvGet(kMenuEntries, i)));
    }
    EnvTruncate(kMenuEntries, first);
    return captions;
  }

  // One "id text" string per child control, in the order Children gives them, which lets button
  // identifiers and captions be checked together.
  static std::vector<std::string> Buttons(WindowHandle window) {
    std::vector<std::string> captions;
    for (platform::WindowId c : platform::Children(window)) {
      captions.push_back(std::to_string(platform::ControlId(c)) + " " + platform::WindowText(c));
    }
    return captions;
  }
};

TEST_F(MenusTest, ActionsParseByTheirKindWord) {
  // X$ is set first so that the bracketed case expands to CLIENTS.
  ASSERT_EQ(execute(T("X$='CLIENTS'")), 0);
  struct Case {
    const char* text;
    uint16_t kind;
    Code error;
    const char* arguments;
  } cases[] = {
      {"Help", 15, 0, ""},
      {"MantMain CLIENTS,1", 5, 0, "CLIENTS,1"},
      {"Report,SALES", 11, 0, "SALES"},
      {"help", 0, err::BadInputData, ""},
      {"MantMain [X$]", 5, 0, "CLIENTS"},  // brackets are expanded first
      {"Menu 'A B',(1)", 1, 0, "'A B',(1)"},
  };
  for (const Case& c : cases) {
    AreaMark mark;
    const ParsedAction parsed = ParseAction(T(c.text));
    EXPECT_EQ(ActionKind(parsed.packed), c.kind) << c.text;
    EXPECT_EQ(ActionError(parsed.packed), c.error) << c.text;
    if (c.error == 0) {
      EXPECT_EQ(Str(parsed.arguments), c.arguments) << c.text;
    }
  }
  AreaMark mark;
  // A text without a kind word gets the word of kind 5, MantMain; "Menu X" already has one and is
  // returned as given.
  EXPECT_EQ(Str(QualifyAction(T("CLIENTS"), 5)), "MantMain CLIENTS");
  EXPECT_EQ(Str(QualifyAction(T("Menu X"), 5)), "Menu X");
}

TEST_F(MenusTest, OneLevelOfAMenuFile) {
  // Tabs give an entry's depth. In "F", Sales has sub-entries and so gets the action "Menu F,(0)",
  // the path to itself, while Exit keeps its own action, Help. In "F,(0)", Invoices (index 1) has
  // children and gets "Menu F,,(0,1)".
  File("F.PMT",
       "Sales\r\n\tOrders,MantMain ORD\r\n\tInvoices\r\n\t\tPrint,Report INV\r\nExit,Help\r\n");
  File("H.PMT",
       "Heading\r\nStock\r\n\tArticles,MantMain ART\r\n\tMoves,MantMain MOV\r\nExit,Help\r\n");
  File("P.PMT", "A\r\n\tA1,Help\r\nB\r\n\tB1,Help\r\n\tB2,Help\r\n");
  struct Case {
    const char* menu_text;
    const char* captions;
    std::vector<std::string> actions;
  } cases[] = {
      {"F", "Sales,Exit", {"Menu F,(0)", "Help"}},
      {"F,(0)", "Orders,Invoices", {"MantMain ORD", "Menu F,,(0,1)"}},
      {"F,,(0,1)", "Print", {"Report INV"}},
      {"F,1,(0)", "Orders,Invoices", {"MantMain ORD", "Menu F,1,,(0,1)"}},
      // A caption-only entry without sub-entries opens an empty menu, not
      // its neighbour's.
      {"H,(0)", "", {}},
      {"H,(1)", "Articles,Moves", {"MantMain ART", "MantMain MOV"}},
      {"P,(0,1)", "", {}},
      {"P,(1,1)", "", {}},
      {"P,(1)", "B1,B2", {"Help", "Help"}},
      {"MISSING", "", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> actions;
    EXPECT_EQ(Load(c.menu_text, &actions), c.captions) << c.menu_text;
    EXPECT_EQ(actions, c.actions) << c.menu_text;
  }
  // Loading menus leaves nothing waiting in kLineQueue.
  EXPECT_EQ(EnvCount(kLineQueue), 0);
}

TEST_F(MenusTest, WindowDispatchesOnlyItsOwnEntries) {
  File("F.PMT", "One,Help\r\nTwo,Report A\r\nThree,MantMain C\r\n");
  // Seven entries filled beforehand take slots 0 to 6, so this window's entries start at slot 7.
  for (int i = 0; i < 7; i++) EnvPush(kMenuEntries, T("Report other"));
  ASSERT_EQ(OpenMenuWindow(T("F")), 0);
  const WindowHandle window = TopWindow();
  EXPECT_EQ(Buttons(window), (std::vector<std::string>{"1500 One", "1501 Two", "1502 Three"}));
  // The first button, identifier 1500, takes the focus.
  EXPECT_EQ(platform::FocusedWindow(), platform::Control(window, 1500));
  // Entry 2 of a window whose first slot is 7 is slot 9.
  platform::ButtonClick(platform::Control(window, 1502));
  // Identifiers outside the window's entries dispatch nothing.
  for (uintptr_t id : {1499, 1503, 1755, 3100}) {
    // Only 1500 to 1502 belong to this window; 1499, 1503 and the others fall outside its three
    // entries.
    platform::SendMessage(window, platform::msg::kCommand, id, 0);
  }
  // The single dispatch comes from button 1502: entry 2, slot 9, "MantMain C", kind 5 with
  // argument C.
  EXPECT_EQ(g_dispatched, std::vector<std::string>{"5:C"});
  // Closing removes only the window's three entries, leaving the seven older ones; a second close
  // fails because the window is gone.
  EXPECT_EQ(CloseScreenWindow(window), 0);
  EXPECT_EQ(EnvCount(kMenuEntries), 7);
  EXPECT_EQ(CloseScreenWindow(window), err::ScreenStructError);
  EnvTruncate(kMenuEntries, 0);
}

TEST_F(MenusTest, MissingMenuFileGivesAWindowWithoutButtons) {
  ASSERT_EQ(OpenMenuWindow(T("NOMENU,1")), 0);
  // A missing menu file still opens a window, with no buttons and an empty title.
  EXPECT_TRUE(Buttons(TopWindow()).empty());
  EXPECT_EQ(platform::WindowText(TopWindow()), "");
}

// Closing menus releases their entries, those of owned sub-menus too; the
// slots of a window that stays open never move.
TEST_F(MenusTest, ClosedMenusReleaseTheirEntries) {
  File("F.PMT", "Sales\r\n\tOrders,Help\r\n\tInvoices,Help\r\nExit,Help\r\n");
  ASSERT_EQ(OpenMenuWindow(T("F")), 0);
  const WindowHandle start = TopWindow();
  const uint16_t count = EnvCount(kMenuEntries);
  // Both counts are taken with the top menu open, and 200 open-and-close cycles must return them
  // to these values.
  const uint16_t total = EnvCount(39);
  for (int i = 0; i < 200; i++) {
    ASSERT_EQ(OpenMenuWindow(T("F,(0)")), 0);
    ASSERT_EQ(CloseScreenWindow(TopWindow()), 0);
  }
  EXPECT_EQ(EnvCount(kMenuEntries), count);
  EXPECT_EQ(EnvCount(39), total);

  ASSERT_EQ(OpenMenuWindow(T("F,(0)")), 0);
  const WindowHandle sub = TopWindow();
  // Closing the top window also closes the sub-menu it owns and releases that sub-menu's entries.
  ASSERT_EQ(CloseScreenWindow(start), 0);  // its owned sub-menu goes with it
  EXPECT_FALSE(platform::IsWindow(sub));
  EXPECT_EQ(EnvCount(kMenuEntries), 0);

  // The window below keeps its entries where they were.
  ASSERT_EQ(OpenMenuWindow(T("F")), 0);
  const WindowHandle again = TopWindow();
  ASSERT_EQ(OpenMenuWindow(T("F,(0)")), 0);
  ASSERT_EQ(CloseScreenWindow(TopWindow()), 0);
  // With its sub-menu closed, again keeps its two entries, Sales and Exit.
  EXPECT_EQ(EnvCount(kMenuEntries), 2);
  g_dispatched.clear();
  // Button 1501 is still Exit, so it dispatches Help, kind 15 with no arguments, which shows the
  // slots did not move.
  platform::ButtonClick(platform::Control(again, 1501));
  EXPECT_EQ(g_dispatched, std::vector<std::string>{"15:"});
}

// Random menu files and menu texts: no crash, no hang, and the arena
// back to its count once the windows are closed.
TEST_F(MenusTest, RandomMenuFilesLeaveTheArenaAsItWas) {
  // A fixed seed makes every failing round repeatable.
  std::mt19937 rng(12);
  const std::string alphabet = "\t\t\t,,,'\"() MenuHelpAB01\r\n";
  const uint16_t total = EnvCount(39);
  for (int round = 0; round < 150; round++) {
    std::string text(rng() % 400, ' ');
    for (char& c : text) {
      // One character in five is an arbitrary byte; the rest come from the menu-like alphabet of
      // tabs, separators, quotes and kind words.
      c = rng() % 5 == 0 ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
    }
    // In one round in ten, a line of kDefinitionLineMax to kDefinitionLineMax+2 characters is
    // added, which may end the opening with StringTooLong.
    if (rng() % 10 == 0) text += std::string(kDefinitionLineMax + rng() % 3, 'L') + "\n";
    File("R.PMT", text);
    std::string menu_text = "R";
    if (rng() % 2 == 0) {
      menu_text += ",(";
      // A path of zero to three indexes, each from 0 to 3, so "R,()" and indexes past the real
      // entries are both tried.
      for (uint32_t depth = rng() % 4; depth > 0; depth--) {
        menu_text += std::to_string(rng() % 4) + (depth > 1 ? "," : "");
      }
      menu_text += ")";
    }
    const Code code = OpenMenuWindow(Bytes(menu_text));
    ASSERT_TRUE(code == 0 || code == err::StringTooLong) << code;
    while (TopWindow() != 0) CloseScreenWindow(TopWindow());
    ASSERT_EQ(EnvCount(39), total) << round;
    ASSERT_EQ(EnvCount(kMenuEntries), 0) << round;
  }
}

}  // namespace
}  // namespace rt
