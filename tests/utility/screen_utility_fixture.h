// A screen window whose handler hands its commands to the screens'
// utilities (as the maintenance windows do) and records them, over
// S.PAN: a code, a name and a price field, and four notes.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "expr/evaluate.h"
#include "foundation/codes.h"
#include "foundation/string_area.h"
#include "platform/windows.h"
#include "screens/field_commands.h"
#include "screens/field_values.h"
#include "screens/screen_utilities.h"
#include "tests/screens/screen_fixture.h"
#include "utility/scanner.h"
#include "utility/screen_utilities.h"
#include "windows/message_loop.h"

namespace rt {

inline std::vector<uint16_t> g_commands;

inline Code RecordingHandler(ScreenWindow&, uint16_t command) {
  g_commands.push_back(command);
  const Code utility = UtilityCommand(command);
  return utility != err::BadInputData ? utility : DefaultFieldCommand(command);
}

class ScreenUtilityTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    InstallScreenUtilities();
    g_commands.clear();
    std::string fields = FieldLine(2, 10, 0, 0, 8, 'A') + FieldLine(3, 10, 0, 0, 10, 'A') +
                         FieldLine(4, 10, 0, 0, 8, '2');
    for (int row = 5; row <= 8; row++) fields += FieldLine(row, 10, 0, 0, 4, 'A');
    File("S.PAN", fields);
  }
  void TearDown() override {
    WindowLayerReset();
    SetScreenUtilities(ScreenUtilities{});
    ScreenTest::TearDown();
  }
  // The operator's events, in order.
  static void Script(const char* text) {
    std::FILE* script = std::tmpfile();
    std::fputs(text, script);
    std::rewind(script);
    platform::StartHeadlessWith(script, true);
  }
  // Screen 1 of S with the parameter block `block`, its first field
  // current, the recording handler installed, and the scanner opened as a
  // maintenance window opens it; gives openScanner's answer.
  Code OpenUtilityScreen(const std::string& block) {
    File("S.PPN", "01 FD$=CODE$,NAME$,PRICE#:" + block + "\r\n");
    EXPECT_EQ(Open("S"), 0) << ErrorTextNow();
    const uint16_t index = CurrentWindowIndex();
    SetActionHandler(
        index, &RecordingHandler, [](ScreenWindow& w) { closeScanner(w.window); }, 0);
    platform::SetFocus(platform::Control(TopWindow(), 2000));
    return OpenScannerPort();
  }
  static std::string Value(uint16_t n) {
    AreaMark mark;
    return Str(FieldValue(0, n));
  }
  static std::string Eval(const char* expression) {
    AreaMark mark;
    return Str(evaluateText(T(expression)));
  }
};

}  // namespace rt
