// corvane-eval end to end: variables and arrays made on one line live on
// for the later lines of the same run.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_program.h"

namespace rt {
namespace {

using testsupport::RunProgram;
using testsupport::RunResult;
using testsupport::TempFolder;

TEST(VariablesConsole, DefinedOnOneLineReadOnLater) {
  TempFolder folder;
  const RunResult r = RunProgram(
      CORVANE_EVAL_BIN, folder.path(),
      {"N=3;P#=1.25;S$='ab';T#(2;3);T#(1;2)=4.5;K(4);K(4)=70000;L$(1);L$(1)='xy'", "N+P#",
       "S$+L$(1)+L$(0)", "T#(1;2)*N+K(4)", "T#(3;0)", "_PRECIS=7", "_PRECIS", "P#"});
  EXPECT_EQ(r.out,
            "\"xy\"\n4.25\n\"abx \"\n4477.5\n"
            "error 168: Error DATAOUTBOUND(ExpExec): T# T#(3;0)\n"
            "error 168: Error DATAOUTBOUND(VARNMASSIGN): _PRECIS=7\n2\n1.25\n")
      << r.err;
  EXPECT_EQ(r.exit_code, 1);
}

}  // namespace
}  // namespace rt
