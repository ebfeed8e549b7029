// Test fixtures of value formatting: fresh memory, the century window and
// language defaults, and the built-in number format; and a fixed clock.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/time.h>

#include <ctime>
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

// The clock set for the run to 5 March 2024, 12:34:56.
class FixedClockTest : public FormatTest {
 protected:
  void SetUp() override {
    FormatTest::SetUp();
    setenv("CORVANE_TODAY", "20240305", 1);
    setenv("CORVANE_NOW", "123456", 1);
  }
  void TearDown() override {
    unsetenv("CORVANE_TODAY");
    unsetenv("CORVANE_NOW");
    FormatTest::TearDown();
  }

  // A file of the current folder last written at 2023-07-14 08:09:10 local time.
  void WriteStampedFile(const char* name) {
    Write(name, "x");
    std::tm local{};
    local.tm_year = 2023 - 1900;
    local.tm_mon = 6;
    local.tm_mday = 14;
    local.tm_hour = 8;
    local.tm_min = 9;
    local.tm_sec = 10;
    local.tm_isdst = -1;
    const std::time_t stamp = std::mktime(&local);
    const timeval times[2] = {{stamp, 0}, {stamp, 0}};
    ASSERT_EQ(utimes((folder_ + "/" + name).c_str(), times), 0);
  }
};

}  // namespace rt
