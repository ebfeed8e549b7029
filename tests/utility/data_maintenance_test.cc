// Data maintenance: reorganising files, backup and restore, unlocking, and
// what happens when any of them fails part way.
#include "utility/data_maintenance.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/error_latch.h"
#include "foundation/messages.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "paths/file_system.h"
#include "platform/file_lock.h"
#include "tests/data/data_files_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/scoped_env.h"

namespace rt {
namespace {

using platform::testing::FailNext;
using platform::testing::Fault;
using testsupport::Child;

std::string g_question;
BoxButton g_answer = BoxButton::No;

BoxButton Answer(TextSlice, TextSlice text, int kind, bool) {
  g_question = std::string(text.ptr, text.len);
  EXPECT_EQ(kind, box::kNoYes);
  return g_answer;
}

class DataMaintenanceTest : public DataFilesTest {
 protected:
  void SetUp() override {
    DataFilesTest::SetUp();
    SetMessageBoxOwner(&Answer);
    g_answer = BoxButton::No;
    g_question.clear();
  }
  void TearDown() override {
    SetMessageBoxOwner(nullptr);
    DataFilesTest::TearDown();
  }

  // Items 0001..n, with every third deleted unless `all_live`, written and
  // closed.
  static void Items(int n, bool all_live = false) {
    ASSERT_EQ(openFile(kItems, 0), 0);
    for (int i = 1; i <= n; i++) ASSERT_EQ(Insert(kItems, Code4(i) + "G1name  "), 0);
    for (int i = 3; i <= n && !all_live; i += 3) {
      ASSERT_EQ(Find(kItems, 1, Code4(i).c_str()), 0);
      ASSERT_EQ(deleteRecord(kItems, 0), 0);
    }
    ASSERT_EQ(closeFile(kItems), 0);
  }

  // Runs `work` in a child whose files may not grow past `bytes`; its exit
  // status is 1 when `work` failed.
  static int WithFileLimit(rlim_t bytes, Code (*work)()) {
    Child child([&](Child&) {
      signal(SIGXFSZ, SIG_IGN);
      struct rlimit limit = {bytes, bytes};
      setrlimit(RLIMIT_FSIZE, &limit);
      return work() >= err::FirstError ? 1 : 0;
    });
    const int status = child.Wait();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The file names of a native folder, "" for a missing one.
  std::vector<std::string> Names(const std::string& folder) const {
    std::vector<std::string> names;
    if (!NativeExists(folder)) return names;
    for (const auto& e : std::filesystem::directory_iterator(At(folder))) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(DataMaintenanceTest, ReorganisingKeepsTheLiveRecordsRenumberedWithASoundIndex) {
  Items(7);
  static std::vector<std::string> seen;
  seen.clear();
  ASSERT_EQ(rebuildDataFile(kItems,
                            [](uint32_t count, uint64_t position, TextSlice key) {
                              seen.push_back(std::to_string(count) + "@" +
                                             std::to_string(position) + ":" +
                                             std::string(key.ptr, key.len));
                            }),
            0);
  EXPECT_EQ(Records("items"),
            (std::vector<std::string>{"0001G1name  ", "0002G1name  ", "0004G1name  ",
                                      "0005G1name  ", "0007G1name  "}));
  EXPECT_EQ(Index("items").free, std::vector<int32_t>{});
  EXPECT_EQ(Index("items").arrays[0], (std::vector<int32_t>{0, 1, 2, 3, 4}));
  // Equal keys keep the order of the records, as inserts would have them.
  EXPECT_EQ(Index("items").arrays[1], (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(Faults(kItems), std::vector<std::string>{});
  // Every record of the old file was offered, deleted ones included.
  ASSERT_EQ(seen.size(), 7u);
  EXPECT_EQ(seen[2], "3@24:" + std::string(1, 27) + "003");
  EXPECT_EQ(seen[6], "7@72:0007");
  EXPECT_FALSE(NativeExists("items.TMP"));
  EXPECT_FALSE(NativeExists("items.lock"));
  // A file with no data file yet is left alone; no file is made.
  EXPECT_EQ(rebuildDataFile(kLines, nullptr), 0);
  EXPECT_FALSE(NativeExists("lines.FD"));
}

TEST_F(DataMaintenanceTest, ReorganisingRefusesAndChangesNothing) {
  Items(5);
  const std::string data = Read("items.FD"), index = Read("items.DIR");
  auto unchanged = [&] {
    EXPECT_EQ(Read("items.FD"), data);
    EXPECT_EQ(Read("items.DIR"), index);
  };

  // A work copy left by an earlier run is the only full copy there may be.
  Write("items.TMP", "left");
  EXPECT_EQ(rebuildDataFile(kItems, nullptr), err::FileExist);
  EXPECT_NE(ErrorTextNow().find("items.TMP"), std::string::npos);
  EXPECT_EQ(Read("items.TMP"), "left");
  unchanged();
  ASSERT_EQ(remove(At("items.TMP").c_str()), 0);

  // Open in this run.
  ASSERT_EQ(openFile(kItems, fileopen::kReadOnly), 0);
  EXPECT_EQ(rebuildDataFile(kItems, nullptr), err::PermissionDenied);
  EXPECT_NE(ErrorTextNow().find("items.FD: the file is open in this run"), std::string::npos);
  EXPECT_EQ(runDataMaintenance(maintain::kUnlock), err::PermissionDenied);
  EXPECT_EQ(copyDataFolder(false), err::PermissionDenied);
  EXPECT_FALSE(NativeExists("Backups"));
  ASSERT_EQ(closeFile(kItems), 0);

  // A record cut short at the end: the file is put back as it was.
  Write("items.FD", data + "0099");
  EXPECT_EQ(rebuildDataFile(kItems, nullptr), err::FileIO);
  EXPECT_EQ(Read("items.FD"), data + "0099");
  EXPECT_FALSE(NativeExists("items.TMP"));
  Write("items.FD", data);
  Write("items.DIR", index);

  // The data file cannot be renamed.
  FailNext(Fault::Rename, 1, EBUSY);
  EXPECT_EQ(rebuildDataFile(kItems, nullptr), err::Any);
  unchanged();
  EXPECT_FALSE(NativeExists("items.TMP"));
}

// The old index name ("NDX") follows bit 0x2 of _COMPAT.
TEST_F(DataMaintenanceTest, ReorganisingFollowsTheOldIndexName) {
  Items(4);
  SysIntSet(sysvar::Compat, 0x2);
  ASSERT_EQ(rename(At("items.DIR").c_str(), At("items.NDX").c_str()), 0);
  ASSERT_EQ(rebuildDataFile(kItems, nullptr), 0);
  EXPECT_EQ(Records("items").size(), 3u);
  EXPECT_TRUE(NativeExists("items.NDX"));
  EXPECT_FALSE(NativeExists("items.DIR"));
  EXPECT_EQ(Faults(kItems), std::vector<std::string>{});
  SysIntSet(sysvar::Compat, 0);
}

TEST_F(DataMaintenanceTest, AFileLockedByAnotherProcessIsRefusedWithItsLockFileKept) {
  Items(4);
  Write("items.lock", " ");
  Child holder([&](Child& self) {
    if (platform::LockFile("T:\\items.FD", platform::LockKind::Write) < 0) return 1;
    self.Signal();
    self.Await();
    return 0;
  });
  ASSERT_TRUE(holder.Await());
  for (uint16_t bits : {maintain::kUnlock, maintain::kReorganise, maintain::kRestore}) {
    SCOPED_TRACE(bits);
    EXPECT_EQ(runDataMaintenance(bits), err::PermissionDenied);
    EXPECT_NE(ErrorTextNow().find("items.FD: another process is using the file"),
              std::string::npos);
    EXPECT_TRUE(NativeExists("items.lock"));
  }
  holder.Signal();
  holder.Wait();
  // The process is gone: its lock file is left over, and UnLock removes it.
  EXPECT_EQ(runDataMaintenance(maintain::kUnlock), 0);
  EXPECT_FALSE(NativeExists("items.lock"));
}

TEST_F(DataMaintenanceTest, AReorganisationThatRunsOutOfRoomRollsBack) {
  Items(600, true);  // 7,200 bytes of records, an index of 4,808 bytes
  const std::string data = Read("items.FD");
  EXPECT_EQ(WithFileLimit(6000, [] { return rebuildDataFile(kItems, nullptr); }), 1);
  EXPECT_EQ(Read("items.FD"), data);
  EXPECT_FALSE(NativeExists("items.TMP"));
  EXPECT_FALSE(NativeExists("items.lock"));
  EXPECT_EQ(Faults(kItems), std::vector<std::string>{});
  // And it can be done once there is room.
  EXPECT_EQ(rebuildDataFile(kItems, nullptr), 0);
  EXPECT_EQ(Records("items").size(), 600u);
}

TEST_F(DataMaintenanceTest, BackupLeavesOutFoldersAndLockFilesAndIsDueUntilMade) {
  Items(4);
  Folder("sub");
  Write("sub/inner.txt", "x");
  Write("items.lock", " ");
  Write("notes.txt", "notes");
  // No backup folder: it is made, and a backup is due; made empty, still due.
  EXPECT_EQ(backupDue(), 1);
  EXPECT_TRUE(NativeExists("Backups"));
  EXPECT_EQ(backupDue(), 1);

  ASSERT_EQ(runDataMaintenance(maintain::kBackup), 0);
  EXPECT_EQ(Names("Backups"),
            (std::vector<std::string>{"CVDICC.DAT", "items.DIR", "items.FD", "notes.txt"}));
  EXPECT_EQ(Read("Backups/items.FD"), Read("items.FD"));
  EXPECT_EQ(backupDue(), 0);
  {
    // "Today" is the runtime's.
    testsupport::ScopedEnv later("CORVANE_TODAY", "20991231");
    EXPECT_EQ(backupDue(), 1);
  }

  // Copies keep their source's write time; they still count as made today.
  struct stat source, copy;
  ASSERT_EQ(stat(At("notes.txt").c_str(), &source), 0);
  ASSERT_EQ(stat(At("Backups/notes.txt").c_str(), &copy), 0);
  EXPECT_EQ(copy.st_mtim.tv_sec, source.st_mtim.tv_sec);
  EXPECT_EQ(copy.st_mtim.tv_nsec, source.st_mtim.tv_nsec);
  const struct timeval old[2] = {{86400, 0}, {86400, 0}};
  ASSERT_EQ(utimes(At("Backups/items.FD").c_str(), old), 0);
  EXPECT_EQ(backupDue(), 0);
}

TEST_F(DataMaintenanceTest, RestoreAsksFirstKeepsExtraFilesAndPutsTheBackupBack) {
  Items(4);
  ASSERT_EQ(copyDataFolder(false), 0);
  const std::string data = Read("items.FD"), index = Read("items.DIR");
  ASSERT_EQ(openFile(kItems, 0), 0);
  ASSERT_EQ(Insert(kItems, "0009G9later "), 0);
  ASSERT_EQ(closeFile(kItems), 0);
  Write("extra.txt", "mine");
  const std::string newer = Read("items.FD");

  // No is the default answer, and it changes nothing.
  EXPECT_EQ(runDataMaintenance(maintain::kRestore), err::UserCanceled);
  EXPECT_NE(g_question.find("backup last written on"), std::string::npos);
  EXPECT_EQ(Read("items.FD"), newer);

  // Both backup and restore chosen: neither is done.
  EXPECT_EQ(runDataMaintenance(maintain::kBackup | maintain::kRestore), err::BadInputData);
  EXPECT_EQ(Read("Backups/items.FD"), data);

  // A lock file in the backup folder is not brought back.
  Write("Backups/items.lock", " ");
  g_answer = BoxButton::Yes;
  ASSERT_EQ(runDataMaintenance(maintain::kRestore), 0);
  EXPECT_FALSE(NativeExists("items.lock"));
  EXPECT_EQ(Read("items.FD"), data);
  EXPECT_EQ(Read("items.DIR"), index);
  EXPECT_EQ(Read("extra.txt"), "mine");
  EXPECT_EQ(Faults(kItems), std::vector<std::string>{});
  EXPECT_FALSE(NativeExists("~WORK"));
}

TEST_F(DataMaintenanceTest, RestoreFromABackupWithoutDataFilesIsRefused) {
  Items(2);
  Folder("Backups");
  Write("Backups/other.txt", "x");
  g_answer = BoxButton::Yes;
  EXPECT_EQ(copyDataFolder(true), err::FileNotFound);
  EXPECT_NE(ErrorTextNow().find("Backups"), std::string::npos);
  EXPECT_EQ(g_question, "");
}

TEST_F(DataMaintenanceTest, AFailedBackupLeavesTheLastBackupWhole) {
  Items(300);
  ASSERT_EQ(copyDataFolder(false), 0);
  const std::vector<std::string> names = Names("Backups");
  const std::string backed = Read("Backups/items.FD");
  ASSERT_EQ(openFile(kItems, 0), 0);
  ASSERT_EQ(Insert(kItems, "0999G9later "), 0);
  ASSERT_EQ(closeFile(kItems), 0);

  // The disk is full: nothing of the new set is moved in.
  FailNext(Fault::Write, 1, ENOSPC);
  EXPECT_EQ(copyDataFolder(false), err::Any);
  EXPECT_EQ(Names("Backups"), names);
  EXPECT_EQ(Read("Backups/items.FD"), backed);

  // A file-size limit stops a copy part way.
  EXPECT_EQ(WithFileLimit(1000, [] { return copyDataFolder(false); }), 1);
  EXPECT_EQ(Names("Backups"), names);
  EXPECT_EQ(Read("Backups/items.FD"), backed);
}

TEST_F(DataMaintenanceTest, CopyFileCodesNameTheSource) {
  Write("a.txt", "A");
  Write("b.txt", "B");
  struct Case {
    const char* source;
    const char* target;
    Fault fault;
    int error;
    Code code;
  };
  const Case cases[] = {
      {"T:\\missing.txt", "T:\\b.txt", Fault::Remove, 0, err::FileNotFound},
      {"T:\\a.txt", "T:\\b.txt", Fault::Open, EACCES, err::PermissionDenied},
      {"T:\\a.txt", "T:\\A.TXT", Fault::Remove, 0, err::PermissionDenied},
      {"T:\\a.txt", "T:\\b.txt", Fault::Write, ENOSPC, err::Any},
      {"T:\\a.txt", "T:\\b.txt", Fault::Rename, EIO, err::Any},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    if (c.error != 0) FailNext(c.fault, 1, c.error);
    AreaMark mark;
    EXPECT_EQ(CopyFile(T(c.source), T(c.target)), c.code);
    EXPECT_EQ(ErrorTextNow(), c.source);
    EXPECT_EQ(Read("b.txt"), "B");
    EXPECT_EQ(Read("a.txt"), "A");
    platform::testing::ClearFaults();
  }
  EXPECT_EQ(Names("."), (std::vector<std::string>{"CVDICC.DAT", "a.txt", "b.txt"}));
}

}  // namespace
}  // namespace rt
