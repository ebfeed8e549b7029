/*
 * Checks file locks taken on runtime paths. LockFile opens a descriptor and holds a read or write
 * lock on it, UnlockFile releases that descriptor, and FileLocked reports whether any lock is
 * held. Read locks stack, a write lock excludes every other lock, and a refused lock returns -1
 * with errno set. Locking a missing file creates nothing.
 */
#include "platform/file_lock.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "tests/platform/temp_tree.h"

namespace {

using platform::FileLocked;
using platform::LockFile;
using platform::LockKind;
using platform::UnlockFile;

using FileLockTest = TempTree;

// Two descriptions of one file conflict as two processes would.
TEST_F(FileLockTest, LocksConflictByKindAndGoWithTheirDescriptor) {
  Write("data.FD", "records");
  EXPECT_FALSE(FileLocked("T:\\DATA.fd")) << "names resolve ignoring case";
  int reader = LockFile("T:\\data.FD", LockKind::Read);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(FileLocked("T:\\data.FD"));
  int other_reader = LockFile("T:\\data.FD", LockKind::Read);
  EXPECT_GE(other_reader, 0) << "read locks share";
  // errno is cleared first, so the EAGAIN below can only come from the refused write lock.
  errno = 0;
  EXPECT_EQ(LockFile("T:\\data.FD", LockKind::Write), -1);
  EXPECT_EQ(errno, EAGAIN);
  UnlockFile(reader);
  UnlockFile(other_reader);
  // The file shows as unlocked only after both read locks are released.
  EXPECT_FALSE(FileLocked("T:\\data.FD"));

  int writer = LockFile("T:\\data.FD", LockKind::Write);
  ASSERT_GE(writer, 0);
  EXPECT_EQ(LockFile("T:\\data.FD", LockKind::Read), -1);
  EXPECT_EQ(LockFile("T:\\data.FD", LockKind::Write), -1);
  EXPECT_TRUE(FileLocked("T:\\data.FD"));
  UnlockFile(writer);
  EXPECT_FALSE(FileLocked("T:\\data.FD"));
  EXPECT_EQ(Read("data.FD"), "records");
}

TEST_F(FileLockTest, AMissingFileIsNeitherLockedNorMade) {
  errno = 0;
  EXPECT_EQ(LockFile("T:\\none.FD", LockKind::Write), -1);
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(FileLocked("T:\\none.FD"));
  EXPECT_FALSE(NativeExists("none.FD"));
}

}  // namespace
