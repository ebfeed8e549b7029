// corvane-eval reaches the built-in functions, the file functions with the
// dictionary of an application folder.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_program.h"

namespace rt {
namespace {

using testsupport::RunProgram;
using testsupport::RunResult;
using testsupport::TempFolder;

TEST(FunctionConsole, CallsAndFiles) {
  TempFolder folder;
  const std::string sample = std::string(SOURCE_DIR) + "/sample";
  const RunResult r =
      RunProgram(CORVANE_EVAL_BIN, folder.path(),
                 {"--app", sample, "FN$TRIM('  x ')", "FN#PARM('A,B,C';'B';'10,20,30')",
                  "_$(30;0;'v')", "FN#FLEN('clients')", "READ$('" + sample + "/CVDICC.DAT';0;2)",
                  "SORT$('pear,apple,fig';128)", "MACRO$('A[1+1]B')", "EXEC$('a';'P')"});
  EXPECT_EQ(r.out.substr(0, r.out.find("error")),
            "\"x\"\n20\n\"v\"\n0\n\"01\"\n\"apple,fig,pear\"\n\"A2B\"\n")
      << r.err;
  // Procedures are there from start-up: "P" names no procedure's function.
  EXPECT_NE(r.out.find("error 147: "), std::string::npos) << r.out;
  EXPECT_EQ(r.exit_code, 1);
}

}  // namespace
}  // namespace rt
