// Test fixture of the data layer: a fresh temporary folder reachable as
// drive "T:", fresh runtime memory, and no stream or block left behind.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "data/streams.h"
#include "foundation/env_slots.h"
#include "foundation/memory.h"
#include "foundation/text.h"
#include "foundation/text_slice.h"
#include "tests/platform/temp_tree.h"

namespace rt {

class DataTest : public TempTree {
 protected:
  void SetUp() override {
    TempTree::SetUp();
    ASSERT_EQ(MemoryInit(), 0);
  }

  void TearDown() override {
    for (int s = kConsoleStreams; s < kStreamSlots; s++) streamClose(s);
    EXPECT_EQ(MemoryShutdown(), 0) << "leaked block tag";
    TempTree::TearDown();
  }

  // The runtime path of `relative` (written with "\") inside the tree, on
  // the string area.
  static TextSlice Path(std::string_view relative) {
    return ConcatText(T("T:\\"), MakeText(relative.data(), static_cast<uint32_t>(relative.size())));
  }

  static std::string Str(TextSlice t) {
    return t.is_error() ? "<error " + std::to_string(t.len) + ">" : std::string(t.ptr, t.len);
  }

  // The error text of slot (9,9): what the last error named.
  static std::string ErrorTextNow() { return Str(EnvGet(slot::kMessagesGroup, slot::kErrorText)); }
};

}  // namespace rt
