// Data-file and date functions through evaluate, on a small items file
// (CODE 4, GROUP 2, NAME 6; key 1 CODE) opened in the test's folder.
#include <string>
#include <vector>

#include "expr/evaluate.h"
#include "expr/numbers.h"
#include "expr/system_variables.h"
#include "foundation/error_latch.h"
#include "tests/data/data_files_fixture.h"
#include "tests/expr/console_result.h"

namespace rt {
namespace {

// A row pairs an expression with its result in console form.
struct Row {
  const char* expression;
  const char* result;
};

// Three records are inserted: codes A001 to A003, groups G1, G1 and G2, names padded to 6 bytes.
class FunctionDataTest : public DataFilesTest {
 protected:
  void SetUp() override {
    DataFilesTest::SetUp();
    ASSERT_EQ(defineSystemVariables(), 0);
    ASSERT_EQ(openFile(kItems, fileopen::kMakeCurrent), 0);
    for (const char* record : {"A001G1name1 ", "A002G1name2 ", "A003G2name3 "}) {
      ASSERT_EQ(Insert(kItems, record), 0);
    }
  }

  // Results come from ConsoleResult, so numbers are written by topToText, not with the fixture's
  // _PRECIS formatting.
  static std::string Eval(const std::string& expression) { return ConsoleResult(expression); }

  // EXPECT_EQ keeps the loop going after a failure, and each failure names its expression.
  static void Run(const std::vector<Row>& rows) {
    for (const Row& row : rows) EXPECT_EQ(Eval(row.expression), row.result) << row.expression;
  }
};

// The rows share one open file in order, so each depends on the position, key and record count
// left by the rows before it. For example, after 'DEL' FN#FLEN counts 3, and after 'bot' the 'NXT'
// row returns 2, which IER() then reports.
TEST_F(FunctionDataTest, ReadMoveAndDelete) {
  Run({
      {"FILEFIND('A002')", "0"},
      {"KEY$()", "\"A002\""},
      {"FN$FLDS(NAME{1})", "\"name2 \""},
      {"FILEFIND('A0')", "0"},
      {"FILEFIND('A0';1;1;8)", "0"},
      {"FILEFIND('Z';1;1;8)", "2"},
      {"FILEFIND('A009';1;1;4)", "0"},
      {"KEY$(1;1;2)", "\"A009\""},
      {"FN#FLEN('items')", "4"},
      {"FILELOCATE('TOP')", "0"},
      {"KEY$()", "\"A001\""},
      {"FILELOCATE()", "0"},
      {"KEY$(1;1;1;1)", "\"A002\""},
      {"FILELOCATE('DEL')", "0"},
      {"FN#FLEN('items')", "3"},
      {"FILELOCATE('bot')", "0"},
      {"FILELOCATE('NXT')", "2"},
      {"IER()", "2"},
      {"IER(1)", "2"},
      {"FILELOCATE('NEW')", "3"},
      {"FILELOCATE('JMP')", "error 147"},
      {"KEY$(1;1;4)", "error 168"},
      {"KEY$(1;1;0)", "error 168"},
      {"FILEFIND(1)", "error 128"},
      {"FILEFIND('A';2)", "error 169"},
      // The engine's own stream is not FILESEL's to close.
      {"FILESEL(3)", "error 168"},
      {"FILEFIND('A003')", "0"},
  });
}

// Fixing today and now makes FN$DATE() and TIME$('';3) give fixed results. The 1900, 2000 and 2100
// rows check leap-year handling: only 2000 yields February 29.
TEST_F(FunctionDataTest, Dates) {
  ASSERT_EQ(setenv("CORVANE_TODAY", "20240305", 1), 0);
  ASSERT_EQ(setenv("CORVANE_NOW", "123456", 1), 0);
  Run({
      {"FN#VALN('20240301';'D')", "1"},
      {"FN#VALN('20240301';'M')", "3"},
      {"FN#VALN('20240301';'Y')", "2024"},
      {"FN#VALN('20240301';'V')", "20240301"},
      {"FN#VALN('20231231';'M';2)", "20240229"},
      {"FN#VALN('20240131';'M';1)", "20240229"},
      {"FN#VALN('20240301';'D';20230301)", "366"},
      {"FN#VALN('20240301';'D';'20230301')", "366"},
      {"FN#VALN('19000228';'D';1)", "19000301"},
      {"FN#VALN('20000228';'D';1)", "20000229"},
      {"FN#VALN('21000228';'D';1)", "21000301"},
      {"FN#VALN('20240229';'Y';1)", "20250301"},
      {"FN$DATE()", "\"20240305\""},
      {"FN$DATE(20240305;2)", "\"03-05-2024\""},
      {"FN$DATE('20240230';2)", "\"          \""},
      {"TIME$('12:34:56.789';7)", "\"12:34:56.789\""},
      {"TIME$('';3)", "\"12:34:56\""},
      {"TIME$(5)", "error 128"},
  });
  // Both variables are removed so the fixed date and time do not reach later tests.
  unsetenv("CORVANE_TODAY");
  unsetenv("CORVANE_NOW");
}

}  // namespace
}  // namespace rt
