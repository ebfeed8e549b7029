// corvane-eval end to end: the table of edge cases through the console,
// standard input, the dictionary of an application folder, exit statuses.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "foundation/limits.h"
#include "tests/expr/edge_cases.h"
#include "tests/support/run_program.h"

namespace rt {
namespace {

using testsupport::RunProgram;
using testsupport::RunResult;
using testsupport::TempFolder;

RunResult Console(const std::vector<std::string>& args) {
  TempFolder folder;
  return RunProgram(CORVANE_EVAL_BIN, folder.path(), args);
}

std::vector<std::string> Lines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(EvalConsole, EdgeCasesInOneRuntime) {
  // Each row is preceded by a line that sets its _PRECIS and clears _AUXSTAT.
  // An assignment refuses a _PRECIS outside 0..4, so those rows are left to
  // the evaluator's own test, which sets the variable directly.
  std::vector<EdgeCase> rows;
  for (const EdgeCase& row : kEdgeCases) {
    if (row.precision >= 0 && row.precision <= kMaxPrecision) rows.push_back(row);
  }
  std::vector<std::string> args;
  for (const EdgeCase& row : rows) {
    args.push_back("_AUXSTAT=0;_PRECIS=" + std::to_string(row.precision));
    args.push_back(row.expression);
  }
  const RunResult r = Console(args);
  EXPECT_EQ(r.exit_code, 1) << "some rows are errors";
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 2 * rows.size()) << r.out;
  for (size_t i = 0; i < rows.size(); i++) {
    const EdgeCase& row = rows[i];
    const std::string& line = lines[2 * i + 1];
    const std::string expected = row.result;
    if (expected.rfind("error ", 0) == 0) {
      EXPECT_EQ(line.substr(0, expected.size() + 2), expected + ": ") << row.expression;
    } else {
      EXPECT_EQ(line, expected) << row.expression << " at _PRECIS " << row.precision;
    }
  }
}

TEST(EvalConsole, StandardInputAndExitStatus) {
  TempFolder folder;
  const std::string feed =
      std::string("printf 'A$=\"ab\"\\r\\nA$+\"c\"\\n\\nX=2\\nX*3\\n' | ") + CORVANE_EVAL_BIN;
  RunResult r = RunProgram("/bin/sh", folder.path(), {"-c", feed});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "\"ab\"\n\"abc\"\n0\n2\n6\n");

  r = Console({"1+", "2"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "error 147: Error SINTAXERROR(ExpExec): 1+\n2\n");

  // An unknown option, a missing value or folder are bad command lines;
  // "--" ends the options and "--5" is a double minus.
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"--verbose", "1"}, {"--app"}, {"--app", "/no/such/folder", "1"}}) {
    r = Console(bad);
    EXPECT_EQ(r.exit_code, 2) << bad[0];
    EXPECT_EQ(r.out, "");
  }
  // The usage: on standard error after a bad command line, on standard output
  // when asked for, even beside a missing folder.
  const std::string usage = Console({"--verbose"}).err;
  EXPECT_EQ(usage.rfind("usage: corvane-eval", 0), 0u) << usage;
  for (const std::vector<std::string>& help :
       {std::vector<std::string>{"--help"}, {"--app", "/no/such/folder", "--help", "1"}}) {
    r = Console(help);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, usage);
  }
  r = Console({"--", "--5"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "5\n");
}

TEST(EvalConsole, ApplicationDictionary) {
  const std::string sample = std::string(SOURCE_DIR) + "/sample";
  RunResult r = Console({"--app", sample, "clients", "{clients}"});
  EXPECT_EQ(r.out, "1\n1\n") << r.err;
  r = Console({"clients", "{clients}"});
  EXPECT_EQ(r.out.substr(0, 2), "0\n");
  EXPECT_EQ(r.out.substr(2, 10), "error 161:");
  EXPECT_EQ(r.exit_code, 1);
}

// Field operands are set and read in the record buffers, typed by the field.
TEST(EvalConsole, FieldOperandsOfTheApplication) {
  const std::string sample = std::string(SOURCE_DIR) + "/sample";
  RunResult r =
      Console({"--app", sample, "NAME{CLIENTS}='Ann Lee'", "NAME{CLIENTS}", "BALANCE{CLIENTS}=12.5",
               "BALANCE{CLIENTS}*2", "CODE{1}=1234567", "CODE{1}=42", "CODE{CLIENTS}+1"});
  EXPECT_EQ(r.out,
            "\"Ann Lee\"\n\"Ann Lee" + std::string(33, ' ') +
                "\"\n12.5\n25\nerror 168: Error DATAOUTBOUND(BufferFld): CODE{1}=1234567\n42\n43\n")
      << r.err;
  EXPECT_EQ(r.exit_code, 1);  // the number too long for its field
}

}  // namespace
}  // namespace rt
