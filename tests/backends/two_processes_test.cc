// Two processes on one table at once: each keeps what it wrote, and a
// change to a record the other changed meanwhile is refused with status 7.
#include "foundation/error_latch.h"
#include "tests/backends/backend_fixture.h"
#include "tests/support/child_process.h"

namespace rt {
namespace {

using testsupport::Child;

constexpr int kEach = 60;

class TwoProcessesTest : public BackendTest {};

int Inserts(int first) {
  for (int n = first; n < first + kEach; n++) {
    if (DataFilesTest::Insert(kItems, DataFilesTest::Code4(n) + "G4added ") != 0) return 4;
  }
  return 0;
}

TEST_P(TwoProcessesTest, BothKeepTheirRecordsAndTheSecondChangeGetsStatusSeven) {
  ThreeItems();
  ASSERT_EQ(Find(kItems, 1, "0002"), 0);
  FilePlace read;
  ASSERT_EQ(SavePlace(kItems, &read), 0);
  // Each process has its own connection: the child makes one on first use.
  pg::disconnect();
  Child other([](Child& self) {
    if (int failed = Inserts(1000)) return failed;
    if (Find(kItems, 1, "0002") != 0) return 5;
    Put(kItems, "0002G1other ");
    if (updateRecord(kItems) != 0) return 6;
    self.Signal();
    self.Await();
    return 0;
  });
  ASSERT_EQ(Inserts(2000), 0) << ErrorTextNow();
  ASSERT_TRUE(other.Await());
  RestorePlace(kItems, read);
  Put(kItems, "0002G1mine  ");
  EXPECT_EQ(updateRecord(kItems), filestatus::kConcurrentChange);
  other.Signal();
  EXPECT_EQ(other.Wait(), 0);

  uint32_t live = 0;
  ASSERT_TRUE(liveRecords(kItems, &live));
  EXPECT_EQ(live, 3u + 2 * kEach);
  ASSERT_EQ(Find(kItems, 1, "0002"), 0);
  EXPECT_EQ(Working(kItems), "0002G1other ");
  for (const char* prefix : {"1", "2"}) {
    int found = 0;
    for (Code s = Find(kItems, 1, prefix); s == 0;
         s = moveAndCheck(kItems, moveflag::kNext, T(prefix))) {
      found++;
    }
    EXPECT_EQ(found, kEach) << "codes from " << prefix;
  }
}

INSTANTIATE_TEST_SUITE_P(Server, TwoProcessesTest, ::testing::Values("postgres"), BackendName);

// Between processes an exclusive opening excludes every other opening that
// may write, and a writing one excludes an exclusive one: 175 naming the
// file; a read-only opening is never refused.
class FileLocksTest : public BackendTest {
 protected:
  // The other process opens the file with `flags` and holds it until told,
  // then closes it.
  static Child Holding(uint16_t flags) {
    return Child([flags](Child& self) {
      if (openFile(kItems, flags) != 0) return 3;
      self.Signal();
      self.Await();
      // A native exclusive opening's lock file goes only with its closing.
      return closeFile(kItems) == 0 ? 0 : 4;
    });
  }
};

TEST_P(FileLocksTest, ExclusiveOpeningsExcludeOtherWritersAndTheOtherWay) {
  ThreeItems();
  ASSERT_EQ(closeFile(kItems), 0);
  struct Case {
    uint16_t held, wanted;
    Code status;
  };
  const Case cases[] = {
      {fileopen::kExclusive, fileopen::kExclusive, err::PermissionDenied},
      {fileopen::kExclusive, 0, err::PermissionDenied},
      {fileopen::kExclusive, fileopen::kReadOnly, 0},
      {0, fileopen::kExclusive, err::PermissionDenied},
      {fileopen::kReadOnly, fileopen::kExclusive, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.held) + " held, " + std::to_string(c.wanted) + " wanted");
    pg::disconnect();  // the other process makes its own connection
    Child other = Holding(c.held);
    ASSERT_TRUE(other.Await());
    ClearErrors();
    EXPECT_EQ(openFile(kItems, c.wanted), c.status);
    if (c.status != 0) {
      EXPECT_NE(ErrorTextNow().find("another process is using the file"), std::string::npos)
          << ErrorTextNow();
    }
    EXPECT_EQ(closeFile(kItems), 0);
    other.Signal();
    EXPECT_EQ(other.Wait(), 0);
  }
  // Once the other process is gone the file is free.
  EXPECT_EQ(openFile(kItems, fileopen::kExclusive), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, FileLocksTest, ::testing::Values("native", "postgres"),
                         BackendName);

}  // namespace
}  // namespace rt
