// Test fixture of the expression layer: fresh runtime memory and a small
// dictionary, so that field references resolve.
//   file 1 "articles": CODE A 10, PRICE N 8
//   file 2 "clients":  NAME A 20, BALANCE N 10, NOTE C 30
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "data/dictionary.h"
#include "foundation/env_slots.h"
#include "foundation/text_slice.h"
#include "tests/foundation/memory_fixture.h"

namespace rt {

class ExprTest : public MemoryTest {
 protected:
  void SetUp() override {
    MemoryTest::SetUp();
    ASSERT_EQ(defineFile(1, T("ARTICLES"), T("DATA")), 0);
    ASSERT_EQ(defineField(T("CODE"), 10, 'A'), 0);
    ASSERT_EQ(defineField(T("PRICE"), 8, 'N'), 0);
    ASSERT_EQ(defineFile(2, T("CLIENTS"), T("DATA")), 0);
    ASSERT_EQ(defineField(T("NAME"), 20, 'A'), 0);
    ASSERT_EQ(defineField(T("BALANCE"), 10, 'N'), 0);
    ASSERT_EQ(defineField(T("NOTE"), 30, 'C'), 0);
  }

  static std::string Str(TextSlice t) {
    return t.is_error() ? "<error " + std::to_string(t.len) + ">" : std::string(t.ptr, t.len);
  }

  static TextSlice Bytes(const std::string& s) {
    return MakeText(s.data(), static_cast<uint32_t>(s.size()));
  }

  static std::string ErrorTextNow() { return Str(EnvGet(slot::kMessagesGroup, slot::kErrorText)); }
};

}  // namespace rt
