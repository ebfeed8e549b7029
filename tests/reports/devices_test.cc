// Output devices: device strings and kinds, the printer table, translation
// and control codes, wrapping, paging and moves, files appended or
// rewritten, and write failures.
#include "reports/devices.h"

#include <string>

#include "expr/variables.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "platform/file_faults.h"
#include "tests/expr/console_result.h"
#include "tests/reports/reports_fixture.h"

namespace rt {
namespace {

class DevicesTest : public ReportsTest {
 protected:
  // A printer file: the header, `records` whole records, then `tail` bytes.
  void PrinterFile(const std::string& records, size_t tail) {
    Write("KVPRNP00.DAT", std::string(160, 'H') + records + std::string(tail, 'x'));
  }
  static std::string Record(const std::string& field0, const std::string& field1,
                            unsigned char width, unsigned char lines) {
    std::string r(96, '\0');
    r.replace(0, field0.size(), field0);
    r.replace(8, field1.size(), field1);
    r[80] = static_cast<char>(width);
    r[88] = static_cast<char>(lines);
    return r;
  }
  // Prints `text` on a device and closes it; the status of the print.
  Code PrintOn(const std::string& device, const std::string& text) {
    DeviceRecord d;
    EXPECT_EQ(Open(device, &d), 0) << device << ": " << ErrorTextNow();
    const Code code = Print(&d, text);
    EXPECT_EQ(closeDevice(&d), 0);
    return code;
  }
};

TEST_F(DevicesTest, DeviceStringsGiveKindAndGeometry) {
  struct Case {
    const char* device;
    Code status;
    uint8_t flags;
    uint16_t lines, width, step;
    const char* error_text;
  };
  const Case cases[] = {
      {"LPT1 /LP:66 /WD:132", 0, 0xC5, 66, 132, 1, ""},
      {"LPT1", 0, 0xC5, 72, 80, 1, ""},
      {"OUT.TXT/LP=20/WD:40/ST:2/VW:YES", 0, 0x81, 20, 40, 2, ""},
      {"PDF", 0, 0x81, 72, 80, 1, ""},
      {"X.PDF", 0, 0xA0, 72, 80, 1, ""},
      {"/LP:60", 0, 0x82, 60, 80, 1, ""},
      {"  CON  ", 0, 0x82, 72, 80, 1, ""},
      {"WIDE.PDF /LANDSCAPE/LP:30", 0, 0xA0, 30, 80, 1, ""},
  };
  for (const Case& c : cases) {
    ClearErrors();
    DeviceRecord d;
    EXPECT_EQ(Open(c.device, &d), c.status) << c.device;
    EXPECT_EQ(d.flags, c.flags) << c.device;
    EXPECT_EQ(d.pageLength, c.lines) << c.device;
    EXPECT_EQ(d.width, c.width) << c.device;
    EXPECT_EQ(d.step, c.step) << c.device;
    EXPECT_EQ(SysIntGet(sysvar::DevHig), c.lines) << c.device;
    EXPECT_EQ(SysIntGet(sysvar::DevWid), c.width) << c.device;
    if (c.status != 0) {
      EXPECT_EQ(ErrorTextNow(), c.error_text) << c.device;
    }
    closeDevice(&d);
  }
  DeviceRecord d;
  ASSERT_EQ(Open("OUT.TXT /VW:Y", &d), 0);
  EXPECT_EQ(d.view, 1);
  EXPECT_EQ(endDevice(&d), 0);  // the viewer is gone, the end still succeeds
  EXPECT_EQ(ErrorTextNow(), "ProcessChild");
  EXPECT_EQ(closeDevice(&d), 0);
}

TEST_F(DevicesTest, PrinterTableGivesSequencesAndDefaults) {
  // LPT1: width 132 (a byte above 127), 66 lines, ESC "M" for 0x0F and ESC
  // "P" as its off sequence; LPT2 has only 40 bytes, so it is beyond the table.
  PrinterFile(Record("\x1BM", "\x1BP", 132, 66), 40);
  DeviceRecord d;
  ASSERT_EQ(Open("LPT1", &d), 0);
  EXPECT_EQ(d.width, 132);
  EXPECT_EQ(d.pageLength, 66);
  ASSERT_EQ(Print(&d, std::string("a\x0F") + "\xE1\x14z"), 0);
  ASSERT_EQ(endDevice(&d), 0);
  ASSERT_EQ(closeDevice(&d), 0);
  // Off sequence at open, text (0x14 has no sequence), field 1 at the end,
  // the off sequence at close.
  EXPECT_EQ(Read("LPT1"),
            "\x1BP"
            "a\x1BM\xA0z"
            "\x1BP"
            "\x1BP");
  ASSERT_EQ(Open("LPT2", &d), 0);
  EXPECT_EQ(d.width, 80);
  EXPECT_EQ(d.pageLength, 72);
  ASSERT_EQ(closeDevice(&d), 0);
  // The same text in a plain file: letters stay, 0x0F becomes a space, 0x14 goes.
  EXPECT_EQ(PrintOn("PLAIN.TXT", std::string("a\x0F") + "\xE1\x14z"), 0);
  EXPECT_EQ(Read("PLAIN.TXT"), "a \xE1z");
}

TEST_F(DevicesTest, PortNamesResolveToFiles) {
  ASSERT_EQ(ConsoleResult("LPT3$='" + At("printer.out") + "'").substr(0, 1), "\"");
  EXPECT_EQ(PrintOn("LPT3", "to the port"), 0);
  EXPECT_EQ(Read("printer.out"), "to the port");
  EXPECT_EQ(PrintOn("usb0", "one "), 0);
  EXPECT_EQ(PrintOn("lp1", "two"), 0);
  EXPECT_EQ(Read("unixprn.txt"), "one two");
}

TEST_F(DevicesTest, WrappingAndPaging) {
  DeviceRecord d;
  ASSERT_EQ(Open("W.TXT/WD:80/LP:66", &d), 0);
  ASSERT_EQ(Print(&d, std::string(100, 'x')), 0);
  EXPECT_EQ(d.line, 2);
  EXPECT_EQ(d.column, 21);
  EXPECT_EQ(SysIntGet(sysvar::DevPos), 21);
  // Line 66, then a CR LF: page 2, line 1.
  ASSERT_EQ(moveDeviceTo(&d, 66, 1), 0);
  EXPECT_EQ(d.line, 66);
  ASSERT_EQ(Print(&d, "\r\n"), 0);
  EXPECT_EQ(d.page, 2);
  EXPECT_EQ(d.line, 1);
  // Line 70 on a 66-line page is line 4 of the next page (from line 1 of
  // page 2 that is line 4 of page 2); then line 2 lies behind: page 3.
  ASSERT_EQ(moveDeviceTo(&d, 70, 5), 0);
  EXPECT_EQ(d.page, 2);
  EXPECT_EQ(d.line, 4);
  EXPECT_EQ(d.column, 5);
  ASSERT_EQ(moveDeviceTo(&d, 2, 1), 0);
  EXPECT_EQ(d.page, 3);
  EXPECT_EQ(d.line, 2);
  // Line 0 counts as line 1 (it never comes, so the move would not end).
  ASSERT_EQ(moveDeviceTo(&d, 0, 5), 0);
  EXPECT_EQ(d.page, 4);
  EXPECT_EQ(d.line, 1);
  EXPECT_EQ(d.column, 5);
  // A column past the width is on the next line.
  ASSERT_EQ(moveDeviceTo(&d, 1, 85), 0);
  EXPECT_EQ(d.line, 2);
  EXPECT_EQ(d.column, 5);
  ASSERT_EQ(closeDevice(&d), 0);
  const std::string text = Read("W.TXT");
  EXPECT_EQ(text.substr(0, 104), std::string(80, 'x') + "\r\n" + std::string(20, 'x') + "\r\n");
}

TEST_F(DevicesTest, LogFilesAreAppendedOthersRewritten) {
  for (int run = 0; run < 2; run++) {
    EXPECT_EQ(PrintOn("OUT.LOG", "line\r\n"), 0);
    EXPECT_EQ(PrintOn("OUT.TXT", "line\r\n"), 0);
  }
  EXPECT_EQ(Read("OUT.LOG"), "line\r\nline\r\n");
  EXPECT_EQ(Read("OUT.TXT"), "line\r\n");
}

TEST_F(DevicesTest, FailedWritesAreTheResult) {
  DeviceRecord d;
  ASSERT_EQ(Open("/dev/full", &d), 0);
  ASSERT_EQ(Print(&d, "lost"), 0);  // collected
  EXPECT_EQ(closeDevice(&d), err::Any);
  EXPECT_EQ(d.block, nullptr);
  // A long text fills the collected block: the failure shows at once, and
  // the position stays.
  ASSERT_EQ(Open("/dev/full/WD:0", &d), 0);
  EXPECT_EQ(Print(&d, std::string(20000, 'y')), err::Any);
  EXPECT_EQ(d.column, 1);
  EXPECT_EQ(closeDevice(&d), 0);
  platform::testing::FailNext(platform::testing::Fault::Write, 2, 28);
  ASSERT_EQ(Open("FULL.TXT", &d), 0);
  ASSERT_EQ(Print(&d, "lost"), 0);
  EXPECT_NE(closeDevice(&d), 0);
}

}  // namespace
}  // namespace rt
