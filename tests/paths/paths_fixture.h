// Fixture of the command line, path and folder tests: fresh runtime memory
// (default string area: 128 entries, so leaks of entries show), and a fresh
// native folder reachable from the runtime as drive "C:" (CORVANE_DRIVE_C)
// that is also the current folder.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "foundation/env_slots.h"
#include "foundation/memory.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "paths/command_line.h"
#include "tests/support/scoped_env.h"

namespace rt {

using testsupport::ScopedEnv;

// A text as a string for comparisons; an error value reads "<error N>".
inline std::string S(TextSlice t) {
  if (t.is_error()) return "<error " + std::to_string(t.len) + ">";
  return std::string(t.ptr, t.len);
}

inline TextSlice Txt(const std::string& s) {
  return MakeText(s.data(), static_cast<uint32_t>(s.size()));
}

class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(MemoryInit(), 0);
    char name[] = "/tmp/corvane-paths-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    root_ = name;
    ASSERT_TRUE(getcwd(saved_cwd_, sizeof(saved_cwd_)) != nullptr);
    ASSERT_EQ(chdir(root_.c_str()), 0);
    drive_c_ = std::make_unique<ScopedEnv>("CORVANE_DRIVE_C", root_.c_str());
    mark_ = Mark();
  }

  void TearDown() override {
    EXPECT_EQ(Mark(), mark_) << "string-area entries left behind";
    drive_c_.reset();
    EXPECT_EQ(chdir(saved_cwd_), 0);
    std::filesystem::remove_all(root_);
    EXPECT_EQ(MemoryShutdown(), 0) << "leaked block tag";
  }

  // Stores a command line as the runtime would.
  void CommandLine(const std::string& line) { ASSERT_EQ(NormalizeCommandLine(Txt(line)), 0); }
  void Slot(uint16_t index, const std::string& value) {
    ASSERT_EQ(EnvSet(0, index, Txt(value)), 0);
  }

  // Native path of `relative` (written with "/") inside the tree.
  std::string At(std::string_view relative) const { return root_ + "/" + std::string(relative); }
  // The same place in runtime form: the tree is drive C:.
  static std::string OnC(std::string_view relative) {
    std::string out = "C:\\" + std::string(relative);
    for (char& c : out) {
      if (c == '/') c = '\\';
    }
    return out;
  }
  // The tree's native root in runtime form (the current folder).
  std::string RootRuntime() const {
    std::string out = root_;
    for (char& c : out) {
      if (c == '/') c = '\\';
    }
    return out;
  }
  void Write(std::string_view relative, std::string_view bytes = "x") const {
    std::ofstream(At(relative), std::ios::binary) << bytes;
  }
  void Folder(std::string_view relative) const {
    std::filesystem::create_directories(At(relative));
  }
  bool IsFolder(std::string_view relative) const {
    return std::filesystem::is_directory(At(relative));
  }

  std::string root_;
  char saved_cwd_[4096] = {};
  std::unique_ptr<ScopedEnv> drive_c_;
  uint16_t mark_ = 0;
};

}  // namespace rt
