// The Report action's forms: which arguments reach a parameter block, a
// data-capture window, a refusal or a report request, and the block
// popped on every path.
#include "shell/report_action.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "params/parameter_blocks.h"
#include "shell/actions.h"
#include "tests/expr/console_result.h"
#include "tests/params/definitions_fixture.h"

namespace rt {
namespace {

std::string g_window;  // "definition|flags|slot" of the last opening

Code Window(TextSlice definition, uint16_t flags, uint16_t slot) {
  g_window =
      std::string(View(definition)) + "|" + std::to_string(flags) + "|" + std::to_string(slot);
  return 7;
}

class ReportActionFormsTest : public DefinitionsTest {
 protected:
  void SetUp() override {
    DefinitionsTest::SetUp();
    ASSERT_TRUE(getcwd(saved_, sizeof saved_) != nullptr);
    ASSERT_EQ(chdir(folder_.path().c_str()), 0);
    g_window.clear();
  }
  void TearDown() override {
    InstallActionWindow(nullptr);
    EXPECT_EQ(EnvCount(kParameterStack), 0) << "a block left on the stack";
    EXPECT_EQ(chdir(saved_), 0);
    DefinitionsTest::TearDown();
  }
  static Code Report(const char* arguments, uint16_t flags = 0) {
    return ReportAction(T(arguments), flags);
  }
  char saved_[4096] = {};
};

TEST_F(ReportActionFormsTest, RefusalsAndTheDataCaptureWindow) {
  EXPECT_EQ(Report("SALES,3"), err::SyntaxError);
  EXPECT_EQ(ErrorTextNow(), "SALES,3");
  EXPECT_EQ(Report("A,B,C,D,E"), err::FeatureRemoved);
  EXPECT_EQ(ErrorTextNow(), "ActionWindow");
  InstallActionWindow(&Window);
  EXPECT_EQ(Report("A,B,C,D,E,F"), 7);
  EXPECT_EQ(g_window, "A,B,C,D,E,F|82|5");
  EXPECT_EQ(DispatchAction(T("AcceptRun W,1"), &DefaultDispatcher), 7);
  EXPECT_EQ(g_window, "W,1|82|255");
}

// «FILE.PPN,key»: the block's SET$ runs first and a failure stops there;
// flag 4 only asks the limits, and needs ACBOUND$; otherwise the block's
// report runs (here with no layout named).
TEST_F(ReportActionFormsTest, ParameterBlockForm) {
  File("R.PPN", "01 SET$=X#=5\r\n02 SET$=\"1+\"\r\n03 DOCNAME$=\r\n");
  EXPECT_EQ(Report("R.PPN,9"), err::FileNotFound);
  EXPECT_EQ(ErrorTextNow(), "R.PPN,9");
  EXPECT_EQ(Report("R.PPN,2"), err::SyntaxError);
  EXPECT_EQ(Report("r.ppn,1", kReportLimitsOnly), err::BadInputData);
  EXPECT_EQ(ErrorTextNow(), "ACBOUND$");
  EXPECT_EQ(ConsoleResult("X#"), "5");
  EXPECT_EQ(Report("R.PPN,3"), err::FileNotFound);
  EXPECT_EQ(ErrorTextNow(), "Not defined");
}

// Otherwise a report request, each ":" read as ",": «OUT.TXT:NONE.RPT» is
// the layout NONE.RPT on OUT.TXT, which stays untouched when the layout is
// missing.
TEST_F(ReportActionFormsTest, RequestForm) {
  EXPECT_EQ(Report("OUT.TXT:NONE.RPT"), err::FileNotFound);
  EXPECT_EQ(ErrorTextNow().find("NONE.RPT"), 0u) << ErrorTextNow();
  EXPECT_EQ(access("OUT.TXT", F_OK), -1);
  EXPECT_EQ(DispatchAction(T("Report,NONE.RPT"), &DefaultDispatcher), err::FileNotFound);
}

}  // namespace
}  // namespace rt
