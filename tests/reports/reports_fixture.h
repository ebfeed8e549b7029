// Fixture of the reports' tests: fresh runtime memory and system variables
// in a temporary folder that is the current folder and the data folder.
#pragma once

#include <unistd.h>

#include <string>

#include "expr/system_variables.h"
#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "reports/devices.h"
#include "reports/printer_table.h"
#include "tests/data/data_fixture.h"

namespace rt {

class ReportsTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    ASSERT_EQ(chdir(root_.c_str()), 0);
    ASSERT_EQ(defineSystemVariables(), 0);
    ASSERT_EQ(EnvSet(0, slot::kDataFolders, T("T:\\")), 0);
  }

  // Opens the device string; the status.
  static Code Open(const std::string& device, DeviceRecord* d) {
    AreaMark mark;
    return openDevice(MakeText(device.data(), static_cast<uint32_t>(device.size())), d);
  }
  static Code Print(DeviceRecord* d, const std::string& text) {
    return printText(d, MakeText(text.data(), static_cast<uint32_t>(text.size())));
  }
};

}  // namespace rt
