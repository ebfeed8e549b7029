// System printing: the report window of the console, raw jobs on printers,
// drawn pages as PDF (to a file or a printer), the printer chooser, and a
// private CUPS server receiving the jobs.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "expr/variables.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "platform/front_end.h"
#include "platform/headless.h"
#include "platform/windows.h"
#include "reports/dialog_printer.h"
#include "reports/spooled_printer.h"
#include "tests/reports/cups_server.h"
#include "tests/reports/reports_fixture.h"
#include "tests/support/scoped_env.h"
#include "windows/window_layer.h"

namespace rt {
namespace {

constexpr uint32_t kMainStyle = platform::style::kPopup | platform::style::kCaption;

class SystemPrintingTest : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    Folder("tmp");
    // Console reports keep their text in a file under `TEMP`; pointing it into the test folder
    // lets `TempFiles` see it being made, its mode and its removal.
    temp_ = std::make_unique<testsupport::ScopedEnv>("TEMP", At("tmp").c_str());
    // Every test starts with an empty event script, so windows can be opened; tests that need
    // input replace it by calling `Script` again.
    StartWindowLayer();
    Script("");
  }
  void TearDown() override {
    // Windows are torn down before the front end is dropped, and `TEMP` is restored before the
    // base fixture removes the folder it pointed into.
    WindowLayerReset();
    platform::UseFrontEnd(nullptr);
    temp_.reset();
    ReportsTest::TearDown();
  }

  // The headless front end reading these events.
  static void Script(const std::string& events) {
    // The events go through a temporary file rewound to its start, so the headless front end reads
    // them from the first line.
    std::FILE* f = std::tmpfile();
    std::fputs(events.c_str(), f);
    std::rewind(f);
    platform::StartHeadlessWith(f, true);
  }
  // The window the report windows are opened over.
  static WindowHandle MainWindow() {
    return CreateAppWindow(T("Main"), T("Main"), kMainStyle, kUseDefault, kUseDefault, 400, 300,
                           nullptr);
  }
  // The files in the TEMP folder.
  std::vector<std::string> TempFiles() const {
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(At("tmp"))) {
      files.push_back(e.path().string());
    }
    return files;
  }
  // Prints each line with CR LF.
  static Code Lines(DeviceRecord* d, int from, int to) {
    for (int i = from; i <= to; i++) {
      if (Code code = Print(d, "line" + std::to_string(i) + "\r\n")) return code;
    }
    return 0;
  }
  // Counts page objects in the PDF's bytes. `/Type /Pages` also contains `/Type /Page`, so the
  // 12-character comparison leaves out the page tree node and counts only the pages.
  static size_t Pages(const std::string& pdf) {
    size_t n = 0;
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos;
         at = pdf.find("/Type /Page", at + 1)) {
      if (pdf.compare(at, 12, "/Type /Pages") != 0) n++;
    }
    return n;
  }
  // The text of a PDF as pdftotext -layout gives it.
  std::string PdfText(const std::string& pdf) const {
    Write("page.pdf", pdf);
    std::string text;
    std::FILE* p = popen(("pdftotext -layout " + At("page.pdf") + " -").c_str(), "r");
    char buffer[4096];
    // Reads the tool's standard output to its end; `n` only counts the bytes of one read.
    for (size_t n; p != nullptr && (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) {
      text.append(buffer, n);
    }
    if (p != nullptr) pclose(p);
    return text;
  }

  std::unique_ptr<testsupport::ScopedEnv> temp_;
};

TEST_F(SystemPrintingTest, ReportWindowShowsTheTextAndItsButtons) {
  // Sets the report window's buttons; the dump shows them as 3001 `Print` and 3002 `Mail`.
  ASSERT_EQ(EnvSet(0, 9, T("Print,Mail")), 0);
  Script("dump\nkey PgDn\ndump\npress \"Mail\"\n");
  const WindowHandle main = MainWindow();
  DeviceRecord d;
  ASSERT_EQ(Open("CON/LP:6/WD:20", &d), 0);
  EXPECT_EQ(d.flags, 0x82);
  const std::vector<std::string> files = TempFiles();
  // Opening the console already creates exactly one file for the report text.
  ASSERT_EQ(files.size(), 1u);
  struct stat st;
  ASSERT_EQ(stat(files[0].c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // private to this user
  ASSERT_EQ(Lines(&d, 1, 6), 0);
  // The report window appears and is run inside `endDevice`, so the headless dumps it writes go to
  // standard output and are captured around that call.
  testing::internal::CaptureStdout();
  EXPECT_EQ(endDevice(&d), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  // Four rows of text below the buttons; PgDn shows the next four.
  EXPECT_NE(out.find("window \"ReportWin\"\n"), std::string::npos) << out;
  EXPECT_NE(out.find("field 1 \"line1\" read-only\nline \"line2\"\nline \"line3\"\n"
                     "line \"line4\"\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("button 3001 \"Print\" enabled\nbutton 3002 \"Mail\" enabled\n"),
            std::string::npos)
      << out;
  // The second page shows `line5` and `line6` and then an empty row, since only six lines were
  // printed.
  EXPECT_NE(out.find("field 1 \"line5\" read-only\nline \"line6\"\nline \"\"\n"), std::string::npos)
      << out;
  // Pressing `Mail`, the second button, leaves its position 2 in the current edit field variable.
  EXPECT_EQ(SysIntGet(sysvar::CurEdFld), 2);
  EXPECT_TRUE(platform::IsEnabled(main));
  // Closing the window removes the report's file.
  EXPECT_TRUE(TempFiles().empty());
  EXPECT_EQ(closeDevice(&d), 0);
}

TEST_F(SystemPrintingTest, EscClosesTheReportWindow) {
  Script("dump\nkey Esc\n");
  SysIntSet(sysvar::CurEdFld, 7);
  const WindowHandle main = MainWindow();
  DeviceRecord d;
  ASSERT_EQ(Open("", &d), 0);
  ASSERT_EQ(Print(&d, "Total\r\n"), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(endDevice(&d), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("button 3001 \"Cancel\" enabled\n"), std::string::npos) << out;
  // Closing with Esc leaves the variable as it was, unlike the button press in the previous test.
  EXPECT_EQ(SysIntGet(sysvar::CurEdFld), 7);  // no button was pressed
  EXPECT_TRUE(platform::IsEnabled(main));
  // Only the main window is left; the report window is gone.
  EXPECT_EQ(platform::TopLevelWindows().size(), 1u);
  EXPECT_TRUE(TempFiles().empty());
  EXPECT_EQ(closeDevice(&d), 0);
}

TEST_F(SystemPrintingTest, ConsoleFailuresLeaveNoFileAndTheOwnerEnabled) {
  const WindowHandle main = MainWindow();
  DeviceRecord d;
  // A text longer than the window takes.
  ASSERT_EQ(Open("CON", &d), 0);
  ASSERT_EQ(Print(&d, "x"), 0);
  // Growing the report file to 64 MiB makes its text too long for the window, which the end
  // reports as a string too long.
  ASSERT_EQ(truncate(TempFiles().at(0).c_str(), 67108864), 0);
  EXPECT_EQ(endDevice(&d), err::StringTooLong);
  EXPECT_TRUE(platform::IsEnabled(main));
  EXPECT_TRUE(TempFiles().empty());
  EXPECT_EQ(closeDevice(&d), 0);
  // A report that ends before its window (an error) removes the file too;
  // a second console meanwhile is refused and leaves the first one whole.
  ASSERT_EQ(Open("CON", &d), 0);
  ASSERT_EQ(Print(&d, "partial\r\n"), 0);
  DeviceRecord second;
  // The second opening is refused while the first report is still open, and the first report's
  // file stays.
  EXPECT_EQ(Open("CON", &second), err::DiskIO);
  EXPECT_EQ(TempFiles().size(), 1u);
  EXPECT_EQ(closeDevice(&d), 0);
  // Closing without an end, as after an error, still deletes the file.
  EXPECT_TRUE(TempFiles().empty());
  // No room for the window: the window stack is full.
  ASSERT_EQ(Open("CON", &d), 0);
  WindowHandle top = main;
  while (OpenWindowCount() < 32) top = MainWindow();
  EXPECT_EQ(endDevice(&d), err::WindowsControlError);
  // The topmost window must be enabled again even though the report window never opened.
  EXPECT_TRUE(platform::IsEnabled(top));
  EXPECT_TRUE(TempFiles().empty());
  EXPECT_EQ(closeDevice(&d), 0);
  // No folder for the file.
  testsupport::ScopedEnv missing("TEMP", At("none").c_str());
  EXPECT_EQ(Open("CON", &d), err::DiskIO);
  // A failed opening leaves no block behind in the record.
  EXPECT_EQ(d.block, nullptr);
}

TEST_F(SystemPrintingTest, DrawnPagesFollowTheLineLayout) {
  DeviceRecord d;
  ASSERT_EQ(Open("OUT.PDF/WD:0", &d), 0);
  EXPECT_EQ(d.flags, 0xA0);
  DrawnPage p = drawnPage();
  EXPECT_EQ(p.width, 4960);
  EXPECT_EQ(p.height, 7016);
  EXPECT_EQ(p.pages, 0);  // no page until a line is drawn
  ASSERT_EQ(Print(&d, "line1"), 0);
  p = drawnPage();
  EXPECT_EQ(p.pages, 1);
  // Portrait lines lie 100 apart from 350, so line k is drawn at 350 + (k − 1) × 100; `line65` is
  // at 6,750.
  EXPECT_EQ(p.y, 350);
  EXPECT_EQ(p.x, 280 + 5 * 54);  // b = 108: 54 pixels a character
  ASSERT_EQ(Print(&d, "\r\n"), 0);
  EXPECT_EQ(drawnPage().y, 450);
  EXPECT_EQ(drawnPage().x, 280);
  ASSERT_EQ(Lines(&d, 2, 64), 0);
  ASSERT_EQ(Print(&d, "line65"), 0);
  EXPECT_EQ(drawnPage().y, 6750);
  EXPECT_EQ(drawnPage().pages, 1);
  // `line66` would fall at 6,850, past the limit, so it begins page 2 at 450 and its own CR LF
  // moves on to 450 again after it is drawn at 350.
  ASSERT_EQ(Print(&d, "\r\nline66\r\n"), 0);  // past 6,805: a new page
  EXPECT_EQ(drawnPage().pages, 2);
  EXPECT_EQ(drawnPage().y, 450);

  // Leading codes choose the font of their line and the lines after it.
  struct Case {
    std::string line;
    int32_t width;
    bool bold, underline;
  };
  const Case cases[] = {
      {"\x1C\x10"
       "Bold and underlined",
       54, true, true},
      {"Next line keeps it", 54, true, true},
      {"\x0F"
       "Condensed",
       32, false, false},
      {"\x0E"
       "Expanded",
       104, false, false},
      {"\x11Normal again", 54, false, false},
  };
  for (const Case& c : cases) {
    // Each case prints one line; the font state is read after its CR LF, so a line without codes
    // shows that the earlier settings persist.
    ASSERT_EQ(Print(&d, c.line + "\r\n"), 0);
    p = drawnPage();
    EXPECT_EQ(p.char_width, c.width) << c.line;
    EXPECT_EQ(p.bold, c.bold) << c.line;
    EXPECT_EQ(p.underline, c.underline) << c.line;
  }
  ASSERT_EQ(closeDevice(&d), 0);
  const std::string pdf = Read("OUT.PDF");
  // `rfind` at position 0 only matches at the start, so this checks that the file begins with the
  // header.
  EXPECT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
  EXPECT_EQ(Pages(pdf), 2u);
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("line65"), std::string::npos) << text;
  EXPECT_NE(text.find("Bold and underlined"), std::string::npos) << text;
  EXPECT_NE(text.find("Next line keeps it"), std::string::npos) << text;
  // `pdftotext` separates pages with a form feed, so `line66` directly after the first one means
  // it opens page 2.
  EXPECT_EQ(text.find("line66"), text.find("\f") + 1) << text;  // first on page 2
}

TEST_F(SystemPrintingTest, LandscapeTurnsThePage) {
  DeviceRecord d;
  ASSERT_EQ(Open("WIDE.PDF/LANDSCAPE", &d), 0);
  ASSERT_EQ(Print(&d, "A"), 0);
  DrawnPage p = drawnPage();
  EXPECT_EQ(p.width, 7016);
  EXPECT_EQ(p.height, 4960);
  EXPECT_EQ(p.y, 248);
  // One character, `A`, advances the start by half of the 90.
  EXPECT_EQ(p.x, 198 + 45);  // b = 90
  ASSERT_EQ(Print(&d, "\r\n"), 0);
  EXPECT_EQ(drawnPage().y, 248 + 126);  // 36 lines: (4,960 x 92 / 100) / 36
  ASSERT_EQ(Lines(&d, 2, 37), 0);
  EXPECT_EQ(drawnPage().pages, 1);  // the limit is 4,811
  ASSERT_EQ(Lines(&d, 38, 38), 0);
  EXPECT_EQ(drawnPage().pages, 2);
  ASSERT_EQ(closeDevice(&d), 0);
  EXPECT_EQ(Pages(Read("WIDE.PDF")), 2u);
  // A PDF file that cannot be made fails the opening with its name.
  ClearErrors();
  // The folder in the name does not exist, so the PDF cannot be created and the name becomes the
  // error text.
  EXPECT_EQ(Open("NONE\\X.PDF", &d), err::DeviceIOError);
  EXPECT_EQ(ErrorTextNow(), "NONE\\X.PDF");
}

// With no server to ask, no system printer exists.
TEST_F(SystemPrintingTest, WithoutPrintersFilesStayFiles) {
  // Port 1 on the loopback address has no server; `cupsSetServer(nullptr)` makes the CUPS library
  // take its server again from the environment.
  testsupport::ScopedEnv server("CUPS_SERVER", "127.0.0.1:1");
  cupsSetServer(nullptr);
  SysIntSet(sysvar::SysCompat, 0x80);
  DeviceRecord d;
  EXPECT_EQ(Open("WINPRN", &d), err::InternalError);
  EXPECT_EQ(d.block, nullptr);
  // Without a printer of that name, the device string is taken as a file and created with that
  // name.
  ASSERT_EQ(Open("Office Laser", &d), 0);
  EXPECT_EQ(d.flags, 0x81);
  EXPECT_EQ(closeDevice(&d), 0);
  EXPECT_TRUE(NativeExists("Office Laser"));
  EXPECT_EQ(openSpooledPrinter(T(""), T("Corvane")), err::InternalError);
  EXPECT_EQ(printerExists(T("Office Laser")), err::BadInputData);
  cupsSetServer(nullptr);
}

class CupsPrintingTest : public SystemPrintingTest {
 protected:
  void SetUp() override {
    SystemPrintingTest::SetUp();
    // When `cupsd` is missing the CUPS tests are skipped, not failed; the private server must be
    // running before any printer is opened.
    if (!testsupport::CupsServer::Installed()) {
      GTEST_SKIP() << "cupsd is not installed: the cups package could not be installed";
    }
    ASSERT_TRUE(cups_.Start()) << "the private CUPS server did not start";
    SysIntSet(sysvar::SysCompat, 0x80);
    ASSERT_EQ(EnvSet(0, slot::kAppDescription, T("Corvane")), 0);
  }
  testsupport::CupsServer cups_;
};

TEST_F(CupsPrintingTest, ReportArrivesByteForByte) {
  DeviceRecord d;
  ASSERT_EQ(Open("corvane/LP:0", &d), 0) << ErrorTextNow();
  EXPECT_EQ(d.flags, 0x90);
  ASSERT_EQ(Print(&d,
                  "Total \xE1\x0F"
                  " 12\r\n"),
            0);
  // Three hundred lines more still make a single job: the server must hold exactly one job with
  // the whole text.
  ASSERT_EQ(Lines(&d, 1, 300), 0);
  ASSERT_EQ(endDevice(&d), 0);
  ASSERT_EQ(closeDevice(&d), 0);
  // The expected job is the printed bytes as they must arrive, with the 300 lines after the first
  // one.
  std::string expected = "Total \xE1  12\r\n";
  for (int i = 1; i <= 300; i++) expected += "line" + std::to_string(i) + "\r\n";
  const std::vector<std::string> jobs = cups_.Jobs(1);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0], expected);
}

TEST_F(CupsPrintingTest, JobsThatCannotStartFailTheOpening) {
  DeviceRecord d;
  // A printer that rejects jobs fails the opening at once, naming the printer, and leaves no block
  // in the record.
  ASSERT_TRUE(cups_.Admin("cupsreject corvane"));
  ClearErrors();
  EXPECT_EQ(Open("corvane", &d), err::DeviceIOError);
  EXPECT_EQ(ErrorTextNow(), "corvane");
  EXPECT_EQ(d.block, nullptr);
  ASSERT_TRUE(cups_.Admin("cupsaccept corvane"));
  // A disabled printer that still accepts jobs fails the opening too.
  ASSERT_TRUE(cups_.Admin("cupsdisable corvane"));
  EXPECT_EQ(Open("corvane", &d), err::DeviceIOError);
  ASSERT_TRUE(cups_.Admin("cupsenable corvane"));
  ClearErrors();
  // An unknown printer name is bad input rather than a device error, and its name becomes the
  // error text.
  EXPECT_EQ(openSpooledPrinter(T("nosuch"), T("Corvane")), err::BadInputData);
  EXPECT_EQ(ErrorTextNow(), "nosuch");
  // A server that goes away in the middle of a job: the end fails.
  ASSERT_EQ(openSpooledPrinter(T(""), T("Corvane")), 0);
  // Killing the server after the job has started makes only the close fail; the write before it
  // gives no status to check.
  cups_.Kill();
  writeSpooled(T("lost"));
  EXPECT_EQ(closeSpooledPrinter(), err::DeviceIOError);
  EXPECT_TRUE(cups_.Jobs(0).empty());
}

TEST_F(CupsPrintingTest, DrawnPagesArriveAsPdf) {
  // The first opening reads Esc and cancels the printer chooser; the second reads Enter and takes
  // the printer it offers.
  Script("key Esc\nkey Enter\n");
  DeviceRecord d;
  EXPECT_EQ(Open("WINPRN", &d), err::UserCanceled);  // the chooser cancelled
  ASSERT_EQ(Open("WINPRN", &d), 0);
  EXPECT_EQ(d.flags, 0x80);
  // At 65 lines a page, as traced in the drawn-page test, 66 lines make two pages in the job.
  ASSERT_EQ(Lines(&d, 1, 66), 0);
  ASSERT_EQ(closeDevice(&d), 0);
  const std::vector<std::string> jobs = cups_.Jobs(1);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].rfind("%PDF-1.4\n", 0), 0u);
  EXPECT_EQ(Pages(jobs[0]), 2u);
  const std::string text = PdfText(jobs[0]);
  EXPECT_NE(text.find("line1\n"), std::string::npos) << text;
  EXPECT_NE(text.find("line65\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("line66"), text.find("\f") + 1) << text;
}

}  // namespace
}  // namespace rt
