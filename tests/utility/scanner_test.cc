// The bar-code scanner: its port opens and closes with the screen that asks
// for one, serial scans arrive through the poll over a pseudo-terminal pair
// (the test holds the master, COM1 is the slave), and scanned codes reach
// _SCAN$, the current field or its lookup window.
#include "utility/scanner.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/limits.h"
#include "foundation/messages.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "platform/message_queue.h"
#include "reports/serial_ports.h"
#include "tests/support/scoped_env.h"
#include "tests/utility/screen_utility_fixture.h"

namespace rt {
namespace {

constexpr char kPort[] = "SCANDEF$='COM1:9600,8,N,1':";

class ScannerTest : public ScreenUtilityTest {
 protected:
  void SetUp() override {
    ScreenUtilityTest::SetUp();
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    com1_ = std::make_unique<testsupport::ScopedEnv>("CORVANE_COM1", ptsname(master_));
    ASSERT_EQ(execute(T("CHKSCAN=1")), 0);
  }
  void TearDown() override {
    ScreenUtilityTest::TearDown();
    EXPECT_EQ(SysIntGet(sysvar::Serial), 0);  // closing the windows closed the port
    close(master_);
  }
  // A scan from a keyboard-wedge scanner, as its sequence leaves it.
  static Code Wedge(const std::string& code) {
    EnvPush(kGroupResults, MakeText(code.data(), static_cast<uint32_t>(code.size())));
    return RunWindowCommand(TopWindow(), command::kScanned);
  }

  int master_ = -1;
  std::unique_ptr<testsupport::ScopedEnv> com1_;
};

// CHKSCAN and SCANDEF$ decide; one scanner port at a time, and only the
// screen that opened it closes it; a port that cannot be opened is 172
// naming the port.
TEST_F(ScannerTest, PortsOpenWithTheScreenOnePortAtATime) {
  ASSERT_EQ(execute(T("CHKSCAN=0")), 0);
  EXPECT_EQ(OpenUtilityScreen(kPort), 0);
  EXPECT_EQ(SysIntGet(sysvar::Serial), 0);  // CHKSCAN false: no port
  CloseScreenWindow(TopWindow());
  ASSERT_EQ(execute(T("CHKSCAN=1")), 0);
  EXPECT_EQ(OpenUtilityScreen(""), 0);
  EXPECT_EQ(SysIntGet(sysvar::Serial), 0);  // no SCANDEF$: no port
  CloseScreenWindow(TopWindow());

  const WindowHandle first = (OpenUtilityScreen(kPort), TopWindow());
  EXPECT_EQ(SysIntGet(sysvar::Serial), 256);
  // A device port takes the next slot; the second scanner screen closes the
  // first scanner port before it opens its own, which takes slot 0 again.
  ASSERT_EQ(openSerialPort(T("COM1:9600,8,N,1")), 1);
  EXPECT_EQ(OpenUtilityScreen(kPort), 0);
  const WindowHandle second = TopWindow();
  EXPECT_EQ(SysIntGet(sysvar::Serial), 256);
  closeScanner(first);  // not the first screen's port any more
  EXPECT_EQ(SysIntGet(sysvar::Serial), 256);
  CloseScreenWindow(second);
  EXPECT_EQ(SysIntGet(sysvar::Serial), 0);
  closeSerialPort(1);

  testsupport::ScopedEnv missing("CORVANE_COM2", "/nonexistent/tty");
  ClearErrors();
  CloseScreenWindow(first);
  EXPECT_EQ(OpenUtilityScreen("SCANDEF$='COM2:9600,8,N,1'"), err::DeviceIOError);
  EXPECT_EQ(ErrorTextNow(), "COM2:9600,8,N,1");
  EXPECT_EQ(SysIntGet(sysvar::Serial), 0);
}

// What a wedge scan does, by the current field's SCANSET$ and SCANWIN$.
TEST_F(ScannerTest, ScansGoToTheFieldOrItsLookupWindow) {
  struct Case {
    const char* block;
    std::string code;
    const char* scan;   // _SCAN$ after it
    const char* field;  // field 1 after it, trimmed
    int32_t focus;      // the focused control
    bool lookup;        // command 18 reached the handler
  };
  const Case cases[] = {
      {"SCANSET$=_SCAN$:SCANWIN$=0", "ABC123", "ABC123", "ABC123", 2001, false},
      // 20 characters go on, 21 change nothing, not even _SCAN$.
      {"SCANSET$=_SCAN$:SCANWIN$=0", std::string(20, 'Y'), "YYYYYYYYYYYYYYYYYYYY", "YYYYYYYY", 2001,
       false},
      {"SCANSET$=_SCAN$:SCANWIN$=0", std::string(21, 'X'), "old", "PREV", 2000, false},
      {"SCANSET$=_SCAN$:SCANWIN$=0", "", "old", "PREV", 2000, false},
      // The value is the SCANSET$ expression's.
      {"SCANSET$='*'+_SCAN$:SCANWIN$=0", "77", "77", "*77", 2001, false},
      // Without a SCANSET$ item for the field only _SCAN$ changes.
      {"SCANSET$=',_SCAN$':SCANWIN$=0", "ABC", "ABC", "PREV", 2000, false},
      // SCANWIN$ true (or empty): the field is cleared and its lookup opens.
      {"SCANSET$=_SCAN$:SCANWIN$=FN#SLEN(_SCAN$)<5", "A1", "A1", "", 2000, true},
      {"SCANSET$=_SCAN$", "A1", "A1", "", 2000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block + (" " + c.code));
    ASSERT_EQ(execute(T("_SCAN$='old'")), 0);
    EXPECT_EQ(OpenUtilityScreen(c.block), 0);
    ASSERT_EQ(StoreFieldValue(valueflag::kTyped, 1, T("PREV")), 0);
    EXPECT_EQ(Wedge(c.code), 0);
    PumpMessages(0);
    EXPECT_EQ(Eval("_SCAN$"), c.scan);
    const std::string field = Value(1);
    EXPECT_EQ(field.substr(0, field.find_last_not_of(' ') + 1), c.field);
    EXPECT_EQ(platform::ControlId(platform::FocusedWindow()), c.focus);
    bool lookup = false;
    for (uint16_t command : g_commands) lookup |= command == command::kPerform;
    EXPECT_EQ(lookup, c.lookup);
    EXPECT_EQ(EnvCount(kGroupResults), 0);
    CloseScreenWindow(TopWindow());
    g_commands.clear();
  }
}

// A serial scan: the poll finds the bytes, the window's command 23 takes
// them, the scanner's Enter ends the code. A poll for a slot that is not
// the scanner's (its port closed meanwhile) is ignored.
TEST_F(ScannerTest, SerialScansArriveThroughThePoll) {
  ASSERT_EQ(OpenUtilityScreen(std::string(kPort) + "SCANSET$=_SCAN$:SCANWIN$=0"), 0);
  ASSERT_EQ(write(master_, "ABC123\r", 7), 7);
  usleep(20000);
  g_commands.clear();
  Script("pause 400\n");
  platform::WaitForInput();  // the pause starts
  platform::WaitForInput();  // the clock steps to the poll at 350 ms
  PumpMessages(0);
  EXPECT_EQ(g_commands.front(), command::kCustom);  // slot 0
  EXPECT_EQ(Eval("_SCAN$"), "ABC123");
  EXPECT_EQ(Value(1), "ABC123  ");
  EXPECT_EQ(platform::ControlId(platform::FocusedWindow()), 2001);

  ASSERT_EQ(execute(T("_SCAN$=''")), 0);
  ASSERT_EQ(write(master_, "XYZ\r", 4), 4);
  usleep(20000);
  platform::PostMessage(TopWindow(), kScanPollMessage, 1, 4);  // no scanner on slot 1
  PumpMessages(0);
  EXPECT_EQ(Eval("_SCAN$"), "");
  closeScanner(TopWindow());
  platform::PostMessage(TopWindow(), kScanPollMessage, 0, 4);  // its port has closed
  PumpMessages(0);
  EXPECT_EQ(Eval("_SCAN$"), "");
}

}  // namespace
}  // namespace rt
