// CALL and LOCALVARS over the argument stack, runProcedure's entries and
// restore, and EXEC$ through the runner of callback slot 1.
#include <gtest/gtest.h>

#include <string>

#include "foundation/env_slots.h"
#include "tests/procs/procs_fixture.h"

namespace rt {
namespace {

using CallsTest = ProcsTest;

// F gives its three values back as S (a variable made before the call, so
// that restore keeps it).
const std::string kCallee = "DEF_FN F\r\nLOCALVARS P,Q,R\r\nS=P*100+Q*10+R\r\nRETURN\r\n";

TEST_F(CallsTest, LocalvarsTakeTheValuesInOrder) {
  const struct {
    const char* call;
    Code code;
    const char* s;
  } cases[] = {
      {"CALL F A,B,C", 0, "123"},
      {"CALL F A+1,B*2", 0, "24"},  // P gets nothing: the first names go empty
      {"CALL F,,0 C,B,A", 0, "321"},
      {"CALL F 1,2,3,4", 147, "234"},  // a value left over, after F has run
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run("A=1\r\nB=2\r\nC=3\r\nS=0\r\n" + std::string(c.call) + "\r\nEND\r\n" + kCallee),
              c.code)
        << c.call;
    if (c.code != 0) {
      EXPECT_EQ(ErrorTextNow().substr(0, 9), "LOCALVARS");
    }
    EXPECT_EQ(Value("S"), c.s) << c.call;
    ClearErrors();
  }
}

TEST_F(CallsTest, RestoreDropsTheVariablesACallMade) {
  const std::string callee = "DEF_FN G\r\nNEW_VAR=7\r\nRETURN\r\n";
  ASSERT_EQ(Run("CALL G\r\nX=NEW_VAR\r\nEND\r\n" + callee), 0) << ErrorTextNow();
  EXPECT_EQ(Value("X"), "0");
  ASSERT_EQ(Run("CALL G,,0\r\nX=NEW_VAR\r\nEND\r\n" + callee), 0) << ErrorTextNow();
  EXPECT_EQ(Value("X"), "7");
}

// A CALL that fails leaves the argument stack as it found it, and a later
// LOCALVARS never takes values below its own CALL.
TEST_F(CallsTest, AFailedCallLeavesNoValuesBehind) {
  const std::string callees = "DEF_FN G\r\nX$=1\r\nLOCALVARS U,V\r\nRETURN\r\n" + kCallee;
  EXPECT_EQ(Run("S=0\r\nCALL G 8,9\r\nEND\r\n" + callees), err::TypeMismatch);
  EXPECT_EQ(EnvCount(kGroupProcedureArguments), 0);
  ClearErrors();
  ASSERT_EQ(EnvPush(kGroupProcedureArguments, T("5")), 0);
  EXPECT_EQ(Run("S=0\r\nCALL F,,0 7\r\nEND\r\n" + callees), 0) << ErrorTextNow();
  EXPECT_EQ(Value("S"), "7");
  EXPECT_EQ(EnvCount(kGroupProcedureArguments), 1);
  EnvTruncate(kGroupProcedureArguments, 0);
}

TEST_F(CallsTest, CallsReachOtherFilesAndNameTheirEntries) {
  File("LIB.PRC", "; a library\r\nDEF_FN Twice\r\nLOCALVARS N#\r\nR#=N#*2\r\nRETURN\r\n");
  EXPECT_EQ(Run("R#=0\r\nCALL Twice,LIB.PRC 4.25\r\nEND\r\n"), 0) << ErrorTextNow();
  EXPECT_EQ(Value("R#"), "8.5");
  EXPECT_EQ(Run("W$='Twice'\r\nF$='LIB.PRC'\r\nCALL W$,F$ 1\r\nEND\r\n"), 0) << ErrorTextNow();
  EXPECT_EQ(Value("R#"), "2");
  EXPECT_EQ(Run("CALL Thrice,LIB.PRC 1\r\n"), err::SyntaxError);
  EXPECT_NE(ErrorTextNow().find("Thrice"), std::string::npos) << ErrorTextNow();
  ClearErrors();
  EXPECT_EQ(Run("CALL ,NOPE.PRC\r\n"), err::FileNotFound);
  ClearErrors();
  EXPECT_EQ(runProcedure(T(""), T(""), 0), err::SyntaxError);
  EXPECT_EQ(Run("LOCALVARS T(\r\n"), err::TypeMismatch);
  ClearErrors();
}

TEST_F(CallsTest, ExecRunsProceduresAndYieldsWhatEndLeaves) {
  InstallProcedureRunner();
  File("R.PRC",
       "R$='done'\r\nEND\r\nDEF_FN Sum\r\nLOCALVARS A#,B#\r\nA#+B#\r\nEND\r\n"
       "DEF_FN Bad\r\nX$=1\r\nDEF_FN NoEnd\r\nX=1\r\n");
  const struct {
    const char* arguments;
    const char* procedure;
    const char* result;
  } cases[] = {
      {"", ",R.PRC", "\"done\""},          {"1.5,2", "Sum,R.PRC", "\"3.5\""},
      {"", "NoEnd,R.PRC", "\"\""},         {"", "Bad,R.PRC", "error 128"},
      {"", "R.PRC", "error 147"},  // the first item is the entry
      {"1,2,3", "Sum,R.PRC", "error 147"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Exec(c.arguments, c.procedure), c.result) << c.procedure;
    EXPECT_EQ(EnvCount(kGroupProcedureResults), 0);
  }
}

}  // namespace
}  // namespace rt
