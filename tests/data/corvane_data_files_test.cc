// corvane-data on data files: import, list, check, delete and rebuild over
// the sample dictionary's articles, bad input that changes no file, and
// damaged indexes that never cost a record.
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

class CorvaneDataFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(app_ / "CVDICC.DAT", ReadFile(SOURCE_DIR "/sample/CVDICC.DAT"));
    // The dictionary places articles in the folder DATA, so that folder must exist before anything
    // is imported into it.
    ASSERT_EQ(std::system(("mkdir '" + app_ / "DATA" + "'").c_str()), 0);
    // The input mixes CRLF and LF line ends and holds a line with two fields and an empty line;
    // only the three whole lines become records.
    WriteFile(app_ / "articles.txt",
              "A1|Apple|FRUT|10.50|3\r\nB2|Banana|FRUT|2|5\nbad|line\n\nC3|Cherry|RED|1|1\n");
    RunResult r = Run({"import", "articles", "articles.txt"});
    // The exit code is 1 even though three records were added, because a line was skipped; the
    // output still counts what went in.
    ASSERT_EQ(r.exit_code, 1) << r.err;
    ASSERT_EQ(r.out, "added 3\n");
    ASSERT_NE(r.err.find("articles.txt line 3: 2 fields, the file has 5; skipped"),
              std::string::npos)
        << r.err;
  }

  // Runs the tool with the fixture's temporary folder as its working folder, which is where it
  // looks for CVDICC.DAT.
  RunResult Run(const std::vector<std::string>& args) {
    return RunProgram(CORVANE_DATA_BIN, app_.path(), args);
  }
  // Both readers go straight to disk, so tests can compare the files byte for byte before and
  // after a run.
  std::string Data() { return ReadFile(app_ / "DATA/articles.FD"); }
  std::string Index() { return ReadFile(app_ / "DATA/articles.DIR"); }

  TempFolder app_;
};

TEST_F(CorvaneDataFiles, ListsChecksAndDeletes) {
  // The number 2 names articles as a file number; numeric fields print right-aligned to their
  // widths of 10 and 8.
  RunResult r = Run({"list", "2"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out,
            "A1|Apple|FRUT|     10.50|       3\nB2|Banana|FRUT|         2|       5\n"
            "C3|Cherry|RED|         1|       1\n");
  // Key 2 is FAMILY then CODE, so "FRUTB" starts just after FRUT A1 and runs on to the end,
  // through C3 in family RED.
  r = Run({"list", "articles", "--key", "2", "--from", "FRUTB"});
  EXPECT_EQ(r.out, "B2|Banana|FRUT|         2|       5\nC3|Cherry|RED|         1|       1\n");
  r = Run({"check", "articles"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "ok\n");
  // The prefix B finds B2, which is record 1, counted from 0.
  r = Run({"delete", "articles", "--key", "1", "B"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "deleted record 1\n");
  // The same delete again finds nothing and exits with 1.
  EXPECT_EQ(Run({"delete", "articles", "--key", "1", "B"}).exit_code, 1);
  EXPECT_EQ(Run({"list", "articles", "--from", "B"}).out, "C3|Cherry|RED|         1|       1\n");
  EXPECT_EQ(Run({"check", "articles"}).out, "ok\n");
  // A delete leaves the record in place and marks its first byte; byte 72 starts record 1, since
  // an article is 72 bytes long.
  EXPECT_EQ(Data()[72], '\x1b');
}

// A data file holding a record its index does not count (a run that ended
// without closing): the runtime refuses it, check names the fault, rebuild
// recovers every record.
TEST_F(CorvaneDataFiles, RebuildRecoversRecordsAStaleIndexMisses) {
  // Appends a copy of record 0 whose first two bytes become D4, so the fourth record has a new key
  // 1 that the unchanged index lacks.
  const std::string record = Data().substr(0, 72);
  WriteFile(app_ / "DATA/articles.FD", Data() + "D4" + record.substr(2));
  RunResult r = Run({"check", "articles"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.out.find("articles.DIR: the index counts 3 live and 0 free records, the data file "
                       "holds 4"),
            std::string::npos)
      << r.out;
  r = Run({"list", "articles"});
  // The runtime refuses the stale index and names it, where check above only reported the fault.
  EXPECT_EQ(r.exit_code, 130);
  EXPECT_NE(r.err.find("articles.DIR"), std::string::npos) << r.err;
  r = Run({"rebuild", "articles"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(Run({"check", "articles"}).out, "ok\n");
  // The rebuilt index reaches the appended record, which keeps Apple's other fields.
  EXPECT_EQ(Run({"list", "articles", "--from", "D"}).out.substr(0, 9), "D4|Apple|");
}

// The index from before a delete lists the deleted record as live: list
// reports it in its place and prints the others.
TEST_F(CorvaneDataFiles, ListReportsADeletedRecordItsIndexStillLists) {
  // The index from before the delete still lists B2 as live.
  const std::string index = Index();
  ASSERT_EQ(Run({"delete", "articles", "--key", "1", "B2"}).exit_code, 0);
  WriteFile(app_ / "DATA/articles.DIR", index);
  RunResult r = Run({"list", "articles"});
  EXPECT_EQ(r.exit_code, 130);
  EXPECT_EQ(r.out, "A1|Apple|FRUT|     10.50|       3\nC3|Cherry|RED|         1|       1\n");
  EXPECT_EQ(r.err,
            "corvane-data: Error Disk I/O(DataFile): DATA\\articles.DIR: key 1 lists the deleted "
            "record 1\n");
  // A search from B passes the deleted entry in key 1, so it fails as well.
  EXPECT_EQ(Run({"list", "articles", "--from", "B"}).exit_code, 130) << "a search through it";
}

TEST_F(CorvaneDataFiles, BadInputNamesTheFileAndChangesNothing) {
  struct Case {
    const char* what;
    std::string data, index;  // written first
    std::vector<std::string> args;
    int exit_code;
    std::string names;  // in the output or the message
  };
  // Each case starts from these copies of the sound files, so one case's damage never reaches the
  // next.
  const std::string data = Data(), index = Index();
  const Case cases[] = {
      {"an unknown file", data, index, {"check", "nothing"}, 161, "\"nothing\""},
      {"a missing folder", data, index, {"list", "2", "--app", "/nowhere"}, 164, "/nowhere"},
      {"a part of a record", data + "xyz", index, {"check", "2"}, 1, "articles.FD"},
      {"rebuilding a part of a record", data + "xyz", index, {"rebuild", "2"}, 130, "articles.FD"},
      {"a short index", data, index.substr(0, 10), {"check", "2"}, 1, "articles.DIR"},
      {"listing over a short index", data, index.substr(0, 10), {"list", "2"}, 130, "articles.DIR"},
      {"impossible counts",
       data,
       std::string(4, '\xff') + index.substr(4),
       {"check", "2"},
       1,
       "articles.DIR"},
      {"importing over impossible counts",
       data,
       std::string(4, '\xff') + index.substr(4),
       {"import", "2", "articles.txt"},
       130,
       "articles.DIR"},
      {"a bad key number", data, index, {"list", "2", "--key", "3"}, 168, "Key:3"},
      {"importing a folder", data, index, {"import", "2", "DATA"}, 1, "cannot read DATA"},
      {"importing a missing file", data, index, {"import", "2", "none.txt"}, 1, "none.txt"},
      {"importing what cannot be read",
       data,
       index,
       {"import", "2", "/proc/self/mem"},
       1,
       "cannot read /proc/self/mem"},
  };
  // Each case writes its files first and then demands them back unchanged, so a refused or failing
  // run is shown to have written nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(app_ / "DATA/articles.FD", c.data);
    WriteFile(app_ / "DATA/articles.DIR", c.index);
    RunResult r = Run(c.args);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    // The name may appear in either the output or the error text, since check reports on standard
    // output while other commands report on standard error.
    EXPECT_NE((r.out + r.err).find(c.names), std::string::npos) << r.out << r.err;
    EXPECT_EQ(Data(), c.data);
    EXPECT_EQ(Index(), c.index);
  }
}

// A damaged free list names a live record: the import that would reuse it
// writes nothing, and rebuild brings the record back.
TEST(CorvaneDataDamage, AnImportNeverOverwritesALiveRecord) {
  // Builds its own dictionary with a two-wide CODE and a four-wide NAME, so each record is 6 bytes
  // and the data file can be spelled out whole.
  TempFolder app;
  ASSERT_EQ(std::system(("mkdir '" + app / "DATA" + "'").c_str()), 0);
  WriteFile(app / "CVDICC.DAT", "01*DATA*01T\r\n01       002 N CODE\r\n01       004 A NAME\r\n");
  WriteFile(app / "first.txt", "1|keep\n2|gone\n");
  WriteFile(app / "next.txt", "3|new\n");
  auto run = [&](const std::vector<std::string>& args) {
    return RunProgram(CORVANE_DATA_BIN, app.path(), args);
  };
  ASSERT_EQ(run({"import", "t", "first.txt"}).out, "added 2\n");
  // The key is padded to CODE's width of 2, matching the right-aligned " 2" that the import
  // stored.
  ASSERT_EQ(run({"delete", "t", "--key", "1", " 2"}).out, "deleted record 1\n");
  // free = [0], key 1 = [1]
  WriteFile(app / "DATA/t.DIR", std::string("\1\0\0\0\1\0\0\0\0\0\0\0\1\0\0\0", 16));
  const std::string data = ReadFile(app / "DATA/t.FD");
  ASSERT_EQ(data,
            " 1keep\x1b"
            "2gone");

  // Key 1 lists only the deleted record, so the list prints nothing and fails.
  RunResult r = run({"list", "t"});
  EXPECT_EQ(r.exit_code, 130);
  EXPECT_EQ(r.out, "") << "the deleted record is not printed";
  EXPECT_NE(r.err.find("DATA\\t.DIR: key 1 lists the deleted record 1"), std::string::npos)
      << r.err;
  // The import would take record 0 from the free list, but that record is live, so nothing is
  // added.
  r = run({"import", "t", "next.txt"});
  EXPECT_EQ(r.exit_code, 130);
  EXPECT_EQ(r.out, "added 0\n");
  EXPECT_NE(r.err.find("DATA\\t.DIR"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFile(app / "DATA/t.FD"), data) << "nothing overwritten";
  EXPECT_NE(run({"check", "t"}).out.find("record 0 is in the free list but is not deleted"),
            std::string::npos);

  // Rebuild rebuilds the free list from the deletion marks, putting record 1 in it and record 0
  // back in key 1.
  EXPECT_EQ(run({"rebuild", "t"}).exit_code, 0);
  EXPECT_EQ(run({"list", "t"}).out, " 1|keep\n");
  r = run({"import", "t", "next.txt"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(run({"list", "t"}).out, " 1|keep\n 3|new\n");
  // The new record fills the deleted slot 1, so the file stays two records long.
  EXPECT_EQ(ReadFile(app / "DATA/t.FD"), " 1keep 3new ") << "the deleted record reused";
}

}  // namespace
