// corvane-data's maintenance on the server: check finds what SQL damaged and
// rebuild mends it, reorganise gives what a native reorganise gives, backups
// go between the tables and native files both ways, and a table that was
// never made is message 0054.
#include "data/postgres/pg_table.h"
#include "tests/backends/sample_tool_fixture.h"

namespace rt {
namespace {

using MaintenanceTest = SampleToolTest;

TEST_P(MaintenanceTest, CheckFindsDamageDoneBySqlAndRebuildMendsIt) {
  SampleWithData();
  ASSERT_EQ(Tool({"export-sql", "CLIENTS"}, true).exit_code, 0);
  testsupport::RunResult r = Tool({"check", "CLIENTS"}, true);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "ok\n");

  // A key column no longer computed, one row's key text changed, two rows
  // of one name sharing a stamp, and the record numbers set back.
  ASSERT_EQ(pg::run("ALTER TABLE clients ALTER COLUMN k2 DROP EXPRESSION;"
                    "UPDATE clients SET k2 = 'ZZZ'::bytea WHERE recno = 7;"
                    "UPDATE clients SET s2 = 1000 WHERE recno IN (0, 40);"
                    "SELECT setval('clients__recno', 5, false)",
                    "damaging"),
            0)
      << ErrorTextNow();
  r = Tool({"check", "CLIENTS"}, true);
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_NE(r.out.find("key 2: record 7 holds a key text that is not its record's\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("key 2: records 0 and 40 share the stamp 1000\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("clients: the next stamp would be 300, the stamp 1000 is taken\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("clients: the next new record would be numbered 5, record 299 is taken\n"),
            std::string::npos)
      << r.out;

  r = Tool({"rebuild", "CLIENTS"}, true);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "rebuilt\n");
  r = Tool({"check", "CLIENTS"}, true);
  EXPECT_EQ(r.out, "ok\n") << r.err;
  // The key column is computed again, and the table answers as the file.
  ASSERT_EQ(pg::run("UPDATE clients SET k2 = 'X'::bytea", "computed"), err::SqlError);
  const testsupport::RunResult served = Tool({"list", "CLIENTS", "--key", "2"}, true);
  EXPECT_EQ(served.out, Tool({"list", "CLIENTS", "--key", "2"}).out) << served.err;
  // A new record takes a number past the last again.
  Write("new.txt", "9001|NEW|Street|City|555|1|100\n");
  r = Tool({"import", "CLIENTS", At("new.txt")}, true);
  EXPECT_EQ(r.out, "added 1\n") << r.err;
}

TEST_P(MaintenanceTest, ReorganiseOnTheServerGivesTheFilesOfANativeReorganise) {
  SampleWithData();
  ASSERT_EQ(Tool({"export-sql", "ARTICLES"}, true).exit_code, 0);
  ASSERT_EQ(Tool({"reorganise", "ARTICLES"}).exit_code, 0);
  const std::map<std::string, std::string> native = DataFiles();

  // Reorganise, and a new export over the table, are refused while another
  // process has the file open to write.
  pg::Table articles;
  articles.bare = "articles";
  ASSERT_EQ(pg::takeUseLock(articles, pg::UseLock::kShared), 0);
  for (const char* command : {"reorganise", "export-sql"}) {
    const testsupport::RunResult refused = Tool({command, "ARTICLES"}, true);
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_NE(refused.err.find("articles: another process is using the file"), std::string::npos)
        << command << refused.err;
  }
  ASSERT_EQ(pg::giveUseLock(articles, pg::UseLock::kShared), 0);
  testsupport::RunResult r;

  r = Tool({"reorganise", "ARTICLES"}, true);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "reorganised\n");
  EXPECT_EQ(Tool({"check", "ARTICLES"}, true).out, "ok\n");
  ASSERT_EQ(Tool({"import-sql", "ARTICLES"}, true).exit_code, 0);
  EXPECT_TRUE(DataFiles() == native);
}

// The operator's Reorg in a runtime on the server works on the tables: the
// tables reorganised as a native reorganise would, a file never written on
// the server skipped, and the backup (checked, none was made today) taken
// from the tables.
TEST_P(MaintenanceTest, TheReorgActionOfARuntimeOnTheServerWorksOnTheTables) {
  SampleWithData();
  ASSERT_EQ(Tool({"export-sql", "ARTICLES"}, true).exit_code, 0);
  ASSERT_EQ(Tool({"reorganise", "ARTICLES"}).exit_code, 0);
  const std::map<std::string, std::string> native = DataFiles();
  const testsupport::PgServer& server = testsupport::PrivatePgServer();
  const testsupport::RunResult r =
      testsupport::RunScript(CORVANE_BIN, At("app"),
                             {"/DPATH:.", "/HOST:" + server.socket_dir,
                              "/DATABASE:" + server.database, "/USER:postgres", "/RUN:Reorg"},
                             "press \"Ok\"\n");
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "Information Message: Process Completed Succesfully\n");
  EXPECT_EQ(Tool({"check", "ARTICLES"}, true).out, "ok\n");
  ASSERT_EQ(Tool({"import-sql", "ARTICLES"}, true).exit_code, 0);
  EXPECT_TRUE(DataFiles() == native);
  EXPECT_TRUE(fs::exists(At("app/Backups/articles.FD")));
  EXPECT_FALSE(fs::exists(At("app/Backups/clients.FD")));
}

// Native backup, restored to the server; the server's backup, restored to
// native files: the files as they were, byte for byte.
TEST_P(MaintenanceTest, BackupsGoBetweenTablesAndNativeFilesBothWays) {
  SampleWithData();
  const std::map<std::string, std::string> before = DataFiles();
  ASSERT_EQ(Tool({"backup"}).exit_code, 0);
  testsupport::RunResult r = Tool({"restore", "--yes"}, true);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(Tool({"check", "ARTICLES"}, true).out, "ok\n");
  EXPECT_EQ(Tool({"list", "ARTICLES"}, true).out, Tool({"list", "ARTICLES"}).out);

  ASSERT_EQ(Tool({"delete", "ARTICLES", "--key", "1", "A1012"}).exit_code, 0);
  ASSERT_EQ(Tool({"import", "CLIENTS", At("clients.txt")}).exit_code, 0);
  r = Tool({"backup"}, true);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "backed up\n");
  EXPECT_FALSE(fs::exists(At("app/Backups/~WORK")));
  ASSERT_EQ(Tool({"restore", "--yes"}).exit_code, 0);
  const std::map<std::string, std::string> after = DataFiles();
  for (const auto& [name, bytes] : before) {
    EXPECT_TRUE(after.count(name) && after.at(name) == bytes) << name << " differs";
  }

  // A restore that fails on its second file keeps the first table as well.
  ASSERT_EQ(Tool({"delete", "CLIENTS", "--key", "2", "NAME1"}, true).exit_code, 0);
  const std::string clients = Tool({"list", "CLIENTS"}, true).out;
  Write("app/Backups/articles.DIR", "damaged");
  r = Tool({"restore", "--yes"}, true);
  EXPECT_EQ(r.exit_code, err::DiskIO);
  EXPECT_NE(r.err.find("articles.DIR"), std::string::npos) << r.err;
  EXPECT_EQ(Tool({"list", "CLIENTS"}, true).out, clients);
}

TEST_P(MaintenanceTest, ATableNeverMadeIsMessage0054NamingIt) {
  SampleWithData();
  const std::map<std::string, std::string> before = DataFiles();
  for (const char* command : {"check", "import-sql", "rebuild", "reorganise", "backup"}) {
    std::vector<std::string> args = {command};
    if (std::string(command) != "backup") args.push_back("CLIENTS");
    const testsupport::RunResult r = Tool(args, true);
    EXPECT_EQ(r.exit_code, err::SqlError) << command << r.out;
    EXPECT_NE(r.err.find("Extern SQL table not defined (table clients, host "), std::string::npos)
        << command << r.err;
    EXPECT_NE(r.err.find("table clients"), std::string::npos) << command << r.err;
  }
  EXPECT_TRUE(DataFiles() == before);
  EXPECT_FALSE(fs::exists(At("app/Backups")) && !fs::is_empty(At("app/Backups")));
}

// A record number damaged to the top of the range would need a data file of
// more than a hundred gigabytes: refused as too large for memory, and the
// native files stay as they were.
TEST_P(MaintenanceTest, ARecordNumberFarPastTheRowsIsRefusedNotACrash) {
  SampleWithData();
  ASSERT_EQ(Tool({"export-sql", "ARTICLES"}, true).exit_code, 0);
  const std::map<std::string, std::string> before = DataFiles();
  ASSERT_EQ(pg::run("UPDATE articles SET recno = 2147483646 WHERE recno = 3", "damaging"), 0)
      << ErrorTextNow();
  const testsupport::RunResult r = Tool({"import-sql", "ARTICLES"}, true);
  EXPECT_EQ(r.exit_code, err::OutOfMemory) << r.err;
  EXPECT_NE(r.err.find("articles: 2147483647 records do not fit in memory"), std::string::npos)
      << r.err;
  EXPECT_TRUE(DataFiles() == before);
}

INSTANTIATE_TEST_SUITE_P(Server, MaintenanceTest, ::testing::Values("postgres"), BackendName);

}  // namespace
}  // namespace rt
