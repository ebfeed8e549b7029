// A process killed while it writes an index: the index on disk is the old
// one or the new one, never a mix, and no record is lost.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

#include "platform/file_faults.h"
#include "tests/data/data_files_fixture.h"
#include "tests/support/child_process.h"

namespace rt {
namespace {

using platform::testing::FailNext;
using platform::testing::Fault;
using testsupport::RunChild;

constexpr int kBefore = 200;  // records there before the run that is killed
constexpr int kAdded = 50;

std::string Item(int n, const char* name) {
  return DataFilesTest::Code4(n) + (n % 2 ? "G1" : "G2") + name;
}

class DataFilesCrashTest : public DataFilesTest {
 protected:
  void SetUp() override {
    DataFilesTest::SetUp();
    ASSERT_EQ(openFile(kItems, 0), 0);
    for (int n = 0; n < kBefore; n++) ASSERT_EQ(Insert(kItems, Item(n, "before")), 0);
    ASSERT_EQ(closeFile(kItems), 0);
  }

  // From now on no file of this process may grow past `bytes`: a write
  // beyond kills it (SIGXFSZ).
  static void Limit(rlim_t bytes) {
    struct rlimit limit = {bytes, bytes};
    signal(SIGXFSZ, SIG_DFL);
    setrlimit(RLIMIT_FSIZE, &limit);
  }

  // A run that adds records, changes names and then closes, with `before_close`
  // arming what interrupts the close.
  static void ChangeAndClose(const std::function<void()>& before_close) {
    if (openFile(kItems, 0) != 0) _exit(3);
    for (int n = kBefore; n < kBefore + kAdded; n++) Insert(kItems, Item(n, "added "));
    for (int n = 0; n < kBefore; n += 7) {
      if (Find(kItems, 1, Code4(n).c_str()) != 0) _exit(4);
      Put(kItems, Item(n, "later "));
      if (updateRecord(kItems) != 0) _exit(5);
    }
    before_close();
    closeFile(kItems);
  }

  // Opens (rebuilding the index first when the opening finds it stale) and
  // finds every record, the added ones too: they were written before any
  // index entry pointed at them.
  void ExpectNothingLost(int records) {
    Code opened = openFile(kItems, 0);
    if (opened == err::DiskIO) {
      EXPECT_FALSE(Faults(kItems).empty());
      std::string problem;
      ASSERT_EQ(rebuildIndex(kItems, &problem), 0) << problem;
      opened = openFile(kItems, 0);
    }
    ASSERT_EQ(opened, 0);
    for (int n = 0; n < records; n++) {
      ASSERT_EQ(Find(kItems, 1, Code4(n).c_str()), filestatus::kFound) << n;
    }
    ASSERT_EQ(closeFile(kItems), 0);
    EXPECT_EQ(Faults(kItems), std::vector<std::string>{});
    EXPECT_FALSE(NativeExists("items.DIR.new"));
  }
};

TEST_F(DataFilesCrashTest, AKillWhileTheIndexIsWrittenLeavesTheOldIndex) {
  const size_t new_size = 8 + 2 * 4 * (kBefore + kAdded);
  for (rlim_t limit : {rlim_t{1}, rlim_t{9}, rlim_t{new_size / 2}, rlim_t{new_size - 1}}) {
    SCOPED_TRACE("killed after " + std::to_string(limit) + " bytes");
    const std::string index_before = Read("items.DIR");
    int status = RunChild([&] { ChangeAndClose([&] { Limit(limit); }); });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    EXPECT_EQ(Read("items.DIR"), index_before) << "the old index is whole";
    ExpectNothingLost(kBefore + kAdded);
  }
}

TEST_F(DataFilesCrashTest, AFailedReplacementKeepsTheOldIndexWhole) {
  // The new index is complete, but cannot take the old one's place: the old
  // one stays as it was, and the opening finds it stale and says so.
  const std::string index_before = Read("items.DIR");
  int status = RunChild([] { ChangeAndClose([] { FailNext(Fault::Rename, 1, EIO); }); });
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(Read("items.DIR"), index_before);
  EXPECT_FALSE(NativeExists("items.DIR.new"));
  EXPECT_EQ(openFile(kItems, 0), err::DiskIO);
  ExpectNothingLost(kBefore + kAdded);
}

// A complete new index that a crash left where no index is (the old one was
// removed by hand, or never written) is taken at the next opening.
TEST_F(DataFilesCrashTest, ALeftNewIndexWithoutAnOldOneIsTaken) {
  ASSERT_EQ(std::rename("items.DIR", "items.DIR.new"), 0);
  ExpectNothingLost(kBefore);
  EXPECT_TRUE(NativeExists("items.DIR"));
}

TEST_F(DataFilesCrashTest, AKillWhileRebuildingLeavesAUsableIndex) {
  for (rlim_t limit : {rlim_t{1}, rlim_t{8 + 4 * kBefore}}) {
    SCOPED_TRACE("killed after " + std::to_string(limit) + " bytes");
    int status = RunChild([&] {
      Limit(limit);
      std::string problem;
      rebuildIndex(kItems, &problem);
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    ExpectNothingLost(kBefore);
  }
}

}  // namespace
}  // namespace rt
