#include <cstdio>
#include <string>

#include "expr/evaluate.h"
#include "foundation/env_slots.h"
#include "foundation/messages.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "platform/windows.h"
#include "screens/dialog_window.h"
#include "tests/screens/screen_fixture.h"

namespace rt {
namespace {

class InlineDialogTest : public ScreenTest {
 protected:
  // The operator's input for the dialogs of the test, in order.
  static void Script(const char* text) {
    std::FILE* script = std::tmpfile();
    std::fputs(text, script);
    std::rewind(script);
    platform::StartHeadlessWith(script, true);
  }
  static DialogResult Run(const char* fields) { return RunDialog(T("Ask"), T(fields), 0); }
  static std::string Slot(uint16_t i) { return Str(EnvGet(dialogslot::kGroup, i)); }
  static std::string Eval(const char* expression) {
    AreaMark mark;
    return Str(evaluateText(T(expression)));
  }
};

// Targets followed by an operator make condition terms, text values quoted;
// an empty field adds '' to the values but no term; a plain variable target
// receives its value, and so does item 5's variable.
TEST_F(InlineDialogTest, ConfirmedValuesGiveTheValuesListAndCondition) {
  struct Case {
    const char* fields;
    const char* input;
    const char* values;
    const char* condition;
  };
  const Case cases[] = {
      {"'Name:':'A10':C$==", "type ACME\npress \"Ok\"\n", "'ACME'", "C$=='ACME'"},
      {"'A:':'A5':A$==,'B:':'A5':B$>=", "type xy\npress \"Ok\"\n", "'xy',''", "A$=='xy'"},
      {"'A:':'A5':A$==,'B:':'N4':N#>=", "type o'k\nkey Tab\ntype 12\nkey Enter\n", "\"o'k\",'  12'",
       "A$==\"o'k\"&&N#>=12"},
      {"'Host:':'A8':H$", "type srv\nkey Enter\n", "'srv'", ""},
      {"'Port:':'N5':P#>=::PORT#", "type 80\nkey Enter\n", "'   80'", "P#>=80"},
  };
  for (const Case& c : cases) {
    Script(c.input);
    const DialogResult r = Run(c.fields);
    EXPECT_EQ(r.status, 0) << c.fields << ErrorTextNow();
    EXPECT_EQ(r.values, c.values) << c.fields;
    EXPECT_EQ(r.condition, c.condition) << c.fields;
    EXPECT_EQ(Slot(dialogslot::kValues), c.values);
    EXPECT_EQ(Slot(dialogslot::kCondition), c.condition);
    EXPECT_EQ(ScreenWindowCount(), 0u);
  }
  EXPECT_EQ(Eval("H$"), "srv");
  EXPECT_EQ(Eval("PORT#"), "80");
}

// What the operator types for a numeric target stays a value: a text that
// is no number is refused with 163 and the dialog stays open to correct it.
TEST_F(InlineDialogTest, ANumericTargetTakesNumbersOnly) {
  Script("type 0||1\npress \"Ok\"\n");
  const DialogResult r = Run("'Qty:':'A20':Q#>=");
  EXPECT_EQ(TakeShownError(), err::BadInputData);
  EXPECT_EQ(r.status, err::UserCanceled);  // the script ends without a number
  EXPECT_EQ(Slot(dialogslot::kCondition), "");
}

// The last confirmed values come back as defaults of the same dialog; a
// different dialog forgets them; cancelling leaves them as they were.
TEST_F(InlineDialogTest, RemembersTheLastConfirmedValues) {
  Script("type ACME\npress \"Ok\"\npress \"Ok\"\ntype other\nkey Esc\n");
  const char* search = "'Name:':'A10':C$==";
  ASSERT_EQ(Run(search).status, 0);
  const DialogResult again = Run(search);
  EXPECT_EQ(again.values, "'ACME'");
  EXPECT_EQ(again.condition, "C$=='ACME'");
  const DialogResult cancelled = Run(search);
  EXPECT_EQ(cancelled.status, err::UserCanceled);
  EXPECT_EQ(cancelled.key_class, 3);
  EXPECT_EQ(Slot(dialogslot::kValues), "'ACME'");
  EXPECT_EQ(Slot(dialogslot::kCondition), "");

  Script("press \"Ok\"\n");
  const DialogResult other = Run("'Code:':'A10':K$==");
  EXPECT_EQ(other.values, "''");
  EXPECT_EQ(Slot(dialogslot::kFieldList), "'Code:':'A10':K$==");
}

// The dialog's block: ON_CONFIRM$ giving "SCRBACK=NAME" puts the values
// area into NAME; ON_CANCEL$ runs on Esc.
TEST_F(InlineDialogTest, ConfirmAndCancelStatementsRun) {
  Script("type abc\nkey Enter\nkey Enter\nkey Esc\n");
  const char* fields =
      "'A:':'A3':X$,'B:':'A2':Y$ /ON_CONFIRM$=\"'SCRBACK=V$'\":ON_CANCEL$=\"GONE#=7\"";
  ASSERT_EQ(Run(fields).status, 0) << ErrorTextNow();
  EXPECT_EQ(Eval("V$"), "abc  ");
  EXPECT_EQ(Eval("GONE#"), "");
  EXPECT_EQ(Run(fields).status, err::UserCanceled);
  EXPECT_EQ(Eval("GONE#"), "7");
}

std::string g_help;

// F1: the application's handler in slot 22 when there is one, else the page
// named by HELP$ with the field's number.
TEST_F(InlineDialogTest, HelpGoesToTheHandlerOrThePage) {
  InstallDialogHelpPage([](TextSlice reference) -> Code {
    g_help = "page " + Str(reference);
    return 0;
  });
  Script("key F1\nkey Esc\nkey F1\nkey Esc\n");
  g_help.clear();
  Run("'A:':'A3' /HELP$=GUIDE");
  EXPECT_EQ(g_help, "page GUIDE,1");
  CallbackSetAs<Code(WindowHandle)>(
      [](WindowHandle window) -> Code {
        g_help = "handler " + platform::WindowText(window);
        return 0;
      },
      kDialogHelpSlot);
  Run("'A:':'A3' /HELP$=GUIDE");
  EXPECT_EQ(g_help, "handler Ask");
  CallbackSet(nullptr, kDialogHelpSlot);
  InstallDialogHelpPage(nullptr);
}

// An empty target is 163; a target that is no operand gives its scan error.
TEST_F(InlineDialogTest, BadTargetsAreErrors) {
  Script("press \"Ok\"\n");
  CurrentGeometry() = ScreenGeometry{30, 4, 0, 1, 2, 0};
  ASSERT_EQ(CreateScreenWindow(3, 0, T("t")).code, 0);
  ASSERT_EQ(buildDialog(T("'':'A3'"), 0), 0) << ErrorTextNow();
  EXPECT_EQ(confirmDialog(T(":'A3'"), 0).status, err::BadInputData);
  EXPECT_EQ(confirmDialog(T("'X':'A3':A$)"), 0).status, 129);
  EXPECT_EQ(confirmDialog(T("'X':'A3':A$"), 7).status, err::UserCanceled);
  CloseScreenWindow(TopWindow());
}

// Check boxes for the bits of a system variable: set from the boxes when
// confirmed, untouched when cancelled; more than 16 captions are refused.
TEST_F(InlineDialogTest, EditFlagBitsSetsAndClearsBits) {
  SysIntSetBits(sysvar::AuxStat, 16, true);  // logical fields as check boxes
  Script(
      "dump\nfocus \"B:\"\nkey Space\nfocus \"A:\"\nkey Space\npress \"Ok\"\n"
      "focus \"C:\"\nkey Space\nkey Esc\n");
  SysIntSet(sysvar::User01, 5);
  ASSERT_EQ(editFlagBits(T("Bits"), T("A,B,C"), sysvar::User01), 0) << ErrorTextNow();
  EXPECT_EQ(SysIntGet(sysvar::User01), 6);
  EXPECT_EQ(editFlagBits(T("Bits"), T("A,B,C"), sysvar::User01), err::UserCanceled);
  EXPECT_EQ(SysIntGet(sysvar::User01), 6);

  std::string seventeen = "A";
  for (int i = 1; i < 17; i++) seventeen += ",A";
  EXPECT_EQ(editFlagBits(T("Bits"), Bytes(seventeen), sysvar::User01), err::BadInputData);
  EXPECT_EQ(editFlagBits(T("Bits"), T(""), sysvar::User01), 0);
  EXPECT_EQ(SysIntGet(sysvar::User01), 6);
  SysIntSetBits(sysvar::AuxStat, 16, false);
}

}  // namespace
}  // namespace rt
