// Test fixture of value formatting: fresh memory, the century window and
// language defaults, and the built-in number format.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "format/number_format.h"
#include "foundation/env_slots.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "tests/foundation/temp_folder.h"

namespace rt {

class FormatTest : public TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    SysIntSet(sysvar::BYear, 2000);
    SysIntSet(sysvar::BkYear, 80);
    ASSERT_EQ(EnvSet(0, slot::kLanguage, T("EN")), 0);
    SetNumberFormatSlot("");
  }

  // Slot (0,0) as start-up writes it, from the given message 0019 text (an
  // empty one leaves the built-in parameters), then NumberFormatInit.
  static void SetNumberFormatSlot(const std::string& params) {
    AreaMark mark;
    std::string slot = params.empty() ? "" : params + std::string("\0", 1);
    ASSERT_EQ(
        EnvSet(0, slot::kNumberFormat, MakeText(slot.data(), static_cast<uint32_t>(slot.size()))),
        0);
    ASSERT_EQ(NumberFormatInit(), 0);
  }

  static std::string Str(TextSlice t) {
    return t.is_error() ? "<error " + std::to_string(t.len) + ">" : std::string(t.ptr, t.len);
  }
};

}  // namespace rt
