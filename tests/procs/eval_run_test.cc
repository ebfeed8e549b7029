// corvane-eval --check and --run end to end: compile errors with their file
// lines, a traced run whose log follows the path of control, and EXEC$
// reaching procedures before any has been compiled.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/run_program.h"

namespace rt {
namespace {

using testsupport::ReadFile;
using testsupport::RunProgram;
using testsupport::RunResult;
using testsupport::TempFolder;
using testsupport::WriteFile;

TEST(EvalProcedures, CheckPrintsEachFailureWithItsLine) {
  TempFolder folder;
  WriteFile(folder / "GOOD.PRC", "X=1\r\nIF X\r\nENDIF\r\n");
  WriteFile(folder / "BAD.PRC", "; first\r\nX=1\r\n\r\nGOTO There\r\n");
  WriteFile(folder / "OPEN.PRC", "LOOP\r\n");
  RunResult r = RunProgram(CORVANE_EVAL_BIN, folder.path(),
                           {"--check", "GOOD.PRC", "BAD.PRC", "OPEN.PRC", "NONE.PRC"});
  // Any file that fails makes the exit code 1. GOOD.PRC compiles, so it adds no line to the
  // output.
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out,
            "BAD.PRC:4: error 147: Error SINTAXERROR(EXEC_COMPILER):  Label 'There' in line 2 "
            "(+ remmarks) not found\n"
            "OPEN.PRC:1: error 147: Error SINTAXERROR(EXEC_COMPILER):  Final of Conditional or "
            "loop without  Begin (Loop, Endif...) in line 1 (+ remmarks)\n"
            "NONE.PRC:0: error 164: Error File Not Found(EXEC_COMPILER): NONE.PRC\n");
  r = RunProgram(CORVANE_EVAL_BIN, folder.path(), {"--check", "GOOD.PRC"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "");
  // --check or --run with nothing after it gives exit code 2, which is apart from the 1 of a
  // failing file.
  EXPECT_EQ(RunProgram(CORVANE_EVAL_BIN, folder.path(), {"--check"}).exit_code, 2);
  EXPECT_EQ(RunProgram(CORVANE_EVAL_BIN, folder.path(), {"--run"}).exit_code, 2);
}

TEST(EvalProcedures, ATracedRunLogsThePathOfControl) {
  TempFolder folder;
  std::filesystem::copy(FIXTURES_DIR "/procs/TRACE.PRC", folder / "TRACE.PRC");
  // The empty name before the comma runs TRACE.PRC from its first statement. This is the same form
  // the fixture's Run uses with an empty name.
  const RunResult r = RunProgram(CORVANE_EVAL_BIN, folder.path(), {"--run", ",TRACE.PRC"});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "\"N is 4\"\n");
  // PrcLog.txt is written into the folder the program runs in. It is compared byte for byte with
  // the expected log.
  EXPECT_EQ(ReadFile(folder / "PrcLog.txt"), ReadFile(FIXTURES_DIR "/procs/TRACE.log"));
}

TEST(EvalProcedures, RunTakesValuesAndExecFindsTheRunnerAtOnce) {
  TempFolder folder;
  WriteFile(folder / "LIB.PRC",
            "DEF_FN Area\r\nLOCALVARS W#,H#\r\nW#*H#\r\nEND\r\nDEF_FN Fail\r\nX$=1\r\n");
  // The values after the procedure become W# and H# through LOCALVARS, so 2.5*4 prints as "10".
  RunResult r = RunProgram(CORVANE_EVAL_BIN, folder.path(), {"--run", "Area,LIB.PRC", "2.5", "4"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "\"10\"\n");
  // Fail assigns a number to X$, which fails with error 128. The output begins with the code and
  // names the failing statement.
  r = RunProgram(CORVANE_EVAL_BIN, folder.path(), {"--run", "Fail,LIB.PRC"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out.rfind("error 128: ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("Line: 4 (+ remmarks):  X$=1"), std::string::npos) << r.out;
  // An expression given without --check or --run is evaluated and its value printed. EXEC$ reaches
  // LIB.PRC here although nothing has been compiled yet, and '3;2' gives W#=3, H#=2, so the value
  // is 6.
  r = RunProgram(CORVANE_EVAL_BIN, folder.path(), {"EXEC$('3;2';'Area,LIB.PRC')"});
  EXPECT_EQ(r.out, "\"6\"\n");
}

}  // namespace
}  // namespace rt
