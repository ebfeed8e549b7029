// The start-up expression files run by corvane: "%APNAME%CLCUSR.DAT", then
// "%APNAME%CLCFIX.DAT" only when the first gave 0; an error ends start-up
// with its code and is shown with the failing statement.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/support/run_program.h"

namespace rt {
namespace {

using testsupport::RunProgram;
using testsupport::RunResult;
using testsupport::TempFolder;
using testsupport::WriteFile;

// Starts corvane in "run" beside "APPS", which holds the dictionary and the
// given start-up files (an empty text: no file).
RunResult StartWith(const std::string& user, const std::string& fixed) {
  TempFolder root;
  mkdir((root / "run").c_str(), 0755);
  mkdir((root / "APPS").c_str(), 0755);
  WriteFile(root / "APPS/CVDICC.DAT", "01*DATA*01CLIENTS\r\n01       006 N CODE\r\n");
  if (!user.empty()) WriteFile(root / "APPS/CVCLCUSR.DAT", user);
  if (!fixed.empty()) WriteFile(root / "APPS/CVCLCFIX.DAT", fixed);
  return RunProgram(CORVANE_BIN, root / "run", {});
}

TEST(StartupFiles, RunInOrderAndStopAtTheFirstError) {
  // Both run cleanly: start-up goes on to the start menu.
  RunResult r = StartWith("A=1\r\nB$='x'\r\n", "C=A+1\r\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  r = StartWith("A=1\r\n", "C=A+1;C$=C\r\n");
  EXPECT_EQ(r.exit_code, 128);
  EXPECT_NE(r.err.find("Type Mismatch"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("C$=C"), std::string::npos) << r.err;
  // An error in the first file ends start-up; the second does not run.
  r = StartWith("A=1;B$=2\r\n", "C$=C\r\n");
  EXPECT_EQ(r.exit_code, 128);
  EXPECT_NE(r.err.find("B$=2"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("C$=C"), std::string::npos) << r.err;
  // Either file may be missing.
  EXPECT_EQ(StartWith("", "C=1\r\n").exit_code, 0);
}

}  // namespace
}  // namespace rt
