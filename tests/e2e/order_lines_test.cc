// End-to-end: the sample's order-line screen driven by a headless script.
// Typing an article brings its description and price, a quantity and a
// price give the amount, and a quantity that is not positive shows "Bad
// user data" with its message and keeps the cursor in the field.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "gtest/gtest.h"
#include "tests/support/run_program.h"

namespace {

using testsupport::RunResult;
using testsupport::RunScript;
using testsupport::TempFolder;
using testsupport::WriteFile;

// The fields of a dump, with the focus line after them.
std::string Fields(const std::string& article, const std::string& description,
                   const std::string& quantity, const std::string& price, const std::string& amount,
                   int focus) {
  return "field 2000 \"\" enabled\nfield 2001 \"\" enabled\nfield 2002 \"" + article +
         "\" enabled\nfield 2003 \"" + description + "\" read-only\nfield 2004 \"" + quantity +
         "\" enabled\nfield 2005 \"" + price + "\" enabled\nfield 2006 \"" + amount +
         "\" read-only\nfocus " + std::to_string(focus) + "\n";
}

// The fields and the focus of each dump.
std::vector<std::string> DumpedFields(const std::string& out) {
  std::vector<std::string> dumps;
  size_t at = 0;
  while ((at = out.find("field 2000", at)) != std::string::npos) {
    const size_t end = out.find('\n', out.find("focus ", at)) + 1;
    dumps.push_back(out.substr(at, end - at));
    at = end;
  }
  return dumps;
}

TEST(OrderLines, AmountsFollowTheirInputsAndAlarmsKeepTheField) {
  TempFolder root;
  const std::string app = root / "sample";
  std::filesystem::copy(SOURCE_DIR "/sample", app, std::filesystem::copy_options::recursive);
  const std::string articles = root / "articles.txt";
  WriteFile(articles, "A-100|Oak chair|FURN|89.9|12\n");
  ASSERT_EQ(
      testsupport::RunProgram(CORVANE_DATA_BIN, app, {"import", "articles", articles, "--app", "."})
          .exit_code,
      0);
  const RunResult r = RunScript(CORVANE_BIN, app, {"/DPATH:.", "/RUN:MantMain ORDLINES,1,40,9,4"},
                                "focus 2002\ntype A-100\nkey Tab\ndump\n"
                                "type 3\nkey Tab\ndump\n"
                                "type 100\nkey Up\ndump\n"
                                "type -2\nkey Tab\ndump\n"
                                "type 2\nkey Tab\ndump\n");
  EXPECT_EQ(r.exit_code, 0);
  // The line is never saved: the end of the script asks before dropping it.
  EXPECT_EQ(r.err,
            "Information Message: Quantity must be positive\n"
            "Information Request: Posible loss of data. Please Confirm\n");
  const std::vector<std::string> dumps = DumpedFields(r.out);
  ASSERT_EQ(dumps.size(), 5u) << r.out;
  EXPECT_EQ(dumps[0], Fields("A-100", "Oak chair", "", "      89.9", "", 2004));
  EXPECT_EQ(dumps[1], Fields("A-100", "Oak chair", "       3", "      89.9", "       269.7", 2005));
  // A typed price stays.
  EXPECT_EQ(dumps[2], Fields("A-100", "Oak chair", "       3", "       100", "         300", 2004));
  EXPECT_EQ(dumps[3], Fields("A-100", "Oak chair", "      -2", "       100", "        -200", 2004));
  EXPECT_EQ(dumps[4], Fields("A-100", "Oak chair", "       2", "       100", "         200", 2005));
}

}  // namespace
