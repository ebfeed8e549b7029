// End-to-end: the sample's record maintenance windows driven by headless
// scripts. Each test works on a copy of the sample folder, started in it as
// the sample's script starts it, and checks the windows' dumps, the boxes
// on standard error and, with corvane-data, the files the saves left.
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/support/run_program.h"

namespace {

using testsupport::RunProgram;
using testsupport::RunResult;
using testsupport::RunScript;
using testsupport::TempFolder;
using testsupport::WriteFile;

struct App {
  TempFolder root;
  std::string folder = root / "sample";
  App() {
    std::filesystem::copy(SOURCE_DIR "/sample", folder, std::filesystem::copy_options::recursive);
  }
  RunResult Run(const std::string& script, std::vector<std::string> args = {}) const {
    args.insert(args.begin(), "/DPATH:.");
    return RunScript(CORVANE_BIN, folder, args, script);
  }
  RunResult Data(std::vector<std::string> args) const {
    args.insert(args.end(), {"--app", "."});
    return RunProgram(CORVANE_DATA_BIN, folder, args);
  }
  void Import(const std::string& file, const std::string& lines) const {
    const std::string path = root / (file + ".txt");
    WriteFile(path, lines);
    ASSERT_EQ(Data({"import", file, path}).exit_code, 0);
  }
  // The file's records as corvane-data lists them, after its check passed.
  std::string Records(const std::string& file) const {
    EXPECT_EQ(Data({"check", file}).exit_code, 0) << file;
    return Data({"list", file}).out;
  }
};

// One line of the text starting at `at` that begins with `start`, or "".
std::string LineOf(const std::string& text, const std::string& start, size_t at) {
  const size_t found = text.find(start, at);
  return found == std::string::npos ? "" : text.substr(found, text.find('\n', found) - found);
}

// Per dump: its key field, its second field, focus and status line.
std::vector<std::string> Dumps(const std::string& out) {
  std::vector<std::string> dumps;
  for (size_t at = out.find("window"); at != std::string::npos; at = out.find("window", at + 1)) {
    const size_t end = out.find("\nend\n", at);
    const std::string one = out.substr(at, end - at);
    dumps.push_back(LineOf(one, "field 2000", 0) + " | " + LineOf(one, "field 2001", 0) + " | " +
                    LineOf(one, "focus", 0) + " | " + LineOf(one, "status 1481", 0));
  }
  return dumps;
}

const std::string kSearch = "Index search [PgDn/PgUp]";
const std::string kEditing = "Editing [PgDn/PgUp]";
const std::string kNew = "Modify";

// Typing a whole customer from the code on, Enter after each field: past
// the last one the record is saved.
std::string Customer(const std::string& code, const std::string& name, const std::string& city) {
  return "type " + code + "\nkey Enter\ntype " + name + "\nkey Enter\nkey Enter\ntype " + city +
         "\nkey Enter\nkey Enter\nkey Enter\ndump\n";
}

std::string New(const std::string& code = "", const std::string& name = "") {
  return "field 2000 \"" + code + "\" enabled | field 2001 \"" + name +
         "\" enabled | focus 2000 | status 1481 \"" + kNew + "\"";
}
std::string Browsing(const std::string& code, const std::string& name) {
  return "field 2000 \"" + code + "\" disabled | field 2001 \"" + name +
         "\" enabled | focus 2001 | status 1481 \"" + kEditing + "\"";
}
std::string Searching(const std::string& code = "", const std::string& name = "") {
  return "field 2000 \"" + code + "\" enabled | field 2001 \"" + name +
         "\" disabled | focus 2000 | status 1481 \"" + kSearch + "\"";
}

// The customers window from the start menu on an empty file: three
// customers typed in, browsed, one changed and one deleted.
TEST(Maintenance, CustomersAreAddedBrowsedChangedAndDeleted) {
  App app;
  const RunResult r = app.Run(
      "press \"Sales\"\npress \"Customers\"\ndump\n" +
      Customer("7", "ACME Trading", "Springfield") + Customer("9", "Beta Supplies", "Shelbyville") +
      Customer("8", "Gamma Ltd", "Ogdenville") +
      "press 3002\ndump\nkey PgDn\ndump\nkey PgDn\ndump\n"
      // Change Gamma's name; Enter on to the last field saves it.
      "key PgUp\ndump\ntype Gamma Limited\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n"
      "dump\n"
      // Delete Beta, the last record: F8 asks, and no record follows it.
      "key PgDn\ndump\nkey F8\nanswer Yes\ndump\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "Information Request: Delete Record(s)?\nInformation Request: End of file\n");
  EXPECT_EQ(Dumps(r.out), (std::vector<std::string>{
                              New(), New(), New(), New(), Browsing("     7", "ACME Trading"),
                              Browsing("     8", "Gamma Ltd"), Browsing("     9", "Beta Supplies"),
                              Browsing("     8", "Gamma Ltd"), Searching(),
                              Browsing("     9", "Beta Supplies"), Searching()}));
  EXPECT_EQ(app.Records("clients"),
            "     7|ACME Trading||Springfield|||\n     8|Gamma Limited||Ogdenville|||\n");
}

}  // namespace
