// End-to-end: an operator's data maintenance from the shell with
// corvane-data reorganise, backup and restore, on a copy of the sample.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/support/run_program.h"

namespace {

using testsupport::ReadFile;
using testsupport::RunResult;
using testsupport::TempFolder;
using testsupport::WriteFile;

// The files of a folder (not its sub-folders) and their bytes.
std::map<std::string, std::string> Contents(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    if (e.is_regular_file()) files[e.path().filename().string()] = ReadFile(e.path().string());
  }
  return files;
}

struct Sample {
  TempFolder root;
  std::string app = root / "sample";
  std::string run = root / "run";
  Sample() {
    std::filesystem::copy(SOURCE_DIR "/sample", app, std::filesystem::copy_options::recursive);
    std::filesystem::create_directory(run);
  }
  RunResult Data(std::vector<std::string> args) const {
    args.insert(args.end(), {"--app", app});
    return testsupport::RunProgram(CORVANE_DATA_BIN, run, args);
  }
  // The runtime on the sample, the operator's input from `script`. It runs
  // in the application's folder: the data maintenance finds the data files
  // from the current folder.
  RunResult Runtime(const std::string& script, const std::string& action) const {
    return testsupport::RunScript(CORVANE_BIN, app, {"/DPATH:" + app, "/RUN:" + action}, script);
  }
  // Four clients of which the second is deleted.
  void Clients() const {
    const std::string lines = root / "clients.txt";
    WriteFile(lines, "1|Alpha|||||\n2|Beta|||||\n3|Gamma|||||\n4|Delta|||||\n");
    ASSERT_EQ(Data({"import", "clients", lines}).exit_code, 0);
    ASSERT_EQ(Data({"delete", "clients", "--key", "2", "Beta"}).exit_code, 0);
  }
};

TEST(DataMaintenance, ReorganiseBackupAndRestoreFromTheShell) {
  Sample s;
  const std::string lines = s.root / "clients.txt";
  WriteFile(lines, "1|Alpha|||||\n2|Beta|||||\n3|Gamma|||||\n4|Delta|||||\n");
  ASSERT_EQ(s.Data({"import", "clients", lines}).exit_code, 0);
  ASSERT_EQ(s.Data({"delete", "clients", "--key", "2", "Beta"}).exit_code, 0);
  const std::string data = s.app + "/DATA";
  ASSERT_EQ(std::filesystem::file_size(data + "/clients.FD"), 4u * 155);

  const RunResult reorganised = s.Data({"reorganise", "clients"});
  EXPECT_EQ(reorganised.exit_code, 0) << reorganised.err;
  EXPECT_EQ(reorganised.out, "reorganised\n");
  EXPECT_EQ(std::filesystem::file_size(data + "/clients.FD"), 3u * 155);
  EXPECT_EQ(s.Data({"list", "clients"}).out,
            "     1|Alpha|||||\n     3|Gamma|||||\n     4|Delta|||||\n");
  EXPECT_EQ(s.Data({"check", "clients"}).out, "ok\n");

  // A lock file among the data files is kept out of the backup.
  WriteFile(data + "/clients.lock", " ");
  const RunResult backup = s.Data({"backup"});
  EXPECT_EQ(backup.exit_code, 0) << backup.err;
  std::map<std::string, std::string> saved = Contents(data);
  saved.erase("clients.lock");
  EXPECT_EQ(Contents(s.app + "/Backups"), saved);

  // Newer data: a restore asks, and no answer is No.
  WriteFile(lines, "9|Later|||||\n");
  ASSERT_EQ(s.Data({"import", "clients", lines}).exit_code, 0);
  WriteFile(data + "/extra.txt", "kept");
  const std::string newer = ReadFile(data + "/clients.FD");
  const RunResult declined = s.Data({"restore"});
  EXPECT_EQ(declined.exit_code, 1);
  EXPECT_NE(declined.err.find("Replace the data files with the backup last written on"),
            std::string::npos);
  EXPECT_EQ(ReadFile(data + "/clients.FD"), newer);

  const RunResult restored = s.Data({"restore", "--yes"});
  EXPECT_EQ(restored.exit_code, 0) << restored.err;
  std::map<std::string, std::string> now = Contents(data);
  EXPECT_EQ(now["extra.txt"], "kept");
  now.erase("extra.txt");
  now.erase("clients.lock");
  EXPECT_EQ(now, saved);
  EXPECT_EQ(s.Data({"check", "clients"}).out, "ok\n");

  // A work copy left by a failed run stops the next one.
  WriteFile(data + "/clients.TMP", "left");
  const RunResult refused = s.Data({"reorganise", "clients"});
  EXPECT_NE(refused.exit_code, 0);
  EXPECT_NE(refused.err.find("clients.TMP"), std::string::npos) << refused.err;
  EXPECT_EQ(ReadFile(data + "/clients.TMP"), "left");
  EXPECT_EQ(s.Data({"list", "clients"}).out,
            "     1|Alpha|||||\n     3|Gamma|||||\n     4|Delta|||||\n");
}

// The operator's Reorg from the menu: the four choices as check boxes,
// Backup checked because none was made today; unticked, OK reorganises the
// files exactly as corvane-data does from the shell.
TEST(DataMaintenance, TheReorgChoicesRunTheSameMaintenance) {
  Sample menu, shell;
  menu.Clients();
  shell.Clients();
  const RunResult reorg =
      menu.Runtime("dump\nfocus \"Backup:\"\nkey Space\ndump\npress \"Ok\"\n", "Reorg");
  EXPECT_EQ(reorg.exit_code, 0) << reorg.err;
  const auto dump = [](const char* backup, int focus) {
    return std::string(
               "window \"Reorg. Options\"\n"
               "label 4032 \"UnLock:\"\nlabel 4062 \"Reorg.:\"\nlabel 4092 \"Backup:\"\n"
               "label 4121 \"Restore:\"\n"
               "field 2000 \"1\" enabled checked\nfield 2001 \"1\" enabled checked\n") +
           backup + "field 2003 \"\" enabled unchecked\nfocus " + std::to_string(focus) +
           "\nbutton 3100 \"Ok\" enabled\nend\n";
  };
  EXPECT_EQ(reorg.out, dump("field 2002 \"1\" enabled checked\n", 2000) +
                           dump("field 2002 \"\" enabled unchecked\n", 2002));
  EXPECT_EQ(reorg.err, "Information Message: Process Completed Succesfully\n");
  EXPECT_EQ(shell.Data({"reorganise", "clients"}).exit_code, 0);
  EXPECT_EQ(menu.Data({"list", "clients"}).out,
            "     1|Alpha|||||\n     3|Gamma|||||\n     4|Delta|||||\n");
  EXPECT_EQ(menu.Data({"check", "clients"}).out, "ok\n");
  EXPECT_EQ(Contents(menu.app + "/DATA"), Contents(shell.app + "/DATA"));
  // Unticked, Backup made no copy.
  EXPECT_TRUE(Contents(menu.app + "/Backups").empty());
}

}  // namespace
