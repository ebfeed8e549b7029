// The interpreter: the core statements, conditions, GOSUB, the line message
// of a failed run, extended statements and their handlers, the trace log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/env_slots.h"
#include "tests/procs/procs_fixture.h"
#include "tests/support/run_program.h"

namespace rt {
namespace {

using InterpreterTest = ProcsTest;

TEST_F(InterpreterTest, StatementsFollowTheirTargets) {
  // Worked values: the first loop adds I# from 1 to 10 but adds 100 in place of 5, giving
  // 55-5+100=150. LOOP_WHILE checks after the body, so N goes 2,4,6,8,10 and stops at 10.
  // LOOP_UNTIL N>7 stops at 9. Two GOSUBs double 1 to 4.
  const struct {
    const char* what;
    std::string text;
    const char* expression;
    const char* value;
  } cases[] = {
      {"a counting loop with IF and ELSE",
       Lines({"I#=0", "T#=0", "DO_WHILE I#<10", "I#=I#+1", "IF I#==5", "T#=T#+100", "ELSE",
              "T#=T#+I#", "ENDIF", "LOOP"}),
       "T#", "150"},
      {"an empty condition is true", Lines({"A=0", "IF", "A=1", "ELSE", "A=2", "ENDIF"}), "A", "1"},
      {"a text condition is false", Lines({"A=0", "IF 'x'", "A=1", "ELSE", "A=2", "ENDIF"}), "A",
       "2"},
      {"IF_FALSE runs on false", Lines({"A=0", "IF_FALSE 1==2", "A=7", "ENDIF"}), "A", "7"},
      {"DO_UNTIL and LOOP", Lines({"N=0", "DO_UNTIL N==4", "N=N+1", "LOOP"}), "N", "4"},
      {"DO and LOOP_WHILE", Lines({"N=0", "DO", "N=N+2", "LOOP_WHILE N<9"}), "N", "10"},
      {"DO and LOOP_UNTIL", Lines({"N=0", "DO", "N=N+3", "LOOP_UNTIL N>7"}), "N", "9"},
      {"GOSUB returns after itself",
       Lines({"N=1", "GOSUB Twice", "GOSUB Twice", "END", ":Twice", "N=N*2", "RETURN"}), "N", "4"},
      {"RETURN with nothing pending ends the run", Lines({"N=1", "RETURN", "N=2"}), "N", "1"},
      {"the run ends after the last statement", Lines({"N=5", "GOTO End", "N=6", ":End"}), "N",
       "5"},
      {"an open IF that is false ends the run", Lines({"Z=Z+1", "IF Z==2", "Z=9"}), "Z", "1"},
      {"brackets are expanded first", Lines({"V$='N'", "[V$]=3"}), "N", "3"},
  };
  for (const auto& c : cases) {
    // The error text is printed only when a case fails, to show why.
    EXPECT_EQ(Run(c.text), 0) << c.what << ": " << ErrorTextNow();
    EXPECT_EQ(Value(c.expression), c.value) << c.what;
    // Errors are cleared so one case's latched error does not carry into the next.
    ClearErrors();
  }
}

TEST_F(InterpreterTest, AFailedRunNamesItsStatement) {
  const struct {
    std::string text;
    Code code;
    const char* ending;
  } cases[] = {
      {Lines({"X=1", "; a remark", "Y$=5"}), 128, "Line: 2 (+ remmarks):\r\n Y$=5"},
      {Lines({"IF 1+"}), 147, "Line: 1 (+ remmarks):\r\n 1+"},
      {Lines({"X=1", ":L", "", "Y=2", "Z=3", "DEVICE 'LPT1', 2*3"}), 148,
       "Line: 4 (+ remmarks):\r\nDEVICE 'LPT1', 2*3"},
      {Lines({"A=1", "accept 'Name:'"}), 148, "Line: 2 (+ remmarks):\r\nACCEPT 'Name:'"},
      // The 65th pending GOSUB.
      {Lines({":L", "N=N+1", "GOSUB L"}), 145, "Line: 2 (+ remmarks):\r\n L"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.text), c.code) << c.text;
    const std::string text = ErrorTextNow();
    // Only the tail of the error text is compared. std::min keeps substr in range when the text is
    // shorter than the expected ending.
    EXPECT_EQ(text.substr(text.size() - std::min(text.size(), std::strlen(c.ending))), c.ending)
        << text;
    // The low 16 bits of the latched error hold the same code the run returned.
    EXPECT_EQ(LatchedError() & 0xFFFF, c.code);
    ClearErrors();
  }
  // N is 65 because the 65th GOSUB is the one that fails, so 64 can be pending.
  EXPECT_EQ(Value("N"), "65");
}

// A nested run of the same procedure keeps its own GOSUB returns: F's GOSUB
// does not take the outer RETURN into F.
TEST_F(InterpreterTest, NestedRunsKeepTheirOwnReturns) {
  // F's RETURN ends F and goes back into S, and S's RETURN comes back to X=X+1. So X is 10 from T
  // plus 1, which is 11.
  EXPECT_EQ(Run(Lines({"X=0", "GOSUB S", "X=X+1", "END", ":S", "CALL F,,0", "RETURN", "DEF_FN F",
                       "GOSUB T", "RETURN", ":T", "X=X+10", "RETURN"})),
            0)
      << ErrorTextNow();
  EXPECT_EQ(Value("X"), "11");
}

TEST_F(InterpreterTest, RecursionStopsAtTheRunLimit) {
  EXPECT_EQ(Run(Lines({"DEF_FN F", "N=N+1", "CALL F,,0"})), err::OutOfMemory);
  // Each CALL nests a new run. N counts the runs that started before the one past
  // kMaxProcedureRuns failed with OutOfMemory.
  EXPECT_EQ(Value("N"), std::to_string(kMaxProcedureRuns));
  ClearErrors();
}

// The cancel query stops a run that would never end.
TEST_F(InterpreterTest, TheCancelQueryEndsARun) {
  // The counter is static so the captureless lambda can reach it. It is reset because a static
  // keeps its value.
  static int steps = 0;
  steps = 0;
  SetCancelQuery([]() -> Code { return ++steps > 100 ? err::UserCanceled : 0; });
  EXPECT_EQ(Run(Lines({":L", "N=N+1", "GOTO L"})), err::UserCanceled);
  // The query is asked before each statement run, and the label is not counted. So 100 statements
  // are 50 rounds of N=N+1 and GOTO, and the 101st query cancels before N=N+1 runs again.
  EXPECT_EQ(Value("N"), "50");
  ClearErrors();
}

// Handlers in slot order; one answering 148 passes the statement on.
std::vector<std::string> g_seen;
// Passing answers FeatureRemoved, so the statement goes on to the handler in the next slot.
Code Passing(uint16_t, uint16_t, const StatementArgument*) {
  g_seen.push_back("passed");
  return err::FeatureRemoved;
}
// Taking records the kind, then for each argument whether it is text (t) or not (n), its integer
// field and its value text. It fails kind 23 with DeviceIOError.
Code Taking(uint16_t kind, uint16_t count, const StatementArgument* args) {
  std::string seen = std::to_string(kind) + ":";
  for (uint16_t i = 0; i < count; i++) {
    seen += (args[i].text ? " t" : " n") + std::to_string(args[i].integer) + "=" +
            std::string(args[i].value.ptr, args[i].value.len);
  }
  g_seen.push_back(seen);
  return kind == 23 ? err::DeviceIOError : 0;
}

TEST_F(InterpreterTest, ExtendedStatementsGoToTheHandlers) {
  g_seen.clear();
  // Slot 16 is refused with DataOutBound.
  ASSERT_EQ(SetStatementHandler(16, &Taking), err::DataOutBound);
  ASSERT_EQ(SetStatementHandler(2, &Passing), 0);
  ASSERT_EQ(SetStatementHandler(5, &Taking), 0);
  EXPECT_EQ(Run(Lines({"ACCEPT 'Name:', 2.5, N+[1+1]", "DEVICE"})), err::DeviceIOError);
  // ACCEPT arrives as kind 19 and DEVICE as kind 23. Each goes first to Passing in slot 2, then to
  // Taking in slot 5. The bracket in N+[1+1] is expanded before the value is handed over, and
  // DEVICE's failure ends the run.
  EXPECT_EQ(g_seen,
            (std::vector<std::string>{"passed", "19: t0=Name: n3=2.5 n2=2", "passed", "23:"}));
  ClearErrors();
}

TEST_F(InterpreterTest, TraceWritesEachStatementRun) {
  const std::string loop = Lines({"N=0", "DO_WHILE N<2", "N=N+1", "LOOP"});
  SysIntSet(sysvar::Trace, 1);
  ASSERT_EQ(Run(loop), 0);
  // A trace of 1 writes no PrcLog.txt.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "PrcLog.txt"));
  SysIntSet(sysvar::Trace, 9);
  ASSERT_EQ(Run(loop + "END\r\n"), 0);
  // Each log line is the statement number, a tab and the statement. Plain statements start with a
  // space, keyword statements are followed by one, and the DO_WHILE line repeats on every test.
  EXPECT_EQ(testsupport::ReadFile(folder_ / "PrcLog.txt"),
            "1\t N=0\r\n2\tDO_WHILE N<2\r\n3\t N=N+1\r\n4\tLOOP \r\n2\tDO_WHILE N<2\r\n"
            "3\t N=N+1\r\n4\tLOOP \r\n2\tDO_WHILE N<2\r\n5\tEND \r\n");
}

}  // namespace
}  // namespace rt
