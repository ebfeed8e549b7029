// End-to-end: the corvane executable started in prepared folders.
#include <sys/stat.h>

#include <string>

#include "gtest/gtest.h"
#include "tests/support/run_program.h"

namespace {

using testsupport::ReadFile;
using testsupport::RunProgram;
using testsupport::RunResult;
using testsupport::RunScript;
using testsupport::TempFolder;
using testsupport::WriteFile;

const char kDictionary[] = "01*DATA*01CLIENTS\r\n01       006 N CODE\r\n31<0001006\r\n";

// A folder "run" to start in, beside a folder "APPS" holding a dictionary.
struct AppsLayout {
  TempFolder root;
  std::string run = root / "run";
  std::string apps = root / "APPS";
  AppsLayout() {
    mkdir(run.c_str(), 0755);
    mkdir(apps.c_str(), 0755);
    WriteFile(apps + "/CVDICC.DAT", kDictionary);
  }
};

RunResult RunCorvane(const std::string& folder, const std::vector<std::string>& args) {
  return RunProgram(CORVANE_BIN, folder, args);
}

TEST(Startup, MissingDictionaryEndsWith164AndNamesTheFile) {
  TempFolder empty;
  RunResult r = RunCorvane(empty.path(), {});
  EXPECT_EQ(r.exit_code, 164);
  EXPECT_NE(r.err.find("Fatal Error Ocurred: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("File Not Found"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("CVDICC.DAT"), std::string::npos) << r.err;
}

TEST(Startup, TraceStartWritesLanguageLineAndExits121) {
  AppsLayout layout;
  RunResult r = RunCorvane(layout.run, {"/TRACE:256"});
  EXPECT_EQ(r.exit_code, 121);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(ReadFile(layout.run + "/log.txt"), "EN\r\n");
}

TEST(Startup, TraceStartReplacesAnOldLog) {
  AppsLayout layout;
  WriteFile(layout.run + "/log.txt", "old lines\r\n");
  EXPECT_EQ(RunCorvane(layout.run, {"-trace:257"}).exit_code, 121);
  EXPECT_EQ(ReadFile(layout.run + "/log.txt"), "EN\r\n");
}

TEST(Startup, DictionaryInDpathFolderIsFound) {
  TempFolder root;
  mkdir((root / "defs").c_str(), 0755);
  WriteFile(root / "defs/cvdicc.dat", kDictionary);  // any case matches
  RunResult r = RunCorvane(root.path(), {"/DPATH:defs", "/TRACE:256"});
  EXPECT_EQ(r.exit_code, 121) << r.err;
}

// Past the dictionary the start menu opens; a main run that fails (here a
// menu line too long to read) is shown and its code is the exit code.
TEST(Startup, MainRunFailureIsShownAndIsTheExitCode) {
  AppsLayout layout;
  WriteFile(layout.apps + "/CORVA-I.PMT", "Sales\r\n" + std::string(5000, 'x') + "\r\n");
  RunResult r = RunCorvane(layout.run, {});
  EXPECT_EQ(r.exit_code, 146);
  EXPECT_NE(r.err.find("CORVA-I.PMT, line 2"), std::string::npos) << r.err;
}

TEST(Startup, ShortApplicationNameGoesOnPastTheDictionary) {
  TempFolder empty;
  RunResult r = RunScript(CORVANE_BIN, empty.path(), {"/APNAME:X"}, "dump\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;  // not 156 or 164: the start menu opened
  EXPECT_EQ(r.out.rfind("window \"\"\n", 0), 0u) << r.out;
  EXPECT_EQ(r.err.find("CVDICC"), std::string::npos) << r.err;
}

// A RUN action that opens no window ends the run: with 0 when it succeeded,
// with its error's code, shown once, when it failed.
TEST(Startup, RunOptionEndsWithItsActionsCode) {
  AppsLayout layout;
  EXPECT_EQ(RunCorvane(layout.run, {"/RUN:PrcExec"}).exit_code, 0);
  RunResult r = RunCorvane(layout.run, {"/RUN:NoSuchKind"});
  EXPECT_EQ(r.exit_code, 163);
  const size_t at = r.err.find("Process not defined");
  ASSERT_NE(at, std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Process not defined", at + 1), std::string::npos) << r.err;
}

TEST(Startup, BadInputGetsACode) {
  AppsLayout layout;
  WriteFile(layout.root / "plainfile", "x");
  struct Case {
    std::vector<std::string> args;
    int exit_code;
  };
  const Case cases[] = {
      {{"/APNAME:" + std::string(70000, 'A')}, 146},             // command line too long
      {{"/APNAME:\xe9\xe8X"}, 164},                              // bytes above 127
      {{"/DPATH:" + std::string(400, 'd'), "/APNAME:ZZ"}, 164},  // name of 384 or more
      {{"/DPATH:..\\plainfile", "/APNAME:ZZ"}, 164},             // a file, not a folder
  };
  for (const Case& c : cases) {
    RunResult r = RunCorvane(layout.run, c.args);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.args[0].substr(0, 40) << ": " << r.err;
  }
}

}  // namespace
