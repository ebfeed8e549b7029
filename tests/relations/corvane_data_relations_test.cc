// corvane-data writing as a screen writes, over the sample application: an
// import and a delete with --relations keep the stock and the order totals
// in step; select lists a selection.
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

// Each test gets the sample dictionary files, an empty DATA folder, and two articles, two orders
// and one client imported without relations.
class CorvaneDataRelations : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"CVDICC.DAT", "CVREL.DAT", "CVRELUP.DAT"}) {
      WriteFile(app_ / name, ReadFile(std::string(SOURCE_DIR "/sample/") + name));
    }
    // mkdir must succeed, so DATA must not exist before SetUp.
    ASSERT_EQ(mkdir((app_ / "DATA").c_str(), 0755), 0);
    Import("ARTICLES", "1001|Widget, blue|TOOL|12.50|100\n1002|Bolt M6|HARD|0.20|5000\n", {}, 0);
    Import("ORDERS", "100001|1|20240105|O|0\n100002|1|20240106|O|0\n", {}, 0);
    Import("CLIENTS", "1|Harbour Traders|Quay 3|Portsmouth|023 9200|0|5000\n", {}, 0);
  }

  RunResult Run(const std::vector<std::string>& args) {
    return RunProgram(CORVANE_DATA_BIN, app_.path(), args);
  }
  // The lines are written to in.txt, replacing any earlier contents. The arguments in more go
  // after the file names.
  void Import(const std::string& file, const std::string& lines, std::vector<std::string> more,
              int exit_code) {
    WriteFile(app_ / "in.txt", lines);
    std::vector<std::string> args = {"import", file, "in.txt"};
    args.insert(args.end(), more.begin(), more.end());
    const RunResult r = Run(args);
    ASSERT_EQ(r.exit_code, exit_code) << file << ": " << r.err;
  }
  // The file must pass check with "ok" before it is listed, so every listing is also an integrity
  // test.
  std::string List(const std::string& file) {
    EXPECT_EQ(Run({"check", file}).out, "ok\n") << file;
    return Run({"list", file}).out;
  }

  TempFolder app_;
};

TEST_F(CorvaneDataRelations, ImportAndDeleteKeepStockAndTotalsInStep) {
  WriteFile(app_ / "lines.txt",
            "100001|1|1001|3|12.50|37.50\n"
            "100001|2|1002|40|0.20|8.00\n"
            "100001|2|1001|1|12.50|12.50\n"
            "100002|1|1002|10|0.20|2.00\n");
  // The third line repeats the key 100001|2, so it fails with Bad Key (status 5) and the exit code
  // is 1. The other three lines are added.
  RunResult r = Run({"import", "ORDLINES", "lines.txt", "--relations"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "added 3\n");
  EXPECT_EQ(r.err, "corvane-data: lines.txt line 3: Bad Key (status 5)\n");
  // Stock goes down by the imported quantities: 100-3=97 and 5000-40-10=4950.
  EXPECT_EQ(List("ARTICLES"),
            "1001|Widget, blue|TOOL|     12.50|      97\n1002|Bolt M6|HARD|      0.20|    4950\n");
  // The order totals are the sums of their lines: 37.50+8.00=45.5 for 100001 and 2.00 for 100002.
  EXPECT_EQ(List("ORDERS"),
            "  100001|     1|20240105|O|        45.5\n"
            "  100002|     1|20240106|O|           2\n");
  r = Run({"delete", "ORDLINES", "--key", "1", "  100001   2", "--relations"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(List("ARTICLES"),
            "1001|Widget, blue|TOOL|     12.50|      97\n1002|Bolt M6|HARD|      0.20|    4990\n");
  // Without --relations the writes are plain.
  r = Run({"delete", "ORDLINES", "--key", "1", "  100001   1"});
  // This delete is plain, so article 1001 stays at 97 although its line is gone.
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(List("ORDLINES"), "  100002|   1|1002|      10|      0.20|        2.00\n");
  EXPECT_EQ(List("ARTICLES"),
            "1001|Widget, blue|TOOL|     12.50|      97\n1002|Bolt M6|HARD|      0.20|    4990\n");
  // With relations, the invoice total 45.50 is added to the client's sixth field, which goes from
  // 0 to 45.5.
  Import("INVOICES", "500001|1|20240110|100001|45.50|0\n", {"--relations"}, 0);
  EXPECT_EQ(List("CLIENTS"),
            "     1|Harbour Traders|Quay 3|Portsmouth|023 9200|        45.5|        5000\n");
}

TEST_F(CorvaneDataRelations, AFileTheRelationsCannotReachFailsEachLineItsRecordStays) {
  // The articles' data file cannot be opened: a folder stands in its place.
  ASSERT_EQ(std::remove((app_ / "DATA/articles.FD").c_str()), 0);
  // The articles data file is replaced by a folder of the same name.
  ASSERT_EQ(mkdir((app_ / "DATA/articles.FD").c_str(), 0755), 0);
  WriteFile(app_ / "lines.txt", "100001|1|1001|3|12.50|37.50\n");
  // The line is written to ORDLINES, but its stock update fails. It is not counted, so the output
  // is "added 0" and the exit code is 1.
  const RunResult r = Run({"import", "ORDLINES", "lines.txt", "--relations"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "added 0\n");
  EXPECT_NE(r.err.find("file 2, which the relations reach:"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("lines.txt line 1: Error"), std::string::npos) << r.err;
  // The line was written before its update failed.
  EXPECT_EQ(List("ORDLINES"), "  100001|   1|1001|       3|     12.50|       37.50\n");
}

TEST_F(CorvaneDataRelations, SelectListsTheSelectedRecords) {
  Import("ORDLINES",
         "100001|1|1001|3|12.50|37.50\n100001|2|1002|40|0.20|8.00\n100002|1|1002|10|0.20|2.00\n",
         {}, 0);
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string out;
  };
  const std::string one = "  100001|   1|1001|       3|     12.50|       37.50\n";
  const std::string two = "  100001|   2|1002|      40|      0.20|        8.00\n";
  const std::string three = "  100002|   1|1002|      10|      0.20|        2.00\n";
  // The cases are: an empty --from starts at the first key; equal --from and --to keep order
  // 100001; the --where conditions keep only lines that match; --max 1 stops after one; a key past
  // the end gives no output with exit 0; a failing condition gives 128; --max 0 and --to without
  // --from give exit 2.
  const Case cases[] = {
      {{"--from", ""}, 0, one + two + three},
      {{"--from", "  100001", "--to", "  100001"}, 0, one + two},
      {{"--from", "", "--where", "QUANTITY{}>5"}, 0, two + three},
      {{"--from", "", "--where", "FN$TRIM(ARTICLE{ORDLINES})=='1002'", "--max", "1"}, 0, two},
      {{"--from", "  100003"}, 0, ""},
      {{"--from", "", "--where", "'a'-1"}, 128, ""},
      {{"--from", "", "--max", "0"}, 2, ""},
      {{"--to", "1"}, 2, ""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"select", "ORDLINES", "--key", "1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult r = Run(args);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    EXPECT_EQ(r.out, c.out);
  }
  // list does not take --relations.
  EXPECT_EQ(Run({"list", "ORDLINES", "--relations"}).exit_code, 2);
}

}  // namespace
