// The sample's reports run by corvane-eval --report over fixture data
// imported with corvane-data, compared byte for byte with the expected
// printouts.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/support/run_program.h"

namespace {

using testsupport::ReadFile;
using testsupport::RunProgram;
using testsupport::RunResult;
using testsupport::TempFolder;
using testsupport::WriteFile;

// Folder holding both the import inputs and the expected printouts; each case reads its `.in`
// files and its expected text from here.
const std::string kFixtures = FIXTURES_DIR "/reports/";

// Each test gets a fresh application folder with the sample's files and the four imported data
// files, so the reports never see state left by another test.
class SampleReports : public ::testing::Test {
 protected:
  void SetUp() override {
    // These are copied from the sample as they stand; a report that needs a further sample file
    // fails until its name is added here.
    for (const char* name : {"CVDICC.DAT", "CVREL.DAT", "CVRELUP.DAT", "CVCLCUSR.DAT",
                             "CUSTLIST.RPT", "STOCK.RPT", "ORDER.RPT"}) {
      WriteFile(app_ / name, ReadFile(std::string(SOURCE_DIR "/sample/") + name));
    }
    // Created before any import; the import has to find this folder in the application folder.
    ASSERT_EQ(mkdir((app_ / "DATA").c_str(), 0755), 0);
    for (const auto& [file, input] :
         std::vector<std::pair<std::string, std::string>>{{"CLIENTS", "clients.in"},
                                                          {"ARTICLES", "articles.in"},
                                                          {"ORDERS", "orders.in"},
                                                          {"ORDLINES", "ordlines.in"}}) {
      WriteFile(app_ / input, ReadFile(kFixtures + input));
      // The import runs inside the application folder and is given the copy of the input placed
      // there; the first failing import stops the setup with its error output.
      const RunResult r = RunProgram(CORVANE_DATA_BIN, app_.path(), {"import", file, input});
      ASSERT_EQ(r.exit_code, 0) << file << ": " << r.err;
    }
  }

  // Extra arguments go after the request, so an option such as `--device` is read together with
  // it; the working folder is the application folder, so relative output names land there.
  RunResult Report(const std::string& request, const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = {"--app", app_.path(), "--report", request};
    args.insert(args.end(), more.begin(), more.end());
    return RunProgram(CORVANE_EVAL_BIN, app_.path(), args);
  }

  TempFolder app_;
};

TEST_F(SampleReports, PrintoutsMatchTheExpectedFiles) {
  struct Case {
    const char* request;
    const char* output;
    const char* expected;
  };
  // Each request's first item names the file that the case then reads back; the third case feeds
  // one layout from two data files.
  const Case cases[] = {
      {"OUT.TXT/LP:0,CUSTLIST.RPT,/FILE=CLIENTS", "OUT.TXT", "customers.txt"},
      {"STOCK.TXT/LP:30,STOCK.RPT,/FILE=ARTICLES/INDEX=2", "STOCK.TXT", "stock.txt"},
      {"ORD.TXT/LP:12,ORDER.RPT,/FILE=ORDERS,ORDLINES", "ORD.TXT", "orders.txt"},
  };
  for (const Case& c : cases) {
    const RunResult r = Report(c.request);
    EXPECT_EQ(r.exit_code, 0) << c.request << ": " << r.out << r.err;
    EXPECT_EQ(ReadFile(app_ / c.output), ReadFile(kFixtures + c.expected)) << c.request;
  }
}

TEST_F(SampleReports, DeviceOptionAndFailures) {
  // The printout goes to `OTHER.TXT` rather than the request's `OUT.TXT`, byte for byte the same
  // as `customers.txt`.
  RunResult r = Report("OUT.TXT,CUSTLIST.RPT,/FILE=CLIENTS", {"--device", "OTHER.TXT/LP:0"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(ReadFile(app_ / "OTHER.TXT"), ReadFile(kFixtures + "customers.txt"));
  // A full disk shows when the collected output is written.
  r = Report("OUT.TXT,CUSTLIST.RPT,/FILE=CLIENTS", {"--device", "/dev/full"});
  EXPECT_EQ(r.exit_code, 1);
  // Only the first ten characters are compared, so the message may go on with any detail after the
  // code.
  EXPECT_EQ(r.out.substr(0, 10), "error 6553");
  r = Report("OUT.TXT,NOSUCH.RPT,/FILE=CLIENTS");
  EXPECT_EQ(r.exit_code, 1);
  // A missing layout is reported with the same code as a missing library below, and the message
  // carries the missing file's name.
  EXPECT_NE(r.out.find("error 164"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("NOSUCH.RPT"), std::string::npos) << r.out;
  // --device without --report is a bad command line.
  EXPECT_EQ(RunProgram(CORVANE_EVAL_BIN, app_.path(), {"--device", "X"}).exit_code, 2);
}

TEST_F(SampleReports, LibraryFunctionsServeTheLayout) {
  // Library of one function that returns twice its numeric argument.
  WriteFile(app_ / "LIB.PRC", "DEF_FN Twice\nLOCALVARS N#\nN#*2\nEND\n");
  WriteFile(app_ / "LIB.RPT", std::string("01001###\x17") + "EXEC$('21';'Twice')\r\n");
  RunResult r = Report("LIB.TXT/LP:0,LIB.RPT;LIB.PRC");
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  // The layout calls the library function with 21 and prints its result, 42, in the field.
  EXPECT_EQ(ReadFile(app_ / "LIB.TXT"), " 42\r\n");
  r = Report("LIB.TXT/LP:0,LIB.RPT;NONE.PRC");
  // A library file that does not exist fails the whole report rather than only the call.
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out.find("error 164"), std::string::npos) << r.out;
}

}  // namespace
