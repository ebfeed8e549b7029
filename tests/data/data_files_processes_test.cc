// Several processes on one data file: one writer at a time, readers beside
// it, and a writer that dies leaves neither its lock nor a lost record.
#include <signal.h>
#include <sys/wait.h>

#include "tests/data/data_files_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/run_program.h"

namespace rt {
namespace {

using testsupport::Child;

constexpr char kInUse[] = ": another process is using the file";

// A writer in a child: opens the items for writing, inserts records from
// code `first` on (written to the data file; the index follows at the
// close), signals, and closes when the parent signals back.
int Writer(Child& self, int first, int count, uint16_t flags = 0) {
  if (openFile(kItems, flags) != 0) return 3;
  for (int n = first; n < first + count; n++) {
    if (DataFilesTest::Insert(kItems, DataFilesTest::Code4(n) + "G1added ") != 0) return 4;
  }
  self.Signal();
  self.Await();
  return closeFile(kItems) == 0 ? 0 : 5;
}

int ExitStatus(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class DataFilesProcessesTest : public DataFilesTest {
 protected:
  void SetUp() override {
    DataFilesTest::SetUp();
    ThreeItems();
    ASSERT_EQ(closeFile(kItems), 0);
  }

  testsupport::RunResult Tool(const std::vector<std::string>& args) {
    return testsupport::RunProgram(CORVANE_DATA_BIN, root_, args);
  }
  std::string Files() { return Read("items.FD") + "|" + Read("items.DIR"); }
};

TEST_F(DataFilesProcessesTest, OneProcessWritesAFileAtATime) {
  Child first([](Child& self) { return Writer(self, 4, 1); });
  ASSERT_TRUE(first.Await());
  const std::string files = Files();
  Child second([](Child&) {
    Code code = openFile(kItems, 0);
    if (code != err::PermissionDenied) return 1;
    if (ErrorTextNow() != std::string("items.FD") + kInUse) return 2;
    return openFile(kItems, fileopen::kExclusive) == err::PermissionDenied ? 0 : 3;
  });
  EXPECT_EQ(ExitStatus(second.Wait()), 0) << "the second writer is refused";
  EXPECT_EQ(Files(), files);
  EXPECT_FALSE(NativeExists("items.lock"));

  // A reader beside the writer sees the records its index counts; the one
  // the writer added is not in it yet. A new index beside the old one may be
  // the writer's, half written: the reader leaves it.
  Write("items.DIR.new", "half");
  ASSERT_EQ(openFile(kItems, fileopen::kReadOnly), 0);
  EXPECT_EQ(Find(kItems, 1, "0003"), filestatus::kFound);
  EXPECT_EQ(Find(kItems, 1, "0004"), filestatus::kEndOfFile);
  ASSERT_EQ(closeFile(kItems), 0);
  EXPECT_EQ(Files(), files);
  EXPECT_EQ(Read("items.DIR.new"), "half");

  first.Signal();
  EXPECT_EQ(ExitStatus(first.Wait()), 0);
  ASSERT_EQ(openFile(kItems, 0), 0) << "the lock went with the close";
  EXPECT_EQ(Find(kItems, 1, "0004"), filestatus::kFound);
}

// A reader holds the records it has read; one it reaches later that the
// writer has deleted meanwhile is never read as live, and the text says why.
TEST_F(DataFilesProcessesTest, AReaderNeverTakesARecordTheWriterDeletedForLive) {
  // Enough records that the last ones lie beyond what the reader's opening
  // reads at once.
  constexpr int kRecords = 8000, kDeleted = 7999;
  std::string data;
  for (int n = 0; n < kRecords; n++) data += Code4(n) + "G1item  ";
  Write("items.FD", data);
  std::string problem;
  ASSERT_EQ(rebuildIndex(kItems, &problem), 0) << problem;
  Child writer([](Child& self) {
    if (openFile(kItems, 0) != 0) return 3;
    self.Signal();
    self.Await();
    if (Find(kItems, 1, Code4(kDeleted).c_str()) != 0 || deleteRecord(kItems, 0) != 0) return 4;
    self.Signal();
    self.Await();
    return closeFile(kItems) == 0 ? 0 : 5;
  });
  ASSERT_TRUE(writer.Await());
  ASSERT_EQ(openFile(kItems, fileopen::kReadOnly), 0);
  writer.Signal();
  ASSERT_TRUE(writer.Await());
  EXPECT_EQ(moveTo(kItems, moveflag::kBottom), err::DiskIO);
  EXPECT_EQ(ErrorTextNow(), "items.DIR: key 1 lists the deleted record " +
                                std::to_string(kDeleted) +
                                ", which the process using the file may have deleted since");
  EXPECT_EQ(moveTo(kItems, moveflag::kPrevious), filestatus::kFound);
  EXPECT_EQ(Working(kItems), Code4(kDeleted - 1) + "G1item  ");
  ASSERT_EQ(closeFile(kItems), 0);
  writer.Signal();
  EXPECT_EQ(ExitStatus(writer.Wait()), 0);
}

TEST_F(DataFilesProcessesTest, AWriterKilledLeavesNoLockAndLosesNoRecord) {
  constexpr int kAdded = 20;
  Child writer([](Child& self) { return Writer(self, 4, kAdded); });
  ASSERT_TRUE(writer.Await());
  writer.Kill();
  const int status = writer.Wait();
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

  // No one holds the lock: the index that missed the added records is
  // reported stale, to writers and readers alike.
  EXPECT_EQ(openFile(kItems, 0), err::DiskIO);
  EXPECT_NE(ErrorTextNow().find("items.DIR"), std::string::npos) << ErrorTextNow();
  EXPECT_EQ(openFile(kItems, fileopen::kReadOnly), err::DiskIO);
  testsupport::RunResult r = Tool({"rebuild", "items"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  ASSERT_EQ(openFile(kItems, 0), 0);
  for (int n = 1; n < 4 + kAdded; n++) {
    EXPECT_EQ(Find(kItems, 1, Code4(n).c_str()), filestatus::kFound) << n;
  }
}

TEST_F(DataFilesProcessesTest, CorvaneDataChangesNothingWhileAnotherProcessWrites) {
  Write("new.txt", "0009|G9|kiwi\n");
  Child writer([](Child& self) { return Writer(self, 4, 1); });
  ASSERT_TRUE(writer.Await());
  const std::string files = Files();
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"import", "items", "new.txt"},
                                             {"delete", "items", "--key", "1", "0001"},
                                             {"rebuild", "items"}}) {
    SCOPED_TRACE(args[0]);
    testsupport::RunResult r = Tool(args);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(std::string("items.FD") + kInUse), std::string::npos) << r.err;
    EXPECT_EQ(Files(), files);
    EXPECT_FALSE(NativeExists("items.lock"));
  }
  testsupport::RunResult r = Tool({"list", "items"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "0001|G2|apple\n0002|G1|pear\n0003|G3|plum\n");

  writer.Signal();
  EXPECT_EQ(ExitStatus(writer.Wait()), 0);
  r = Tool({"import", "items", "new.txt"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(Tool({"list", "items", "--from", "0004"}).out, "0004|G1|added\n0009|G9|kiwi\n");
}

// The lock file of an exclusive opening refuses other exclusive openings;
// the error text tells a process using the file from one that ended without
// removing the lock file.
TEST_F(DataFilesProcessesTest, ALockFileNoProcessHoldsIsNamedLeftOver) {
  const std::string left_over =
      "items.lock: left over by a process that has ended; no process is using the file, so the "
      "lock file may be removed";
  Write("items.lock", " ");
  EXPECT_EQ(openFile(kItems, fileopen::kExclusive), err::PermissionDenied);
  EXPECT_EQ(ErrorTextNow(), left_over);
  ASSERT_EQ(std::remove(At("items.lock").c_str()), 0);

  // An exclusive reader keeps writers out, and other readers not.
  Child reader(
      [](Child& self) { return Writer(self, 0, 0, fileopen::kExclusive | fileopen::kReadOnly); });
  ASSERT_TRUE(reader.Await());
  EXPECT_EQ(openFile(kItems, fileopen::kExclusive), err::PermissionDenied);
  EXPECT_EQ(ErrorTextNow(), std::string("items.lock") + kInUse);
  EXPECT_EQ(openFile(kItems, 0), err::PermissionDenied);
  EXPECT_EQ(ErrorTextNow(), std::string("items.FD") + kInUse);
  EXPECT_EQ(openFile(kItems, fileopen::kReadOnly), 0);
  EXPECT_EQ(Find(kItems, 1, "0002"), filestatus::kFound);
  ASSERT_EQ(closeFile(kItems), 0);

  reader.Kill();
  reader.Wait();
  EXPECT_TRUE(NativeExists("items.lock"));
  EXPECT_EQ(openFile(kItems, fileopen::kExclusive), err::PermissionDenied);
  EXPECT_EQ(ErrorTextNow(), left_over);
  EXPECT_EQ(openFile(kItems, 0), 0) << "the lock itself went with the process";
}

}  // namespace
}  // namespace rt
