// The sample's procedures over imported data: the month-end totals into
// their tables and the price update, from corvane-eval and from the start
// menu's Tasks entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/run_program.h"

namespace rt {
namespace {

using testsupport::RunProgram;
using testsupport::RunResult;
using testsupport::RunScript;
using testsupport::TempFolder;
using testsupport::WriteFile;

// The sample copied, with three articles and four invoices imported.
struct SampleWithData {
  TempFolder root;
  std::string data = root / "sample";
  SampleWithData() {
    std::filesystem::copy(SOURCE_DIR "/sample", data, std::filesystem::copy_options::recursive);
    Import("articles",
           "A-100|Oak chair|FURN|89.9|12\nA-200|Pine table|FURN|150|3\n"
           "T-100|Hammer|TOOL|12.5|40\n");
    Import("invoices",
           "1|7|20260115|0|100.5|0\n2|7|20260120|0|50|1\n3|8|20260310|0|200|0\n"
           "4|8|20251231|0|999|0\n");
  }
  void Import(const std::string& file, const std::string& lines) const {
    const std::string path = root / (file + ".txt");
    WriteFile(path, lines);
    EXPECT_EQ(RunProgram(CORVANE_DATA_BIN, data, {"import", file, path, "--app", "."}).exit_code,
              0);
  }
  RunResult Eval(const std::vector<std::string>& args) const {
    std::vector<std::string> all{"--app", "."};
    all.insert(all.end(), args.begin(), args.end());
    return RunProgram(CORVANE_EVAL_BIN, data, all);
  }
  std::string Prices() const {
    return RunProgram(CORVANE_DATA_BIN, data, {"list", "articles", "--app", "."}).out;
  }
};

TEST(SampleProcedures, MonthEndTotalsFillTheirTables) {
  SampleWithData app;
  const RunResult r = app.Eval({"EXEC$('2026';'Totals,PROCS.PRC,0')", "SALES#(1)", "NINV(1)",
                                "SALES#(3)", "SALES#(12)", "NINV(0)"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(r.out, "\"Year 2026: 3 invoices, sales 350.5\"\n150.5\n2\n200\n0\n3\n");
  EXPECT_EQ(app.Eval({"--run", "Totals,PROCS.PRC,0", "'2025'"}).out,
            "\"Year 2025: 1 invoices, sales 999\"\n");
}

TEST(SampleProcedures, PriceUpdateFromTheCommandLineAndTheMenu) {
  SampleWithData app;
  // The set of files the run opened is put back when it ends: ARTICLES is
  // closed again (169).
  const RunResult r =
      app.Eval({"EXEC$(\"'FURN',10\";'Raise,PROCS.PRC')", "FILELOCATE('TOP';articles)"});
  EXPECT_EQ(r.out.substr(0, r.out.find("error 169: ")), "\"2 articles repriced by 10%\"\n")
      << r.out;
  EXPECT_EQ(app.Prices(),
            "A-100|Oak chair|FURN|     98.89|      12\nA-200|Pine table|FURN|       165|       3\n"
            "T-100|Hammer|TOOL|      12.5|      40\n");
  // Tasks, "Prices +5%": every article, rounded half away from zero.
  const RunResult menu =
      RunScript(CORVANE_BIN, app.data, {"/DPATH:."}, "press \"Tasks\"\npress \"Prices +5%\"\n");
  EXPECT_EQ(menu.exit_code, 0);
  EXPECT_EQ(menu.err, "");
  EXPECT_EQ(app.Prices(),
            "A-100|Oak chair|FURN|    103.83|      12\nA-200|Pine table|FURN|    173.25|       3\n"
            "T-100|Hammer|TOOL|     13.13|      40\n");
}

}  // namespace
}  // namespace rt
