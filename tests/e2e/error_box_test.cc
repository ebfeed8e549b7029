// End-to-end: the error box of a failed start-up, with and without a
// language file in the current folder.
#include <string>

#include "gtest/gtest.h"
#include "tests/support/run_program.h"

namespace {

using testsupport::RunProgram;
using testsupport::RunResult;
using testsupport::TempFolder;
using testsupport::WriteFile;

// With no dictionary anywhere, start-up fails with 164 before any window.
TEST(ErrorBox, StartupFailureShowsTheAssembledTextInTheLanguageOfTheFile) {
  const char kBinary[] =
      "\x7F"
      "ELF\x02\x01\x01\0\0\0\r\n\xFF\xFE\0\x13";
  struct Case {
    const char* what;
    std::string language_file;  // empty: none
    std::string box;            // how the box's line starts
  } cases[] = {
      {"no file", "", "Fatal Error Ocurred: Error File Not Found(DataFile): "},
      {"translated", "0009 Fallo \r\n0013 Error cr\xEDtico\r\n",
       "Error cr\xEDtico: Fallo File Not Found(DataFile): "},
      {"partial", "0013 Error fatal\n", "Error fatal: Error File Not Found(DataFile): "},
      {"binary", std::string(kBinary, sizeof kBinary - 1),
       "Fatal Error Ocurred: Error File Not Found(DataFile): "},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    if (!c.language_file.empty()) WriteFile(folder / "KV_LANG_ES.MSJ", c.language_file);
    const RunResult r = RunProgram(CORVANE_BIN, folder.path(), {});
    EXPECT_EQ(r.exit_code, 164) << c.what;
    EXPECT_EQ(r.err.compare(0, c.box.size(), c.box), 0) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find("CVDICC.DAT\n"), std::string::npos) << c.what << ": " << r.err;
  }
}

}  // namespace
