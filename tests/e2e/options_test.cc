// End-to-end: command-line options and the folders where start-up finds the
// dictionary, with the corvane executable started in prepared folders.
// Whether the dictionary was found shows in the exit code:
// /TRACE:256 ends start-up with 121 right after a successful load, and a
// dictionary that is found nowhere ends it with 164.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "foundation/version.h"
#include "gtest/gtest.h"
#include "tests/support/run_program.h"

namespace {

using testsupport::ReadFile;
using testsupport::RunProgram;
using testsupport::RunResult;
using testsupport::TempFolder;
using testsupport::WriteFile;

const char kDictionary[] = "01*DATA*01CLIENTS\r\n01       006 N CODE\r\n31<0001006\r\n";

using Env = std::vector<std::pair<std::string, std::string>>;

RunResult Start(const std::string& folder, const std::vector<std::string>& args,
                const Env& env = {}) {
  return RunProgram(CORVANE_BIN, folder, args, env);
}

void MakeFolders(const std::string& path) {
  std::filesystem::create_directories(path);
}

// A dictionary named as `name` inside the folder, made with its parents.
void Dictionary(const std::string& folder, const std::string& name = "CVDICC.DAT") {
  MakeFolders(folder);
  WriteFile(folder + "/" + name, kDictionary);
}

TEST(Options, TraceOptionInEveryForm) {
  for (const char* option :
       {"-trace:256", "--TRACE:256", "/trace:256", "/TRACE:256", "-TRACE=256", "--trace=256"}) {
    TempFolder root;
    MakeFolders(root / "run");
    Dictionary(root / "APPS");
    RunResult r = Start(root / "run", {option});
    EXPECT_EQ(r.exit_code, 121) << option << ": " << r.err;
    EXPECT_EQ(r.err, "") << option;
    EXPECT_EQ(ReadFile(root / "run/log.txt"), "EN\r\n") << option;
  }
}

// Start-up runs in root/run; the program's own folder (the build folder)
// holds no dictionary, so the DPATH folder or root/APPS is where it is found.
TEST(Options, DictionaryFolders) {
  struct Case {
    const char* what;
    std::vector<std::string> folders;  // relative to root, each given a dictionary
    std::string file;                  // the dictionary's name on disk
    std::vector<std::string> args;     // "@" stands for the root's native path
    std::vector<std::string> extra;    // more empty folders to make
    int exit_code;
  };
  const std::string long_name(400, 'd');
  const Case cases[] = {
      {"sibling APPS", {"APPS"}, "CVDICC.DAT", {}, {}, 121},
      {"sibling apps, lower case", {"apps"}, "cvdicc.dat", {}, {}, 121},
      {"DPATH relative", {"defs"}, "CVDICC.DAT", {"/DPATH:..\\defs"}, {}, 121},
      {"DPATH native relative", {"defs"}, "CVDICC.DAT", {"/DPATH:../defs"}, {}, 121},
      {"DPATH native relative, --NAME=", {"Defs"}, "cvdicc.dat", {"--dpath=../Defs/"}, {}, 121},
      {"DPATH from the run folder", {"run/Defs"}, "cvdicc.dat", {"-dpath:defs"}, {}, 121},
      {"DPATH through ..", {"APPS"}, "CVDICC.DAT", {"/DPATH:'..\\x y\\..\\APPS'"}, {"x y"}, 121},
      {"DPATH native", {"my defs"}, "CvDicc.Dat", {"/DPATH:@/my defs"}, {}, 121},
      {"DPATH native, -NAME=", {"Defs"}, "cvdicc.dat", {"-DPATH=@/Defs"}, {}, 121},
      {"DPATH native with a quote", {"o'brien"}, "CVDICC.DAT", {"/DPATH:@/o'brien"}, {}, 121},
      {"DPATH on drive C:", {"Defs"}, "cvdicc.dat", {"/DPATH:C:\\defs"}, {}, 121},
      {"DPATH wins over APPS", {"APPS"}, "CVDICC.DAT", {"/DPATH:@/empty"}, {"empty"}, 164},
      {"found nowhere", {}, "", {}, {}, 164},
      {"DPATH of 400 characters", {"APPS"}, "CVDICC.DAT", {"/DPATH:@/" + long_name}, {}, 164},
      {"APNAME of 400 characters", {"APPS"}, "CVDICC.DAT", {"/APNAME:" + long_name}, {}, 164},
  };
  for (const Case& c : cases) {
    TempFolder root;
    MakeFolders(root / "run");
    for (const std::string& folder : c.folders) Dictionary(root / folder, c.file);
    for (const std::string& folder : c.extra) MakeFolders(root / folder);
    std::vector<std::string> args;
    for (std::string arg : c.args) {
      size_t at = arg.find('@');
      if (at != std::string::npos) arg.replace(at, 1, root.path());
      args.push_back(arg);
    }
    args.push_back("/TRACE:256");
    RunResult r = Start(root / "run", args, {{"CORVANE_DRIVE_C", root.path()}});
    EXPECT_EQ(r.exit_code, c.exit_code) << c.what << ": " << r.err;
  }
}

// The program's own folder is where the dictionary is looked for first; its
// path may hold a space.
TEST(Options, DictionaryInTheProgramFolder) {
  for (bool with_dictionary : {true, false}) {
    TempFolder root;
    std::string program_folder = root / "my prog";
    MakeFolders(program_folder);
    MakeFolders(root / "run");
    std::string program = program_folder + "/corvane";
    std::filesystem::copy_file(CORVANE_BIN, program);
    chmod(program.c_str(), 0755);
    if (with_dictionary) WriteFile(program_folder + "/cvdicc.dat", kDictionary);
    RunResult r = RunProgram(program, root / "run", {"/TRACE:256"});
    EXPECT_EQ(r.exit_code, with_dictionary ? 121 : 164) << r.err;
  }
}

// The usage or the version on standard output, and nothing else: the
// /TRACE:256 beside them would write log.txt and end with 121.
TEST(Options, HelpAndVersionRunNothingElse) {
  const std::string usage_parts[] = {"usage: corvane",  "/APNAME:",      "/DPATH:",
                                     "/RUN:",           "/TRACE:",       "CORVANE_UI",
                                     "CORVANE_INPUT",   "CORVANE_TODAY", "CORVANE_NOW",
                                     "CORVANE_DRIVE_X", "Exit codes"};
  for (const char* option : {"--help", "-?", "/?", "-h", "/HELP", "--version"}) {
    TempFolder root;
    MakeFolders(root / "run");
    Dictionary(root / "APPS");
    RunResult r = Start(root / "run", {"/TRACE:256", option});
    EXPECT_EQ(r.exit_code, 0) << option << ": " << r.err;
    EXPECT_EQ(r.err, "") << option;
    EXPECT_FALSE(std::filesystem::exists(root / "run/log.txt")) << option;
    if (std::string(option) == "--version") {
      EXPECT_EQ(r.out, std::string("corvane ") + rt::kRuntimeVersion + "\n");
      continue;
    }
    for (const std::string& part : usage_parts) {
      EXPECT_NE(r.out.find(part), std::string::npos) << option << " lacks " << part;
    }
  }
}

TEST(Options, ShortApplicationNameInAnyForm) {
  for (const char* option : {"/APNAME:X", "-apname:x", "--APNAME=X"}) {
    TempFolder empty;
    RunResult r = testsupport::RunScript(CORVANE_BIN, empty.path(), {option}, "dump\n");
    EXPECT_EQ(r.exit_code, 0) << option << ": " << r.err;  // the start menu opened
    EXPECT_EQ(r.out.rfind("window \"\"\n", 0), 0u) << option << ": " << r.out;
    EXPECT_EQ(r.err.find("CVDICC"), std::string::npos) << option << ": " << r.err;
  }
}

}  // namespace
