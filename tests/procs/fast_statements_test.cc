// Plain statements that a run takes without the evaluator give what the
// evaluator gives: each case runs once in a procedure and once through the
// evaluator, from the same variables.
#include "procs/fast_statements.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/procs/procs_fixture.h"

namespace rt {
namespace {

using FastStatementsTest = ProcsTest;

// Every condition case starts from these values. U#, used below, is never set here.
constexpr const char kSetUp[] = "I#=2.5;K=3;N#=-0.5";

// kCompare is found only where a variable is compared with a plain number. kStep is found only
// where a # variable adds or subtracts a plain number to itself. Each of these is kNone: a non-#
// step, another variable on the right, multiplication, a system variable, an exponent literal like
// 1D3, the operator =<, an expression, or a text literal.
TEST_F(FastStatementsTest, ShapesAreFoundOnlyWhereThePlainFormHolds) {
  const struct {
    const char* text;
    uint8_t shape;
  } cases[] = {
      {"I#<1000000", fastshape::kCompare}, {"COUNT>=2.5", fastshape::kCompare},
      {"I#<>0", fastshape::kCompare},      {"I#=I#+1", fastshape::kStep},
      {"I#=I#-0.25", fastshape::kStep},    {"I=I+1", fastshape::kNone},
      {"I#=J#+1", fastshape::kNone},       {"I#=I#*2", fastshape::kNone},
      {"I#<N#", fastshape::kNone},         {"_TRACE>1", fastshape::kNone},
      {"I#<1D3", fastshape::kNone},        {"I#=<1", fastshape::kNone},
      {"I#<1+1", fastshape::kNone},        {"I#<'1'", fastshape::kNone},
  };
  for (const auto& c : cases) EXPECT_EQ(fastFormOf(T(c.text)).shape, c.shape) << c.text;
}

TEST_F(FastStatementsTest, ConditionsAgreeWithTheEvaluator) {
  const char* conditions[] = {"I#<1000000", "I#>=2.5", "I#==2.50", "I#==2.499", "K<>3",
                              "K<=2.995",   "N#<0",    "N#>-1",    "U#<1",      "I#>2.4999"};
  // Precis changes how close values compare, which is why cases such as I#==2.499 and K<=2.995 are
  // included. It is put back to 2 after each case so the next one starts alike.
  for (int precision : {2, 0, 4}) {
    for (const char* condition : conditions) {
      ASSERT_EQ(execute(T(kSetUp)), 0);
      SysIntSet(sysvar::Precis, static_cast<int16_t>(precision));
      // The expected value comes from the evaluator under the same Precis, before the run.
      // Wrapping the condition as (condition)<>0 gives the same 1 or 0 the procedure stores in R.
      const std::string expected = Value(std::string("(") + condition + ")<>0");
      ASSERT_EQ(Run(std::string("R=0\r\nIF ") + condition + "\r\nR=1\r\nENDIF\r\n"), 0);
      EXPECT_EQ(Value("R"), expected) << condition << " at " << precision;
      SysIntSet(sysvar::Precis, 2);
    }
  }
}

TEST_F(FastStatementsTest, StepsAgreeWithTheEvaluator) {
  // J# starts at 0 so J#=J#+1 is checked from zero. The huge literal checks that an overflowing
  // step gives the same error code and values both ways.
  const char* steps[] = {"I#=I#+1.25", "I#=I#-0.005", "N#=N#+0.5", "J#=J#+1",
                         "I#=I#+99999999999999999999"};
  for (const char* step : steps) {
    ASSERT_EQ(execute(T("I#=2.5;N#=-0.5;J#=0")), 0);
    // The step is first run straight through the evaluator. Its code and the three variables
    // become the expectation, and the same start values are then set again for the procedure run.
    const Code expected_code = execute(T(step));
    const std::string expected = Value("I#") + " " + Value("N#") + " " + Value("J#");
    // Errors are cleared between the two runs so a latched error from the first cannot reach the
    // second.
    ClearErrors();
    ASSERT_EQ(execute(T("I#=2.5;N#=-0.5;J#=0")), 0);
    EXPECT_EQ(Run(std::string(step) + "\r\n"), expected_code) << step;
    EXPECT_EQ(Value("I#") + " " + Value("N#") + " " + Value("J#"), expected) << step;
    ClearErrors();
  }
}

TEST_F(FastStatementsTest, ExecKeepsAStepsValue) {
  InstallProcedureRunner();
  File("S.PRC", "X#=2\r\nX#=X#+0.5\r\nEND\r\n");
  // EXEC$ returns "2.5", the value X# reaches through the step, 2 + 0.5.
  EXPECT_EQ(Exec("", ",S.PRC"), "\"2.5\"");
}

}  // namespace
}  // namespace rt
