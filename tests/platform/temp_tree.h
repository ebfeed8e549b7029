// A fresh native folder per test, reachable from the runtime as drive "T:".
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/file_faults.h"

// Gives each test a new folder under /tmp that the runtime reaches as drive T: through
// CORVANE_DRIVE_T, and remembers the working directory so a test may change it. The helpers turn
// slash-separated relative names into native paths under that folder and read, write, create and
// check entries there. TearDown clears injected faults, returns to the saved directory, drops the
// variable and deletes the whole tree.
class TempTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the six X's in place, so the name must sit in a writable array rather than
    // a string literal.
    char name[] = "/tmp/platform_test_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    root_ = name;
    ASSERT_EQ(setenv("CORVANE_DRIVE_T", root_.c_str(), 1), 0);
    ASSERT_TRUE(getcwd(saved_cwd_, sizeof(saved_cwd_)) != nullptr);
  }

  void TearDown() override {
    platform::testing::ClearFaults();
    // Going back before remove_all means the process is not left inside a folder that is being
    // deleted.
    EXPECT_EQ(chdir(saved_cwd_), 0);
    unsetenv("CORVANE_DRIVE_T");
    std::filesystem::remove_all(root_);
  }

  // The native path of `relative` (written with "/") inside the tree.
  std::string At(std::string_view relative) const { return root_ + "/" + std::string(relative); }

  void Write(std::string_view relative, std::string_view bytes) const {
    std::ofstream(At(relative), std::ios::binary) << bytes;
  }

  std::string Read(std::string_view relative) const {
    std::ifstream in(At(relative), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  void Folder(std::string_view relative) const { ASSERT_EQ(mkdir(At(relative).c_str(), 0777), 0); }

  bool NativeExists(std::string_view relative) const {
    struct stat st;
    // lstat rather than stat, so a dangling link still counts as present.
    return lstat(At(relative).c_str(), &st) == 0;
  }

  std::string root_;
  char saved_cwd_[4096] = {};
};
