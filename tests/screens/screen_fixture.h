// Test fixture for screens: definition files in a fresh runtime, the window
// layer on the headless front end with an empty script, the field resolver
// installed, and screens opened from NAME.PAN and NAME.PPN.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/open_file_list.h"
#include "expr/variables.h"
#include "foundation/callbacks.h"
#include "foundation/env_slots.h"
#include "foundation/text.h"
#include "platform/front_end.h"
#include "platform/headless.h"
#include "screens/field_resolver.h"
#include "screens/open_screen.h"
#include "screens/screen_windows.h"
#include "tests/params/definitions_fixture.h"
#include "windows/window_layer.h"

namespace rt {

// A label line of a screen file.
inline std::string Label(int row, int col, const std::string& text) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, " 010%02d%02d", row, col);
  return buffer + text + ".\r\n";
}

// A field line of a screen file.
inline std::string FieldLine(int row, int col, int file, int field, int width, char type) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, " 011%02d%02d%02d%02d%02d%c.\r\n", row, col, file, field,
                width, type);
  return buffer;
}

class ScreenTest : public DefinitionsTest {
 protected:
  void SetUp() override {
    DefinitionsTest::SetUp();
    ASSERT_EQ(EnvSet(0, slot::kAppName, T("CV0001")), 0);
    VariableHook resolver = &ScreenFieldHook;
    CallbackSetAs(resolver, kFieldResolverSlot);
    StartWindowLayer();
    platform::StartHeadlessWith(std::tmpfile(), true);
  }
  void TearDown() override {
    WindowLayerReset();
    closeAllFiles();
    platform::UseFrontEnd(nullptr);
    EXPECT_EQ(ScreenCount(), 0);
    EXPECT_EQ(EnvCount(kOpenFileStates), 0);
    clearDictionary();
    DefinitionsTest::TearDown();
  }

  // Opens screen 1 of NAME.PAN in a new window.
  Code Open(const std::string& name, uint8_t main_file = 0, const std::string& key = "") {
    CurrentGeometry() = ScreenGeometry{40, 10, 0, 1, 1, 0};
    const ScreenWindowResult created = CreateScreenWindow(3, 0, T(""));
    if (created.code != 0) return created.code;
    ScreenRequest r;
    r.file = Bytes(name);
    r.key_name = Bytes(key);
    r.screen = 1;
    r.columns = 40;
    r.rows = 10;
    r.main_file = main_file;
    Code code = OpenScreen(r);
    if (code == 0) code = ScreenSetWin(0);
    if (code != 0) CloseScreenWindow(TopWindow());
    return code;
  }
};

}  // namespace rt
