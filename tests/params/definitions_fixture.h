// Test fixture for definition files: fresh runtime memory with the system
// variables, and an empty folder that is the application's data folder.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "expr/system_variables.h"
#include "foundation/env_slots.h"
#include "foundation/string_area.h"
#include "tests/foundation/memory_fixture.h"
#include "tests/support/run_program.h"

namespace rt {

class DefinitionsTest : public MemoryTest {
 protected:
  void SetUp() override {
    MemoryTest::SetUp();
    ASSERT_EQ(defineSystemVariables(), 0);
    ASSERT_EQ(EnvSet(0, slot::kDataFolders, Bytes(folder_.path())), 0);
    mark_ = Mark();
  }
  void TearDown() override {
    EXPECT_EQ(Mark(), mark_) << "string-area entries left behind";
    MemoryTest::TearDown();
  }

  // Writes a definition file into the data folder.
  void File(const std::string& name, const std::string& text) {
    testsupport::WriteFile(folder_ / name, text);
  }
  std::string Path(const std::string& name) const { return folder_ / name; }

  static std::string Str(TextSlice t) {
    return t.is_error() ? "<error " + std::to_string(t.len) + ">" : std::string(t.ptr, t.len);
  }
  static TextSlice Bytes(const std::string& s) {
    return MakeText(s.data(), static_cast<uint32_t>(s.size()));
  }
  static std::string ErrorTextNow() { return Str(EnvGet(slot::kMessagesGroup, slot::kErrorText)); }

  testsupport::TempFolder folder_;
  uint16_t mark_ = 0;
};

}  // namespace rt
