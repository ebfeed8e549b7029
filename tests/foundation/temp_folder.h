// Test fixture: fresh runtime memory, run inside a fresh current folder.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "tests/foundation/memory_fixture.h"

namespace rt {

class TempFolderTest : public MemoryTest {
 protected:
  // The folder is made and entered before the base fixture sets up memory; TearDown undoes these
  // steps in reverse order.
  void SetUp() override {
    char name[] = "/tmp/foundation_test_XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder_ = name;
    ASSERT_TRUE(getcwd(saved_cwd_, sizeof saved_cwd_) != nullptr);
    ASSERT_EQ(chdir(folder_.c_str()), 0);
    MemoryTest::SetUp();
  }

  void TearDown() override {
    MemoryTest::TearDown();
    EXPECT_EQ(chdir(saved_cwd_), 0);
    std::filesystem::remove_all(folder_);
  }

  void Write(std::string_view name, std::string_view bytes) const {
    // Opening the file truncates any existing one, and binary mode writes the bytes unchanged.
    std::ofstream(folder_ + "/" + std::string(name), std::ios::binary) << bytes;
  }

  std::string Read(std::string_view name) const {
    // A missing file yields an empty string.
    std::ifstream in(folder_ + "/" + std::string(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  std::string folder_;
  // getcwd fails, and SetUp's assertion stops the test, if the current path does not fit in this
  // buffer.
  char saved_cwd_[4096] = {};
};

}  // namespace rt
