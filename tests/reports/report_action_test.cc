// The report action over the engine's article file: the limits cycle with a
// scripted dialog, the positioning at the limits, the device choice, the
// procedure library, the auxiliary blocks and what is put back.
#include "reports/report_action.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/open_file_list.h"
#include "foundation/messages.h"
#include "params/definition_files.h"
#include "params/parameter_blocks.h"
#include "procs/procedures.h"
#include "reports/named_report.h"
#include "tests/reports/report_fixture.h"

namespace rt {
namespace {

const std::string F = "\x17", D = "\x19";

std::vector<std::string> g_boxes;
// The scripted dialog: one answer per call (values list for slot (9,7),
// condition, status); past the script it cancels.
struct Answer {
  std::string values, condition;
  std::function<void()> before;
};
Answer Say(const std::string& values, const std::string& condition = "",
           std::function<void()> before = nullptr) {
  return Answer{values, condition, std::move(before)};
}
TextSlice Of(const std::string& s) {
  return MakeText(s.data(), static_cast<uint32_t>(s.size()));
}
std::vector<Answer> g_answers;
std::vector<std::string> g_asked;  // "caption|fields"

BoxButton Record(TextSlice, TextSlice text, int, bool) {
  g_boxes.push_back(std::string(View(text)));
  return BoxButton::Ok;
}

DialogResult Scripted(TextSlice caption, TextSlice fields) {
  g_asked.push_back(std::string(View(caption)) + "|" + std::string(View(fields)));
  DialogResult r;
  r.status = err::UserCanceled;
  EnvSet(dialogslot::kGroup, dialogslot::kCondition, T(""));
  if (g_asked.size() > g_answers.size()) return r;
  const Answer& a = g_answers[g_asked.size() - 1];
  if (a.before) a.before();
  r.status = 0;
  r.values = a.values;
  r.condition = a.condition;
  EnvSet(dialogslot::kGroup, dialogslot::kValues, Of(a.values));
  EnvSet(dialogslot::kGroup, dialogslot::kCondition, Of(a.condition));
  return r;
}

TextSlice Fixed(TextSlice device) {
  return ConcatText(T("CHOSEN.log/LP:0"), device);
}

class ReportActionTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    Article("A001", "TOOL", 10, 1250);
    Article("A002", "TOOL", 5, 300);
    Article("B001", "HARD", 200, 20);
    Top(kArticles);
    // One detail line per record; the log device appends, so each report
    // run adds its lines.
    Write("R.RPT", "01001\\  \\" + D + "CODE{1}\r\n");
    SetMessageBoxOwner(&Record);
    InstallProcedureRunner();
    g_boxes.clear();
    g_answers.clear();
    g_asked.clear();
  }
  void TearDown() override {
    while (EnvCount(kParameterStack) > 0) PopParameterBlock();
    SetMessageBoxOwner(nullptr);
    ReportTest::TearDown();
  }

  static void Block(const std::string& block) { ASSERT_EQ(EnvPush(kParameterStack, Of(block)), 0); }
  static Code Action(const std::string& device, const std::string& report, uint16_t flags = 0,
                     LimitsDialog dialog = &Scripted, const std::string& files = "") {
    AreaMark mark;
    ReportCall call;
    call.device = Of(device);
    call.report = Of(report);
    call.files = Of(files);
    call.flags = flags;
    call.dialog = dialog;
    call.chooser = &Fixed;
    return reportAction(call);
  }
};

std::string Part(const char* request, uint16_t which) {
  AreaMark mark;
  const TextSlice part = reportSpecPart(T(request), which);
  return part.is_error() ? "<" + std::to_string(part.len) + ">" : std::string(View(part));
}

TEST_F(ReportActionTest, RequestParts) {
  struct Case {
    const char* request;
    const char* device;
    const char* report;
  } cases[] = {
      {"SALES", "", "SALES"},
      {"LPT1,SALES", "LPT1", "SALES"},
      {"'LPT'+'2',SALES", "LPT2", "SALES"},
      {" OUT.TXT/LP:0 , R.RPT;LIB.PRC ,/FILE=ARTICLES", "OUT.TXT/LP:0", "R.RPT;LIB.PRC"},
      {"LPT1,,X", "", "LPT1"},
      {"'A'+,SALES", "<147>", "SALES"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Part(c.request, 1), c.device) << c.request;
    EXPECT_EQ(Part(c.request, 2), c.report) << c.request;
  }
  EXPECT_EQ(Part("LPT1,SALES", 3), "<163>");
  EXPECT_EQ(Part("LPT1,SALES", 0), "<163>");
}

TEST_F(ReportActionTest, DeviceChoice) {
  struct Case {
    const char* prn;  // null: no variable PRN$
    const char* device;
    const char* chosen;
    bool box;
  } cases[] = {
      {nullptr, "", "reports.txt", true},
      {"'LPT2'", "LPT1/LP:10", "LPT1/LP:10", false},
      {"'LPT2'", "/LP:66", "LPT2/LP:66", false},
      {"''", " /LP:66", "reports.txt /LP:66", true},
  };
  for (const Case& c : cases) {
    if (c.prn != nullptr) Eval(std::string("PRN$=") + c.prn);
    g_boxes.clear();
    AreaMark mark;
    EXPECT_EQ(View(chooseReportDevice(T(c.device))), c.chosen) << c.device;
    EXPECT_EQ(g_boxes, c.box ? std::vector<std::string>{"reports.txt"} : std::vector<std::string>{})
        << c.device;
  }
}

// The operator is asked again after each report until he cancels; each
// answer's limits bound the walk along INDEX%, its condition filters, and
// the condition is gone when the action ends.
TEST_F(ReportActionTest, LimitsCycleRunsUntilTheDialogIsCancelled) {
  Eval("F$='ACME'");
  Block("ACBOUND$=\"'From:':'A4','To:':'A4' [F$]\":INDEX%=1");
  g_answers = {Say("'A002',''"), Say("'A001','A002'", "FAMILY{1}=='TOOL'"),
               Say("'','A0'", "QTY{1}>5")};
  EXPECT_EQ(Action("OUT.log/LP:0", "R.RPT"), err::UserCanceled);
  EXPECT_EQ(Read("OUT.log"), "A002\r\nB001\r\nA001\r\nA002\r\nA001\r\n");
  ASSERT_EQ(g_asked.size(), 4u);
  EXPECT_EQ(g_asked[0], "Report Limits Capture|'From:':'A4','To:':'A4' ACME");
  EXPECT_EQ(Str(EnvGet(dialogslot::kGroup, dialogslot::kCondition)), "");
  EXPECT_EQ(g_boxes, std::vector<std::string>{});
}

// A lower limit past the last key: the Out of Data box, no output, and the
// cycle goes on to the next question.
TEST_F(ReportActionTest, NothingWithinTheLimitsIsOutOfData) {
  Block("ACBOUND$='From:':'A4'");
  g_answers = {Say("'Z'")};
  EXPECT_EQ(Action("OUT.log/LP:0", "R.RPT"), err::UserCanceled);
  EXPECT_FALSE(NativeExists("OUT.log"));
  EXPECT_EQ(g_asked.size(), 2u);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_NE(g_boxes[0].find("Out of Data"), std::string::npos) << g_boxes[0];
}

// One report without the operator: no dialog text, kOnce, or no dialog
// function to ask (the cycle could never end otherwise).
TEST_F(ReportActionTest, WithoutADialogToAskTheReportRunsOnce) {
  struct Case {
    const char* block;
    uint16_t flags;
    LimitsDialog dialog;
  } cases[] = {
      {"LIMITS$=\"'A002',''\"", 0, &Scripted},
      {"ACBOUND$='From:':'A4':LIMITS$=\"'A002',''\"", reportcall::kOnce, &Scripted},
      {"ACBOUND$='From:':'A4':LIMITS$=\"'A002',''\"", 0, nullptr},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(At("OUT.log"));
    Block(c.block);
    g_asked.clear();
    EXPECT_EQ(Action("OUT.log/LP:0", "R.RPT", c.flags, c.dialog), 0) << c.block;
    EXPECT_EQ(Read("OUT.log"), "A002\r\nB001\r\n") << c.block;
    EXPECT_TRUE(g_asked.empty()) << c.block;
    PopParameterBlock();
  }
}

// A device string naming no device goes to the chooser; the screen's
// fields are the limits with kFromScreen, and none means no bound.
TEST_F(ReportActionTest, DeviceWithoutANameIsChosen) {
  Block("LIMITS$=\"'B',''\"");
  EXPECT_EQ(Action(" /LP:0", "R.RPT"), 0);
  EXPECT_EQ(Read("CHOSEN.log"), "B001\r\n");
  std::filesystem::remove(At("CHOSEN.log"));
  EXPECT_EQ(Action("", "R.RPT", reportcall::kFromScreen), 0);
  EXPECT_EQ(Read("CHOSEN.log"), "A001\r\nA002\r\nB001\r\n");
}

// The library compiles once for the whole action (a change to its file
// between reports is not seen) and is released at the end.
TEST_F(ReportActionTest, LibraryCompilesOncePerAction) {
  Write("LIB.PRC", "DEF_FN Twice\nLOCALVARS N#\nN#*2\nEND\n");
  Write("L.RPT", "01001###" + F + "EXEC$('21';'Twice')\r\n");
  Block("ACBOUND$='From:':'A4'");
  const auto change = [this] { Write("LIB.PRC", "DEF_FN Twice\nLOCALVARS N#\nN#*3\nEND\n"); };
  g_answers = {Say("''"), Say("''", "", change)};
  EXPECT_EQ(Action("OUT.log/LP:0", "L.RPT;LIB.PRC"), err::UserCanceled);
  EXPECT_EQ(Read("OUT.log"), " 42\r\n 42\r\n");
  EXPECT_EQ(Eval("EXEC$('21';'Twice')").substr(0, 9), "error 147") << "released";
}

// A failing library or file list leaves the open files as they were; a
// layout that cannot be read leaves the device's file as it was.
TEST_F(ReportActionTest, FailuresLeaveTheFilesAlone) {
  Write("KEEP.TXT", "kept");
  EXPECT_EQ(Action("KEEP.TXT", "NOSUCH.RPT;"), err::FileNotFound);
  EXPECT_EQ(Read("KEEP.TXT"), "kept");
  ASSERT_EQ(OpenFileList(T("LINES,ARTICLES")).code, 0);
  const uint16_t states = EnvCount(kOpenFileStates);
  EXPECT_EQ(Action("OUT.log/LP:0", "R.RPT;NONE.PRC", 0, &Scripted, "LINES"), err::FileNotFound);
  EXPECT_EQ(Action("OUT.log/LP:0", "R.RPT", 0, &Scripted, "NOFILE"), err::FileOpening);
  EXPECT_TRUE(fileIsOpen(kArticles));
  EXPECT_TRUE(fileIsOpen(kLines));
  EXPECT_EQ(currentFile(0), kArticles);
  EXPECT_EQ(EnvCount(kOpenFileStates), states);
  EXPECT_FALSE(NativeExists("OUT.log"));
  // A list that opens is put back when the report is done.
  EXPECT_EQ(Action("OUT.log/LP:0", "R.RPT", 0, &Scripted, "ARTICLES"), 0);
  EXPECT_EQ(EnvCount(kOpenFileStates), states);
  EXPECT_TRUE(fileIsOpen(kLines));
  OpenFileList(T("RESTORE"));
}

// AUXLOAD$ items are loaded and pushed as one block while the report runs;
// an item without lines ends the run, naming it, and leaves no lines queued.
TEST_F(ReportActionTest, AuxiliaryBlocks) {
  Write("AUX1.PPN", "01 A=1\r\n01 B=2\r\n02 X=9\r\n");
  Write("AUX2.PPN", "01 C=3\r\n");
  Write("P.RPT", "01001\\         \\" + F + "_$(31)\r\n");
  Block("AUXLOAD$=\"AUX1.PPN;1,AUX2.PPN;1\"");
  const uint16_t depth = EnvCount(kParameterStack);
  EXPECT_EQ(Action("OUT.log/LP:0", "P.RPT"), 0);
  EXPECT_EQ(Read("OUT.log"), "C=3:B=2:A=1\r\n");
  EXPECT_EQ(EnvCount(kParameterStack), depth);
  Block("AUXLOAD$=\"AUX1.PPN;1,AUX2.PPN;2\"");
  EXPECT_EQ(Action("OUT2.log/LP:0", "P.RPT"), err::FileNotFound);
  EXPECT_EQ(ErrorTextNow(), "AUX2.PPN;2");
  EXPECT_EQ(EnvCount(kLineQueue), 0);
  EXPECT_FALSE(NativeExists("OUT2.log"));
}

// The block's DEVICE$ reads each "," as " /"; a cancel is reported as 0.
TEST_F(ReportActionTest, FromBlock) {
  Block("DEVICE$=\"OUT.TXT,LP:0\":DOCNAME$=R.RPT:OPEN$=ARTICLES:LIMITS$=\"'A002','A002'\"");
  EXPECT_EQ(reportFromBlock(0), 0);
  EXPECT_EQ(Read("OUT.TXT"), "A002\r\n");
}

}  // namespace
}  // namespace rt
