/*
 * Tests the accept window, a dialog described by a screen's parameter block and driven here by
 * scripted headless keystrokes. Its confirmed values go to the callback whose number ACCEPT_PRC%
 * names. The fixture registers Heard as callback 9 and resets its counter, so each test can see
 * how often, and with what, the handler was called.
 */
#include "maint/accept_window.h"

#include <cstdio>
#include <string>

#include "expr/evaluate.h"
#include "foundation/callbacks.h"
#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "maint/action_window.h"
#include "params/parameter_blocks.h"
#include "tests/screens/screen_fixture.h"

namespace rt {
namespace {

// These hold the last result and the number of calls Heard has seen; SetUp resets the count.
DialogResult g_heard;
int g_calls = 0;

Code Heard(const DialogResult& result) {
  g_heard = result;
  g_calls++;
  return 0;
}

class AcceptWindowTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    g_calls = 0;
    CallbackSetAs(&Heard, 9);
  }
  static void Script(const char* text) {
    // The script is rewound after writing so that the headless platform reads it from the start.
    std::FILE* script = std::tmpfile();
    std::fputs(text, script);
    std::rewind(script);
    platform::StartHeadlessWith(script, true);
  }
};

TEST_F(AcceptWindowTest, ShortDefinitionsAndMode8AreAcceptWindows) {
  EXPECT_TRUE(IsAcceptDefinition(T("ASK,1")));
  EXPECT_TRUE(IsAcceptDefinition(T("ASK,1,40,9,1,0,8,,,10")));
  // Only a seventh item of exactly 8 marks an accept window; 86 does not.
  EXPECT_FALSE(IsAcceptDefinition(T("CLIENTS,1,40,9,1,0,86")));
}

// The dialog of ACBOUND$, titled WINNAME$; its results go to the handler of
// ACCEPT_PRC%, and the definition's block never stays on the stack.
TEST_F(AcceptWindowTest, ConfirmedValuesGoToTheHandler) {
  // Block 02 has no ACBOUND$, and block 03 names handler 12, which is not registered here. Both
  // fail with BadInputData, and the error text names the variable at fault.
  File("ASK.PPN",
       "01 ACBOUND$=\"'Name:':'A10':N$\":WINNAME$=Who:ACCEPT_PRC%=9\r\n"
       "02 WINNAME$=Nothing\r\n"
       "03 ACBOUND$=\"'Name:':'A10':N$\":ACCEPT_PRC%=12\r\n");
  const uint16_t stacked = EnvCount(kParameterStack);
  Script("type Bob\nkey Enter\nkey Esc\n");
  ASSERT_EQ(AcceptWindow(T("ASK,1"), 0), 0) << ErrorTextNow();
  EXPECT_EQ(g_calls, 1);
  EXPECT_EQ(g_heard.values, "'Bob'");
  // The mark releases the evaluated text when the test ends.
  AreaMark mark;
  EXPECT_EQ(Str(evaluateText(T("N$"))), "Bob");
  EXPECT_EQ(EnvCount(kParameterStack), stacked);
  // Cancelled: no call.
  EXPECT_EQ(AcceptWindow(T("ASK,1"), 0), err::UserCanceled);
  EXPECT_EQ(g_calls, 1);

  const struct {
    const char* definition;
    const char* text;
  } failures[] = {{"ASK,2", "ACBOUND$"}, {"ASK,3", "ACCEPT_PRC%"}};
  for (const auto& f : failures) {
    EXPECT_EQ(AcceptWindow(T(f.definition), 0), err::BadInputData) << f.definition;
    EXPECT_EQ(ErrorTextNow(), f.text);
    EXPECT_EQ(EnvCount(kParameterStack), stacked);
    EXPECT_EQ(ScreenWindowCount(), 0u);
  }
  EXPECT_EQ(g_calls, 1);
}

// An action window whose definition has item 7 = 8 is an ACCEPT window,
// however many items it has.
TEST_F(AcceptWindowTest, ActionWindowOpensMode8DefinitionsAsAcceptWindows) {
  File("ASK.PPN", "01 ACBOUND$=\"'Name:':'A10':N$\":WINNAME$=Who:ACCEPT_PRC%=9\r\n");
  Script("type Ann\nkey Enter\n");
  ASSERT_EQ(ActionWindow(T("ASK,1,40,9,1,0,8,,,10"), 0, 0), 0) << ErrorTextNow();
  EXPECT_EQ(g_calls, 1);
  EXPECT_EQ(g_heard.values, "'Ann'");
}

}  // namespace
}  // namespace rt
