// The corvane-data tool: the sample dictionary's layout as it lists it, and
// its failures.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/support/run_program.h"

namespace {

using testsupport::RunProgram;
using testsupport::RunResult;
using testsupport::TempFolder;
using testsupport::WriteFile;

// Runs the tool in `folder` as its working folder.
RunResult RunTool(const std::string& folder, const std::vector<std::string>& args) {
  return RunProgram(CORVANE_DATA_BIN, folder, args);
}

// Key parts are written as (offset,width) in key order; for example, articles key 2 is FAMILY at
// 50 followed by CODE at 0.
const char kSampleListing[] = R"(file 1 clients, folder "DATA", record length 155, 2 keys
  key 1: (0,6)
  key 2: (6,40) (0,6)
  field 1 CODE: offset 0, width 6, type N
  field 2 NAME: offset 6, width 40, type A
  field 3 ADDRESS: offset 46, width 40, type A
  field 4 CITY: offset 86, width 30, type A
  field 5 PHONE: offset 116, width 15, type A
  field 6 BALANCE: offset 131, width 12, type N
  field 7 CREDIT: offset 143, width 12, type N
file 2 articles, folder "DATA", record length 72, 2 keys
  key 1: (0,10)
  key 2: (50,4) (0,10)
  field 1 CODE: offset 0, width 10, type A
  field 2 DESCRIPTION: offset 10, width 40, type A
  field 3 FAMILY: offset 50, width 4, type A
  field 4 PRICE: offset 54, width 10, type N
  field 5 STOCK: offset 64, width 8, type N
file 3 orders, folder "DATA", record length 35, 2 keys
  key 1: (0,8)
  key 2: (8,6) (14,8) (0,8)
  field 1 NUMBER: offset 0, width 8, type N
  field 2 CLIENT: offset 8, width 6, type N
  field 3 DATE: offset 14, width 8, type D
  field 4 STATUS: offset 22, width 1, type A
  field 5 TOTAL: offset 23, width 12, type N
file 4 ordlines, folder "DATA", record length 52, 1 key
  key 1: (0,12)
  field 1 ORDER: offset 0, width 8, type N
  field 2 N_LINE: offset 8, width 4, type N
  field 3 ARTICLE: offset 12, width 10, type A
  field 4 QUANTITY: offset 22, width 8, type N
  field 5 PRICE: offset 30, width 10, type N
  field 6 AMOUNT: offset 40, width 12, type N
file 5 invoices, folder "DATA", record length 43, 2 keys
  key 1: (0,8)
  key 2: (8,6) (0,8)
  field 1 NUMBER: offset 0, width 8, type N
  field 2 CLIENT: offset 8, width 6, type N
  field 3 DATE: offset 14, width 8, type D
  field 4 ORDER: offset 22, width 8, type N
  field 5 AMOUNT: offset 30, width 12, type N
  field 6 PAID: offset 42, width 1, type L
file 6 orderdoc, folder "DATA", record length 78, 1 key
  key 1: (0,8) (8,4)
  field 1 NUMBER: offset 0, width 8, type N
  field 2 N_LINE: offset 8, width 4, type N
  field 3 CLIENT: offset 12, width 6, type N
  field 4 DATE: offset 18, width 8, type D
  field 5 ARTICLE: offset 26, width 10, type A
  field 6 QUANTITY: offset 36, width 8, type N
  field 7 PRICE: offset 44, width 10, type N
  field 8 AMOUNT: offset 54, width 12, type N
  field 9 TOTAL: offset 66, width 12, type N
)";

// Customers, articles, orders with their lines, invoices and order documents: keys over more
// than one field, and order lines keyed by default up to N_LINE.
TEST(CorvaneData, ListsTheSampleDictionary) {
  // The working folder is empty, so the listing can only come from the folder that --app names.
  TempFolder elsewhere;
  RunResult r = RunTool(elsewhere.path(), {"files", "--app", SOURCE_DIR "/sample"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, kSampleListing);
  EXPECT_EQ(r.err, "");
}

TEST(CorvaneData, DefaultsToTheCurrentFolderAndCV) {
  TempFolder app;
  // With neither --app nor --apname, the tool reads CVDICC.DAT from the working folder.
  WriteFile(app / "CVDICC.DAT", "01*DATA*01CLIENTS\r\n01       006 N CODE\r\n");
  // This dictionary's folder part is empty, which the listing then shows as "".
  WriteFile(app / "ZZDICC.DAT", "01**01OTHER\r\n01       002 A X\r\n31<0001002\r\n");
  RunResult r = RunTool(app.path(), {"files"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out,
            "file 1 clients, folder \"DATA\", record length 6, 1 key\n  key 1: (0,6)\n"
            "  field 1 CODE: offset 0, width 6, type N\n");
  // The listing of file other shows that --apname ZZ0001 makes the tool read ZZDICC.DAT instead.
  r = RunTool(app.path(), {"files", "--apname", "ZZ0001"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // Only the first line is compared.
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "file 1 other, folder \"\", record length 2, 1 key");
}

TEST(CorvaneData, FailuresGiveTheRuntimeCodeAndItsMessage) {
  TempFolder app;
  // The width "0x6" is not a number, so the plain files command meets a syntax error.
  WriteFile(app / "CVDICC.DAT", "01*DATA*01CLIENTS\r\n01       0x6 N CODE\r\n");
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string message;
  } cases[] = {
      {{"files"}, 147, "Error SINTAXERROR(DataFile): "},
      {{"files", "--apname", "QQ"}, 164, "Error File Not Found(DataFile): "},
      {{"files", "--apname", "Q"}, 156, "LOADSTRERROR"},
      {{"files", "--app", app / "none"}, 164, "cannot enter the folder"},
      {{}, 2, "usage: corvane-data files"},
      {{"list"}, 2, "usage:"},
      {{"files", "--app"}, 2, "usage:"},
      {{"files", "--color", "red"}, 2, "usage:"},
  };
  // Every failure leaves standard output empty and puts its reason on standard error.
  for (const Case& c : cases) {
    RunResult r = RunTool(app.path(), c.args);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

// Asked for, anywhere, the usage goes to standard output, as a bad command
// line gives it on standard error, and no command runs.
TEST(CorvaneData, HelpOnStandardOutput) {
  TempFolder app;
  // A bare invocation is a bad command line; its usage text on standard error serves as the
  // reference.
  const std::string usage = RunTool(app.path(), {}).err;
  // An rfind from position 0 tests that the text starts with the usage line.
  EXPECT_EQ(usage.rfind("usage: corvane-data files", 0), 0u) << usage;
  // --help wins wherever it stands, even before an --app that names a missing folder, so the exit
  // code of 0 shows that no command ran.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                               {"files", "--help"},
                                               {"list", "--help", "--app", "none"}}) {
    RunResult r = RunTool(app.path(), args);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, usage);
  }
}

}  // namespace
