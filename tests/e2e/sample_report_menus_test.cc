// End-to-end: the sample's reports run from its start menu and from RUN
// options, headless, over fixture data imported with corvane-data; the file
// devices' bytes are compared with the expected printouts.
#include <filesystem>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/support/run_program.h"

namespace {

using testsupport::ReadFile;
using testsupport::RunProgram;
using testsupport::RunResult;
using testsupport::RunScript;
using testsupport::TempFolder;
using testsupport::WriteFile;

const std::string kFixtures = SOURCE_DIR "/tests/fixtures/reports/";

// A copy of the sample with the fixture's customers, articles and orders;
// corvane runs in it, so the file devices write there.
class SampleReportMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy(SOURCE_DIR "/sample", app_, std::filesystem::copy_options::recursive);
    for (const char* file : {"CLIENTS", "ARTICLES", "ORDERS", "ORDLINES"}) {
      std::string input = file;
      for (char& c : input) c = static_cast<char>(std::tolower(c));
      input += ".in";
      WriteFile(app_ + "/" + input, ReadFile(kFixtures + input));
      const RunResult r = RunProgram(CORVANE_DATA_BIN, app_, {"import", file, input, "--app", "."});
      ASSERT_EQ(r.exit_code, 0) << file << ": " << r.err;
    }
  }
  RunResult Run(const std::string& script, const std::vector<std::string>& args = {}) {
    std::vector<std::string> all{"/DPATH:."};
    all.insert(all.end(), args.begin(), args.end());
    return RunScript(CORVANE_BIN, app_, all, script);
  }
  std::string Output(const std::string& name) { return ReadFile(app_ + "/" + name); }

  TempFolder root_;
  std::string app_ = root_ / "app";
};

// Each menu entry asks its limits, prints on the device typed in the
// dialog, asks again with the last values, and a cancel ends it. Empty
// limits print everything: the printouts of the report tool.
TEST_F(SampleReportMenus, MenuEntriesAskTheLimitsAndPrintOnTheChosenDevice) {
  struct Case {
    const char* entry;
    const char* device;
    const char* expected;
  } cases[] = {
      {"Customer list", "CUSTOMERS.TXT", "customers.txt"},
      {"Stock list", "STOCK.TXT", "stock.txt"},
      {"Orders", "ORDERS.TXT", "orders.txt"},
  };
  for (const Case& c : cases) {
    const RunResult r = Run(std::string("press \"Reports\"\npress \"") + c.entry +
                            "\"\nfocus 2002\ntype " + c.device + "\npress \"Ok\"\ndump\nkey Esc\n");
    EXPECT_EQ(r.exit_code, 0) << c.entry;
    EXPECT_EQ(r.err, "") << c.entry;
    EXPECT_EQ(Output(c.device), ReadFile(kFixtures + c.expected)) << c.entry;
    // The second question offers the device typed the first time.
    EXPECT_EQ(r.out.rfind("window \"Report Limits Capture\"\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(std::string("field 2002 \"") + c.device + "\""), std::string::npos)
        << r.out;
  }
}

// The limits bound the key (names from H to M); a lower limit past the last
// key shows Out of Data and prints nothing; conditions filter the orders.
TEST_F(SampleReportMenus, LimitsBoundTheReport) {
  RunResult r =
      Run("press \"Reports\"\npress \"Customer list\"\ntype H\nkey Tab\ntype M\nkey Tab\n"
          "type HM.TXT\nkey Enter\nfocus 2000\ntype Z\nfocus 2002\ntype Z.TXT\npress \"Ok\"\n"
          "key Esc\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "Information Message: Out of Data\n");
  EXPECT_EQ(Output("HM.TXT"),
            "Corvane Customer list Page   1\r\n\r\n"
            "  Code Name                 City                Balance\r\n"
            "------ -------------------- -------------- ------------\r\n"
            "     1 Harbour Traders      Portsmouth         1,250.50\r\n"
            "     2 Mill Lane Stores     Bristol              -80.00\r\n"
            "                                     Total     1,170.50\r\n");
  EXPECT_FALSE(std::filesystem::exists(app_ + "/Z.TXT"));

  r = Run("type 100002\nkey Tab\nkey Tab\ntype ONE.TXT\npress \"Ok\"\nkey Esc\n",
          {"/RUN:Report REPORTS.PPN,3"});
  EXPECT_EQ(r.exit_code, 0);
  const std::string all = ReadFile(kFixtures + "orders.txt");
  EXPECT_EQ(Output("ONE.TXT"), all.substr(all.find("Corvane Order   100002")));
}

// RUN options with a report request: the device, the layout and the
// FILE list; without a device the output goes to reports.txt, said in a
// box; the console shows the report window until the script ends; a
// numbered second item is refused.
// (A "/" in an option's value is read as "\", so the devices take their
// default page of 72 lines.)
TEST_F(SampleReportMenus, ReportRequestsFromTheRunOption) {
  struct Case {
    const char* run;
    int exit_code;
    const char* err;
    const char* output;
  } cases[] = {
      {"/RUN:Report REQ.TXT,CUSTLIST.RPT, FILE=CLIENTS", 0, "", "REQ.TXT"},
      {"/RUN:Report 'REQ'+'2.TXT':CUSTLIST.RPT: FILE=CLIENTS", 0, "", "REQ2.TXT"},
      {"/RUN:Report ,CUSTLIST.RPT, FILE=CLIENTS", 0, "Information Message: reports.txt\n",
       "reports.txt"},
      {"/RUN:Report CON,CUSTLIST.RPT, FILE=CLIENTS", 0, "", nullptr},
      {"/RUN:Report CUSTLIST,3", 147, "Fatal Error Ocurred: Error SINTAXERROR: CUSTLIST,3\n",
       nullptr},
  };
  const std::string list = ReadFile(kFixtures + "customers.txt");
  std::string page = list;
  for (size_t lines = 8; lines < 72; lines++) page += "\r\n";
  for (const Case& c : cases) {
    const RunResult r = Run("", {c.run});
    EXPECT_EQ(r.exit_code, c.exit_code) << c.run;
    EXPECT_EQ(r.err, c.err) << c.run;
    if (c.output != nullptr) {
      EXPECT_EQ(Output(c.output), page) << c.run;
    }
  }
}

}  // namespace
