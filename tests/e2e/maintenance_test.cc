// End-to-end: the sample's record maintenance windows driven by headless
// scripts. Each test works on a copy of the sample folder, started in it as
// the sample's script starts it, and checks the windows' dumps, the boxes
// on standard error and, with corvane-data, the files the saves left.
#include <algorithm>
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

std::string Repeat(const std::string& line, int times) {
  std::string text;
  for (int i = 0; i < times; i++) text += line;
  return text;
}
const std::string kEditing = "Editing [PgDn/PgUp]";
const std::string kNew = "Modify";

// Typing a whole customer from the code on, Enter after each field: past
// the last one the record is saved.
std::string Customer(const std::string& code, const std::string& name, const std::string& city,
                     const std::string& credit = "") {
  return "type " + code + "\nkey Enter\ntype " + name + "\nkey Enter\nkey Enter\ntype " + city +
         "\nkey Enter\nkey Enter\n" + (credit.empty() ? "" : "type " + credit + "\n") +
         "key Enter\ndump\n";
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

// Letters typed into the numeric fields (the code and the credit) never
// reach the file: each field keeps the number its text reads as.
TEST(Maintenance, NumericFieldsStoreOnlyNumbers) {
  App app;
  const RunResult r = app.Run("press \"Sales\"\npress \"Customers\"\n" +
                              Customer("12x", "Zed", "Town", "155Delta") +
                              Customer("4D1", "Yan", "Ville", "-2.5kg"));
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(app.Records("clients"),
            "    12|Zed||Town|||         155\n"
            "    40|Yan||Ville|||        -2.5\n");
}

}  // namespace

namespace {

const std::vector<std::string> kOrderLines = {"/RUN:MantMain ORDLINES,1,40,9,4"};

// An order line saved from its window takes its quantity from the
// article's stock; changing the quantity moves the stock again, and
// deleting the line gives it back.
TEST(Maintenance, OrderLinesMoveTheArticlesStock) {
  App app;
  app.Import("articles", "A-100|Oak chair|FURN|89.9|12\n");
  const RunResult r = app.Run(
      "type 1001\nkey Enter\ntype 1\nkey Enter\ntype A-100\nkey Enter\ntype 3\nkey Enter\n"
      "key Enter\n",
      kOrderLines);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(app.Records("ordlines"), "    1001|   1|A-100|       3|      89.9|       269.7\n");
  EXPECT_EQ(app.Records("articles"), "A-100|Oak chair|FURN|      89.9|       9\n");

  const RunResult changed =
      app.Run("press 3002\ndump\nfocus 2004\ntype 5\nkey Enter\nkey Enter\n", kOrderLines);
  EXPECT_EQ(changed.err, "");
  EXPECT_NE(changed.out.find("field 2002 \"A-100\""), std::string::npos) << changed.out;
  EXPECT_EQ(app.Records("articles"), "A-100|Oak chair|FURN|      89.9|       7\n");

  const RunResult deleted = app.Run("press 3002\nkey F8\nanswer Yes\n", kOrderLines);
  EXPECT_EQ(deleted.err,
            "Information Request: Delete Record(s)?\n"
            "Information Request: End of file\n");
  EXPECT_EQ(app.Records("ordlines"), "");
  EXPECT_EQ(app.Records("articles"), "A-100|Oak chair|FURN|      89.9|      12\n");
}

// The invoices window: an invoice typed in adds its amount to the
// customer's balance, a change moves it and a delete takes it back.
TEST(Maintenance, InvoicesMoveTheCustomersBalance) {
  App app;
  app.Import("clients", "7|ACME Trading|1 Main St|Springfield|555-0100|100|5000\n");
  const std::vector<std::string> invoices = {"/RUN:MantMain INVOICES,1,25,8,5"};
  const RunResult r = app.Run(
      "type 500001\nkey Enter\ntype 7\nkey Enter\ntype 20260110\nkey Enter\ntype 1001\n"
      "key Enter\ntype 45.50\nkey Enter\nkey Enter\n",
      invoices);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(app.Records("invoices"), "  500001|     7|20260110|    1001|        45.5|\n");
  const std::string customer = "     7|ACME Trading|1 Main St|Springfield|555-0100|";
  EXPECT_EQ(app.Records("clients"), customer + "       145.5|        5000\n");

  const RunResult changed =
      app.Run("press 3002\nfocus 2004\ntype 40\nkey Enter\nkey Enter\n", invoices);
  EXPECT_EQ(changed.err, "");
  EXPECT_EQ(app.Records("clients"), customer + "         140|        5000\n");

  const RunResult deleted = app.Run("press 3002\nkey F8\nanswer Yes\n", invoices);
  EXPECT_EQ(deleted.err,
            "Information Request: Delete Record(s)?\n"
            "Information Request: End of file\n");
  EXPECT_EQ(app.Records("invoices"), "");
  EXPECT_EQ(app.Records("clients"), customer + "         100|        5000\n");

  // A negative amount is held in its field by the alarm and never saved.
  const RunResult refused = app.Run(
      "type 500002\nkey Enter\ntype 7\nkey Enter\nkey Enter\nkey Enter\ntype -5\nkey Enter\n",
      invoices);
  EXPECT_EQ(refused.err,
            "Information Message: The amount must not be negative\n"
            "Information Request: Posible loss of data. Please Confirm\n");
  EXPECT_EQ(app.Records("invoices"), "");
}

const std::string kTwoCustomers =
    "7|ACME Trading|1 Main St|Springfield|555-0100|1250.5|5000\n"
    "9|Beta Supplies|2 Side St|Shelbyville|555-0199|0|100\n";

// The record operations at their edges, each on the customers window over
// two customers (7 and 9): what the boxes say, what the window shows, and
// what the file holds afterwards.
TEST(Maintenance, RecordOperationsAtTheirEdges) {
  struct Case {
    const char* what;
    std::string script;
    std::string err;
    std::string last_dump;
    std::string records;
  };
  const std::string both =
      "     7|ACME Trading|1 Main St|Springfield|555-0100|      1250.5|"
      "        5000\n     9|Beta Supplies|2 Side St|Shelbyville|555-0199|"
      "           0|         100\n";
  const Case cases[] = {
      // PRV on the first record reads it again, says so and clears the
      // fields; F8 then deletes nothing: the fields show no record.
      {"PRV at the top, then F8", "key PgUp\nkey F8\ndump\n",
       "Information Request: Key not Found\n", Searching(), both},
      {"NXT past the last", "key PgDn\nkey PgDn\ndump\n", "Information Request: End of file\n",
       Searching(), both},
      // A key typed in the key field and Enter finds its record (2 → 3).
      {"find by key", "type 9\nkey Enter\ndump\n", "", Browsing("     9", "Beta Supplies"), both},
      {"find a missing key", "type 8\nkey Enter\ndump\n", "Information Request: Key not Found\n",
       Searching("", "ACME Trading"), both},
      // Shift+Tab on the first data field while editing stays there.
      {"Shift+Tab on the first data field", "key PgDn\nkey Shift+Tab\nkey Shift+Tab\ndump\n", "",
       Browsing("     9", "Beta Supplies"), both},
      // F5 (print) would start a new record: unsaved changes are asked for,
      // and No keeps them (the end of the script asks again, and closes).
      {"F5 with changes, No", "key PgDn\ntype Beta Two\nkey Tab\nkey F5\nanswer No\ndump\n",
       "Information Request: Posible loss of data. Please Confirm\n"
       "Information Request: Posible loss of data. Please Confirm\n",
       "field 2000 \"     9\" disabled | field 2001 \"Beta Two\" enabled | focus 2002 | status "
       "1481 \"" +
           kEditing + "\"",
       both},
      // Esc with changes asks; Yes drops them.
      {"Esc with changes, Yes", "key PgDn\ntype Beta Two\nkey Tab\nkey Esc\nanswer Yes\ndump\n",
       "Information Request: Posible loss of data. Please Confirm\n", Searching(), both},
      // The close box with changes asks too; No keeps the window open.
      {"close with changes, No", "key PgDn\ntype Beta Two\nkey Tab\nclose\nanswer No\ndump\n",
       "Information Request: Posible loss of data. Please Confirm\n"
       "Information Request: Posible loss of data. Please Confirm\n",
       "field 2000 \"     9\" disabled | field 2001 \"Beta Two\" enabled | focus 2002 | status "
       "1481 \"" +
           kEditing + "\"",
       both},
      // F6 searches with a dialog of the file's fields: the first record
      // that matches the values given is read.
      {"search by code", "key F6\ntype 9\n" + Repeat("key Enter\n", 7) + "dump\n", "",
       Browsing("     9", "Beta Supplies"), both},
      // A refused delete changes nothing.
      {"F8 answered No", "key F8\nanswer No\ndump\n", "Information Request: Delete Record(s)?\n",
       Searching("     7", "ACME Trading"), both},
  };
  for (const Case& c : cases) {
    App app;
    app.Import("clients", kTwoCustomers);
    const RunResult r = app.Run("press \"Sales\"\npress \"Customers\"\n" + c.script);
    EXPECT_EQ(r.exit_code, 0) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
    const std::vector<std::string> dumps = Dumps(r.out);
    ASSERT_FALSE(dumps.empty()) << c.what;
    EXPECT_EQ(dumps.back(), c.last_dump) << c.what;
    EXPECT_EQ(app.Records("clients"), c.records) << c.what;
  }
}

// F6 searches for the value typed into one field of the search dialog: a
// text field is compared without the blanks that pad it, byte for byte
// unless the value holds "*" (a prefix, or with a leading "*" a part, either
// ignoring case); a numeric field is compared as a number.
TEST(Maintenance, SearchComparesTextFieldsWithoutTheirPadding) {
  App app;
  const std::string full_width = "Omega Wholesale and Retail Partners Co.!";
  ASSERT_EQ(full_width.size(), 40u);  // the file's name field
  app.Import("clients", kTwoCustomers + "11|" + full_width + "|||||\n");
  // No match leaves the window as it opened, on the first record.
  const std::string none = "field 2000 \"     7\" enabled";
  const struct {
    int field;
    const char* typed;
    std::string found;
  } cases[] = {
      {2, "Beta Supplies", "     9"},
      {2, "ACME Trading", "     7"},
      {2, full_width.c_str(), "    11"},
      {2, "acme*", "     7"},    // a prefix, ignoring case
      {2, "*SUPP", "     9"},    // a part, ignoring case
      {2, "Beta", ""},           // no "*": the whole name
      {2, "beta supplies", ""},  // no "*": case counts
      {2, "Nobody", ""},
      {4, "Shelbyville", "     9"},  // another text field
      {1, "11", "    11"},           // a number
      {1, "8", ""},
  };
  for (const auto& c : cases) {
    const RunResult r = app.Run("press \"Sales\"\npress \"Customers\"\nkey F6\n" +
                                Repeat("key Enter\n", c.field - 1) + "type " + c.typed + "\n" +
                                Repeat("key Enter\n", 8 - c.field) + "dump\n");
    EXPECT_EQ(r.exit_code, 0) << c.typed;
    EXPECT_EQ(r.err, c.found.empty() ? "Information Request: End of file\n" : "") << c.typed;
    EXPECT_EQ(LineOf(r.out, "field 2000", r.out.rfind("window")),
              c.found.empty() ? none : "field 2000 \"" + c.found + "\" disabled")
        << c.typed;
  }
}

}  // namespace

namespace {

// A seeded random walk over the customers window: keys, typed texts, button
// presses, answers and fields in any order; after an Esc, which may close
// the window, the menu opens it again. The run ends normally, shows no
// runtime error, and leaves a sound file whose records all carry a numeric
// code, each code once.
TEST(Maintenance, RandomWalkLeavesASoundFile) {
  App app;
  app.Import("clients", kTwoCustomers);
  std::mt19937 random(20261213);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const char* const keys[] = {"Enter", "Tab", "Shift+Tab", "Up", "Down", "PgUp", "PgDn",
                              "Esc",   "F8",  "F5",        "F2", "F6",   "F9",   "Ctrl+End"};
  const char* const buttons[] = {"3001", "3002", "3003", "3005", "3006", "3008", "3010", "3101"};
  const char* const names[] = {"Alpha", "Bravo", "Charlie", "Delta"};
  std::string script = "press \"Sales\"\npress \"Customers\"\n";
  for (int i = 0; i < 3000; i++) {
    const int what = pick(100);
    if (what < 40) {
      const char* key = keys[pick(14)];
      script += std::string("key ") + key + "\n";
      if (std::string(key) == "Esc") script += "press \"Customers\"\n";
    } else if (what < 55) {
      script += "type " + std::to_string(1 + pick(30)) + "\n";
    } else if (what < 65) {
      script += std::string("type ") + names[pick(4)] + "\n";
    } else if (what < 80) {
      script += std::string("press ") + buttons[pick(8)] + "\n";
    } else if (what < 92) {
      script += pick(2) == 0 ? "answer Yes\n" : "answer No\n";
    } else if (what < 97) {
      script += "focus " + std::to_string(2000 + pick(7)) + "\n";
    } else {
      script += "dump\n";
    }
  }
  const RunResult r = app.Run(script);
  EXPECT_EQ(r.exit_code, 0);
  size_t window_dumps = 0;
  for (size_t at = r.out.find("window \" Customers"); at != std::string::npos;
       at = r.out.find("window \" Customers", at + 1)) {
    window_dumps++;
  }
  EXPECT_GT(window_dumps, 50u);
  // Letters typed for a number are dropped as the field is left, so even
  // the search dialog never gets a value that is not a number: nothing fails.
  const size_t fatal = r.err.find("Fatal Error");
  EXPECT_EQ(fatal, std::string::npos) << r.err.substr(fatal, 200);
  const std::string records = app.Records("clients");
  std::vector<std::string> seen;
  for (size_t at = 0; at < records.size();) {
    const size_t end = records.find('\n', at);
    const std::string line = records.substr(at, end - at);
    at = end + 1;
    const std::string code =
        line.substr(line.find_first_not_of(' '), line.find('|') - line.find_first_not_of(' '));
    EXPECT_FALSE(code.empty()) << line;
    EXPECT_EQ(code.find_first_not_of("-.0123456789"), std::string::npos) << line;
    EXPECT_EQ(std::find(seen.begin(), seen.end(), code), seen.end()) << line;
    seen.push_back(code);
  }
}

}  // namespace

namespace {

const std::string kArticles =
    "A-1|Chair|FURN|10|1\nA-2|Table|FURN|20|2\nB-1|Lamp|LIGH|5|3\nC-1|Desk|FURN|30|4\n";

std::vector<std::string> Codes(const std::string& out) {
  std::vector<std::string> codes;
  for (size_t at = out.find("window"); at != std::string::npos; at = out.find("window", at + 1)) {
    codes.push_back(LineOf(out, "field 2000", at));
  }
  return codes;
}

// IK$(1) holding a prefix keeps the window inside the records whose key
// begins with it: TOP and BOT find the range's first and last records, and
// NXT past the last one is the end of the file.
TEST(Maintenance, AKeyRangeKeepsTheWindowInside) {
  App app;
  app.Import("articles", kArticles);
  std::string ppn = testsupport::ReadFile(app.folder + "/ARTICLES.PPN");
  WriteFile(app.folder + "/ARTICLES.PPN", ppn + "01 IK$(1)=\"'A-'\"\n");
  const RunResult r = app.Run(
      "press \"Stock\"\npress \"Articles\"\npress 3006\ndump\npress 3002\n"
      "dump\nkey PgDn\ndump\nkey PgDn\ndump\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "Information Request: End of file\n");
  EXPECT_EQ(Codes(r.out),
            (std::vector<std::string>{"field 2000 \"A-2\" disabled", "field 2000 \"A-1\" disabled",
                                      "field 2000 \"A-2\" disabled", "field 2000 \"\" enabled"}));
}

// Shift+Tab in the key fields switches to the next index, which the status
// button shows; a blank key left with Enter does the same.
TEST(Maintenance, ShiftTabInTheKeyFieldsSwitchesTheIndex) {
  App app;
  app.Import("articles", kArticles);
  const RunResult r = app.Run(
      "press \"Stock\"\npress \"Articles\"\nkey Shift+Tab\ndump\n"
      "key Shift+Tab\ndump\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  std::vector<std::string> buttons;
  for (size_t at = r.out.find("window"); at != std::string::npos;
       at = r.out.find("window", at + 1)) {
    buttons.push_back(LineOf(r.out, "button 3101", at));
  }
  EXPECT_EQ(buttons, (std::vector<std::string>{"button 3101 \"[ 2 ]\" enabled",
                                               "button 3101 \"[ 1 ]\" enabled"}));
}

// With VOIDMODE% 256 the window cannot insert: a new customer typed to the
// end is refused as a bad key and nothing is written.
TEST(Maintenance, VoidModeTakesAwayInserts) {
  App app;
  const std::string ppn = testsupport::ReadFile(app.folder + "/CLIENTS.PPN");
  WriteFile(app.folder + "/CLIENTS.PPN", ppn + "01 VOIDMODE%=256\n");
  const RunResult r = app.Run("press \"Sales\"\npress \"Customers\"\n" +
                              Customer("7", "ACME Trading", "Springfield"));
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err,
            "Information Request: Bad Key\n"
            "Information Request: Posible loss of data. Please Confirm\n");
  EXPECT_EQ(app.Records("clients"), "");
}

}  // namespace

namespace {

// A lookup window over the same file (WINDOWS$ of the name field) browses
// to another record; back in the customers window, the change saved goes to
// the record that window shows.
TEST(Maintenance, ALookupWindowOverTheSameFileLeavesTheRecordShown) {
  App app;
  app.Import("clients", kTwoCustomers);
  const std::string ppn = testsupport::ReadFile(app.folder + "/CLIENTS.PPN");
  WriteFile(app.folder + "/CLIENTS.PPN", ppn + "01 WINDOWS$=\",'MantMain CLIENTS,1,25,9,1'\"\n");
  const RunResult r = app.Run(
      "press \"Sales\"\npress \"Customers\"\npress 3002\nkey Enter\nkey PgDn\ndump\n"
      "key Esc\nkey Esc\ndump\ntype ACME Two\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n"
      "key Enter\nkey Enter\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  const std::vector<std::string> dumps = Dumps(r.out);
  ASSERT_EQ(dumps.size(), 2u) << r.out;
  EXPECT_EQ(dumps[0], Browsing("     9", "Beta Supplies"));
  EXPECT_EQ(dumps[1], Browsing("     7", "ACME Trading"));
  EXPECT_EQ(app.Records("clients"),
            "     7|ACME Two|1 Main St|Springfield|555-0100|      1250.5|        5000\n"
            "     9|Beta Supplies|2 Side St|Shelbyville|555-0199|           0|         100\n");
}

}  // namespace

namespace {

// Window flag 8 removes a generated screen file, one in the TEMP folder,
// once the window is open; the application's own screen file stays.
TEST(Maintenance, Flag8RemovesOnlyAGeneratedScreenFile) {
  App app;
  const std::string temp = app.root / "temp";
  std::filesystem::create_directory(temp);
  std::filesystem::copy_file(app.folder + "/CLIENTS.PAN", temp + "/GEN.PAN");
  std::filesystem::copy_file(app.folder + "/CLIENTS.PPN", temp + "/GEN.PPN");
  const std::vector<std::pair<std::string, std::string>> env = {{"TEMP", temp}};
  std::string runtime_temp = temp;
  for (char& c : runtime_temp) c = c == '/' ? '\\' : c;
  for (const std::string& screen : {std::string("CLIENTS"), runtime_temp + "\\GEN"}) {
    const RunResult r =
        RunScript(CORVANE_BIN, app.folder,
                  {"/DPATH:.", "/RUN:MantMain " + screen + ",1,25,9,1,0,94"}, "dump\n", env);
    EXPECT_EQ(r.exit_code, 0) << screen;
    EXPECT_EQ(r.out.rfind("window \" Customers", 0), 0u) << screen << ": " << r.out;
  }
  EXPECT_TRUE(std::filesystem::exists(app.folder + "/CLIENTS.PAN"));
  EXPECT_FALSE(std::filesystem::exists(temp + "/GEN.PAN"));
}

}  // namespace

namespace {

// A window without flag 4 leaves the key fields open while editing (flag
// 32 loads the current record at once): a key changed on a record that was
// read is refused on Save, nothing is written and the fields are cleared.
TEST(Maintenance, ChangingTheKeyOfARecordIsRefused) {
  App app;
  app.Import("clients", kTwoCustomers);
  const RunResult r =
      app.Run("focus 2000\ntype 5\npress 3008\ndump\n", {"/RUN:MantMain CLIENTS,1,25,9,1,0,48"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "Information Request: Key Updated Canceled\n");
  EXPECT_EQ(LineOf(r.out, "field 2000", 0), "field 2000 \"\" enabled");
  EXPECT_EQ(LineOf(r.out, "status 1481", 0), "status 1481 \"" + kSearch + "\"");
  EXPECT_EQ(app.Records("clients"),
            "     7|ACME Trading|1 Main St|Springfield|555-0100|      1250.5|        5000\n"
            "     9|Beta Supplies|2 Side St|Shelbyville|555-0199|           0|         100\n");
}

}  // namespace
