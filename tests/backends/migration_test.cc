// corvane-data on the server: export-sql and import-sql give back the
// sample's data and index files byte for byte, and the commands read the
// tables as they read the files.
#include <filesystem>
#include <map>

#include "tests/backends/sample_tool_fixture.h"

namespace rt {
namespace {

using MigrationTest = SampleToolTest;

TEST_P(MigrationTest, ExportAndImportGiveBackTheFilesByteForByte) {
  SampleWithData();
  const std::map<std::string, std::string> before = DataFiles();
  ASSERT_FALSE(before.empty());
  testsupport::RunResult r = Tool({"export-sql"}, true);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("clients: 300 records\n"), std::string::npos) << r.out;
  // The sample imports 120 articles and then deletes A1050, so 119 are exported; the clients stay
  // at their 300.
  EXPECT_NE(r.out.find("articles: 119 records\n"), std::string::npos) << r.out;

  // The tables answer as the files do.
  const testsupport::RunResult native = Tool({"list", "CLIENTS", "--key", "2"});
  // The second argument sends the same listing to the tables, so the two outputs must match line
  // for line.
  const testsupport::RunResult served = Tool({"list", "CLIENTS", "--key", "2"}, true);
  ASSERT_EQ(served.exit_code, 0) << served.err;
  EXPECT_EQ(served.out, native.out);

  // With the whole data folder gone, import-sql has nothing left over to reuse and must write
  // every file from the tables alone.
  fs::remove_all(At("app/DATA"));
  r = Tool({"import-sql"}, true);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  const std::map<std::string, std::string> after = DataFiles();
  // The sizes are compared first because the loop below only walks the original names and would
  // miss an extra file.
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [name, bytes] : before) {
    EXPECT_TRUE(after.count(name) && after.at(name) == bytes) << name << " differs";
  }
  // Without the server flag, check runs on the native files that import-sql has just written.
  r = Tool({"check", "ARTICLES"});
  EXPECT_EQ(r.out, "ok\n") << r.err;
}

TEST_P(MigrationTest, ADataFileWithoutItsIndexIsNotExportedAsEmpty) {
  SampleWithData();
  fs::remove(At("app/DATA/clients.DIR"));
  const testsupport::RunResult r = Tool({"export-sql", "CLIENTS"}, true);
  EXPECT_EQ(r.exit_code, err::DiskIO) << r.out;
  EXPECT_NE(r.err.find("clients.DIR"), std::string::npos) << r.err;
  // The select failing shows that the export made no clients table rather than an empty one.
  EXPECT_EQ(pg::run("SELECT 1 FROM clients", "reading"), err::SqlError);
}

TEST_P(MigrationTest, ServerCommandsNeedHostAndDatabaseTogether) {
  // Here only --host is given and below only --database; exit code 2 for each shows that either
  // one alone is refused.
  const testsupport::RunResult r =
      testsupport::RunProgram(CORVANE_DATA_BIN, root_, {"export-sql", "--host", "/nowhere"});
  EXPECT_EQ(r.exit_code, 2);
  const testsupport::RunResult check =
      testsupport::RunProgram(CORVANE_DATA_BIN, root_, {"check", "items", "--database", "d"});
  EXPECT_EQ(check.exit_code, 2);
}

TEST_P(MigrationTest, StartUpWithAnUnreachableServerGives162NamingTheHost) {
  SampleWithData();
  // root_ holds no server socket, so the connection fails; the error must name that host and must
  // never show the /PASSW value.
  const testsupport::RunResult r = testsupport::RunProgram(
      CORVANE_BIN, root_,
      {"/DPATH:" + At("app"), "/HOST:" + root_, "/DATABASE:nothing", "/PASSW:secret-word",
       "/RUN:Report X.TXT,CUSTLIST.RPT,/FILE=CLIENTS"},
      {{"CORVANE_UI", "headless"}, {"CORVANE_INPUT", "/dev/null"}});
  EXPECT_EQ(r.exit_code, err::SqlError) << r.out << r.err;
  EXPECT_NE(r.err.find("SQL Connection Fail"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(root_), std::string::npos) << r.err;
  EXPECT_EQ((r.out + r.err).find("secret-word"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Server, MigrationTest, ::testing::Values("postgres"), BackendName);

}  // namespace
}  // namespace rt
