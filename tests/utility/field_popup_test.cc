// The field pop-up menu: the help page and the field's lookup windows in a
// menu answered by the script's "choose", a single choice taken without a
// menu, and the calculators and field dialogs storing into the field.
#include "utility/field_popup.h"

#include <string>
#include <vector>

#include "foundation/messages.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "screens/inline_dialog.h"
#include "tests/utility/screen_utility_fixture.h"

namespace rt {
namespace {

std::vector<std::string> g_ran;  // help pages shown and lookup entries run, in order
Code g_page_answer = 0;

class FieldPopupTest : public ScreenUtilityTest {
 protected:
  void SetUp() override {
    ScreenUtilityTest::SetUp();
    g_ran.clear();
    g_page_answer = 0;
    InstallDialogHelpPage([](TextSlice reference) {
      g_ran.push_back("help " + Str(reference));
      return g_page_answer;
    });
    InstallLookupWindowRunner([](TextSlice entry) -> Code {
      g_ran.push_back("run " + Str(entry));
      return 0;
    });
    SetMessageBoxOwner([](TextSlice caption, TextSlice text, int, bool) {
      g_ran.push_back("box " + Str(caption) + ": " + Str(text));
      return BoxButton::Ok;
    });
  }
  void TearDown() override {
    InstallDialogHelpPage(nullptr);
    InstallLookupWindowRunner(nullptr);
    SetMessageBoxOwner(nullptr);
    ScreenUtilityTest::TearDown();
  }
  // Field n of screen S with the block current; F1 there, answered by the
  // script; gives the command's answer.
  Code PopUp(const std::string& block, int n, const char* script) {
    EXPECT_EQ(OpenUtilityScreen(block), 0);
    platform::SetFocus(platform::Control(TopWindow(), 1999 + n));
    Script(script);
    return RunWindowCommand(TopWindow(), command::kHelp);
  }
};

// What F1 offers and runs, by HELP$, the field's entries and the answer.
TEST_F(FieldPopupTest, HelpAndLookupWindowsByChoice) {
  struct Case {
    std::string block;
    int field;
    const char* script;
    Code answer;
    std::vector<std::string> ran;
  };
  const std::string menu =
      "HELP$=SALES:WINDOWS$=',,,,,,\"MantMain ARTICLES,1,25,7,2,,,,Articles;CLIENTS\"'";
  const Case cases[] = {
      // No entries: straight to the help page, no menu.
      {"HELP$=SALES", 7, "", 0, {"help SALES,7"}},
      {"HELP$='SALES,1'", 7, "", 0, {"help SALES,107"}},
      // A page that cannot be shown is named in a box.
      {"HELP$=NOPAGE",
       2,
       "",
       0,
       {"help NOPAGE,2", "box Help Pages: Help Page not defined\r\nNOPAGE,2"}},
      // Help and two entries: the menu; captions are the ninth items, else
      // "Untitled Window #n"; a lookup window's 0 is answered 32.
      {menu, 7, "choose \"Articles\"\n", 32, {"run MantMain ARTICLES,1,25,7,2,,,,Articles"}},
      {menu, 7, "choose \"Untitled Window #2\"\n", 32, {"run CLIENTS"}},
      {menu, 7, "choose 1700\n", 0, {"help SALES,7"}},
      // A cancelled menu does nothing.
      {menu, 7, "key Esc\n", 0, {}},
      // A single entry without help is taken without a menu.
      {"WINDOWS$=',CLIENTS'", 2, "", 32, {"run CLIENTS"}},
      {"", 2, "", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    g_ran.clear();
    g_page_answer = c.block.find("NOPAGE") != std::string::npos ? err::FileNotFound : 0;
    EXPECT_EQ(PopUp(c.block, c.field, c.script), c.answer);
    EXPECT_EQ(g_ran, c.ran);
    EXPECT_EQ(SysIntGet(sysvar::CurEdFld), c.field);
    CloseScreenWindow(TopWindow());
  }
}

// A calculator's total goes into the field when its dialog is confirmed; a
// cancelled dialog changes nothing.
TEST_F(FieldPopupTest, CalculatorsStoreTheirTotalIntoTheField) {
  struct Case {
    const char* entry;
    const char* script;
    const char* field;  // field 3 after it, trimmed
  };
  const Case cases[] = {
      {"Add_Applet", "type 4\nkey Tab\n", "4"},
      {"Add_Applet", "type 4\nkey Esc\n", "1"},
      {"Calculator,,,,,,,,Adder", "type 12.5\nkey Esc\n", "1"},
      {"Calculator,,,,,,,,Adder", "type 12.5\nkey Tab\nkey Tab\n", "12.5"},
      {"Calculator", "type 12.5\nkey Tab\nkey Shift+Tab\ntype 5\nkey Tab\nkey Tab\n", "17.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_EQ(OpenUtilityScreen(std::string("WINDOWS$=',,") + c.entry + "'"), 0);
    ASSERT_EQ(StoreFieldValue(valueflag::kTyped, 3, T("1")), 0);
    platform::SetFocus(platform::Control(TopWindow(), 2002));
    Script(c.script);
    EXPECT_EQ(RunWindowCommand(TopWindow(), command::kHelp), 0) << ErrorTextNow();
    const std::string field = Value(3);
    EXPECT_EQ(field.substr(field.find_first_not_of(' ')), c.field);
    CloseScreenWindow(TopWindow());
  }
}

}  // namespace
}  // namespace rt
