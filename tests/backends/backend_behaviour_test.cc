// The data file engine's edge cases on each back end, and what only the
// database server does: the concurrency check, units of work, failures of
// the connection.
#include "data/relations/record_selections.h"
#include "foundation/error_latch.h"
#include "tests/backends/backend_fixture.h"

namespace rt {
namespace {

using BackendBehaviourTest = BackendTest;

TEST_P(BackendBehaviourTest, EmptyFileFindsNothing) {
  ASSERT_EQ(openFile(kItems, 0), 0);
  Put(kItems, "0009G9full  ");
  EXPECT_EQ(moveTo(kItems, moveflag::kTop), filestatus::kEndOfFile);
  EXPECT_EQ(Working(kItems), std::string(kItemLength, ' '));
  EXPECT_EQ(Find(kItems, 1, "0001"), filestatus::kEndOfFile);
  EXPECT_EQ(moveTo(kItems, moveflag::kPrevious), filestatus::kEndOfFile);
  EXPECT_EQ(currentRecordNumber(kItems), kNoRecord);
}

TEST_P(BackendBehaviourTest, EqualKeysKeepInsertionOrderAndRecordNumbersAreReused) {
  ASSERT_EQ(openFile(kItems, 0), 0);
  ASSERT_EQ(Insert(kItems, "0003G1a     "), 0);
  ASSERT_EQ(Insert(kItems, "0001G1b     "), 0);
  ASSERT_EQ(Insert(kItems, "0002G1c     "), 0);
  // Record 0 goes and its number comes back for the next insert, which
  // still follows the other G1 records in key 2.
  ASSERT_EQ(Find(kItems, 1, "0003"), 0);
  ASSERT_EQ(deleteRecord(kItems, 0), 0);
  ASSERT_EQ(Insert(kItems, "0004G1d     "), 0);
  EXPECT_EQ(currentRecordNumber(kItems), 0u);
  ASSERT_EQ(Find(kItems, 2, "G1"), 0);
  std::string names;
  for (Code s = 0; s == 0; s = moveAndCheck(kItems, moveflag::kNext, T("G1"))) {
    names += Working(kItems).substr(6, 1);
  }
  EXPECT_EQ(names, "bcd");
}

TEST_P(BackendBehaviourTest, ReadsAndMovesAtTheEdges) {
  ThreeItems();
  struct Case {
    const char* what;
    Code (*operation)();
    Code status;
    const char* working;  // "" for cleared buffers
  };
  const Case cases[] = {
      {"prefix finds the first", [] { return Find(kItems, 1, "000"); }, 0, "0001G2apple "},
      {"next greater read", [] { return Find(kItems, 1, "0000", findflag::kNextGreater); },
       filestatus::kNotFound, "0001G2apple "},
      {"previous on the first",
       [] {
         Find(kItems, 1, "0001");
         return moveTo(kItems, moveflag::kPrevious);
       },
       filestatus::kNotFound, ""},
      {"next past the last",
       [] {
         moveTo(kItems, moveflag::kBottom);
         return moveTo(kItems, moveflag::kNext);
       },
       filestatus::kEndOfFile, ""},
      {"previous from past the end",
       [] {
         Find(kItems, 1, "9");
         return moveTo(kItems, moveflag::kPrevious);
       },
       0, "0003G3plum  "},
      {"prepare a missing key", [] { return Find(kItems, 1, "0007", findflag::kPrepare); },
       filestatus::kEndOfFile, "0007        "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.operation(), c.status);
    const std::string want = *c.working ? c.working : std::string(kItemLength, ' ');
    EXPECT_EQ(Working(kItems), want);
  }
}

TEST_P(BackendBehaviourTest, UpdatingKeyTwoMovesTheRecordInKeyTwoOnly) {
  ThreeItems();
  ASSERT_EQ(Find(kItems, 1, "0002"), 0);
  Put(kItems, "0002G9pear  ");
  ASSERT_EQ(updateRecord(kItems), 0);
  EXPECT_EQ(moveTo(kItems, moveflag::kNext), 0);
  EXPECT_EQ(Working(kItems).substr(0, 4), "0003");
  ASSERT_EQ(setCurrentKey(kItems, 2), 0);
  EXPECT_EQ(moveTo(kItems, moveflag::kBottom), 0);
  EXPECT_EQ(Working(kItems), "0002G9pear  ");
  EXPECT_EQ(lastStatus(kItems), 0);
}

TEST_P(BackendBehaviourTest, UnitOfWorkKeepsOrTakesBackItsChanges) {
  ASSERT_EQ(openFile(kItems, 0), 0);
  ASSERT_EQ(beginFileWork(), 0);
  ASSERT_EQ(Insert(kItems, "0001G1kept  "), 0);
  ASSERT_EQ(endFileWork(true), 0);
  ASSERT_EQ(beginFileWork(), 0);
  ASSERT_EQ(beginFileWork(), 0);  // nested: only the outer one counts
  ASSERT_EQ(Insert(kItems, "0002G1maybe "), 0);
  ASSERT_EQ(endFileWork(false), 0);
  // The outer owner would keep the unit: told that it was not kept.
  ASSERT_EQ(endFileWork(true), OnServer() ? err::SqlError : 0);
  uint32_t live = 0;
  ASSERT_TRUE(liveRecords(kItems, &live));
  // Native files keep what they wrote; the server takes the unit back.
  EXPECT_EQ(live, OnServer() ? 1u : 2u);
  EXPECT_EQ(Find(kItems, 1, "0002"), OnServer() ? filestatus::kEndOfFile : 0);
}

// Selections walk a key through the public operations and read their
// records again by number: a record deleted since reads as the end of the
// file, the buffers untouched.
TEST_P(BackendBehaviourTest, SelectionsFindTheSameRecordsAndSeeDeletions) {
  ThreeItems();
  ASSERT_EQ(Insert(kItems, "0004G1fig   "), 0);
  struct Case {
    const char* from;
    const char* bound;
    uint16_t most, mode;
    const char* codes;
  };
  const Case cases[] = {
      {"G1", "G2", kSelectAll, 0, "0002 0004 0001"},
      {"G1", "", 2, 0, "0002 0004"},
      {"G1", "", kSelectAll, kSelectAfter, "0001 0003"},
      {"G0", "G1", kSelectAll, kSelectAfter, "0002 0004"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " to " + c.bound);
    ASSERT_EQ(SelectRecords(kItems, 2, T(c.from), T(c.bound), c.most, c.mode, T("")), 0);
    std::string codes;
    for (uint16_t i = 0; i < SelectionCount(kItems); i++) {
      ASSERT_EQ(ReadSelected(kItems, buffer::kPair, i), 0);
      codes += (codes.empty() ? "" : " ") + Working(kItems).substr(0, 4);
    }
    EXPECT_EQ(codes, c.codes);
    ReleaseSelection(kItems);
  }
  EXPECT_EQ(SelectRecords(kItems, 2, T("G7"), T(""), kSelectAll, 0, T("")), filestatus::kEndOfFile);

  ASSERT_EQ(SelectRecords(kItems, 1, T("0001"), T(""), kSelectAll, 0, T("")), 0);
  ASSERT_EQ(Find(kItems, 1, "0002"), 0);
  ASSERT_EQ(deleteRecord(kItems, 0), 0);
  ASSERT_EQ(Find(kItems, 1, "0003"), 0);
  EXPECT_EQ(ReadSelected(kItems, buffer::kPair, 1), filestatus::kEndOfFile);
  EXPECT_EQ(Working(kItems), "0003G3plum  ");
  EXPECT_EQ(ReadSelected(kItems, buffer::kAsRead, 3), 0);
  EXPECT_EQ(AsRead(kItems), "0004G1fig   ");
  ReleaseSelection(kItems);
}

INSTANTIATE_TEST_SUITE_P(Backends, BackendBehaviourTest, ::testing::Values("native", "postgres"),
                         BackendName);

// ---- The server only ----

class ServerTest : public BackendTest {};

// Another operator's change, made on the table directly.
void OtherOperator(const std::string& sql) {
  ASSERT_EQ(pg::run(sql, "the other operator"), 0);
}

TEST_P(ServerTest, ChangedOrDeletedMeanwhileGivesStatusSevenAndKeepsTheOtherChange) {
  ThreeItems();
  ASSERT_EQ(Find(kItems, 1, "0001"), 0);
  OtherOperator("UPDATE items SET name = 'other ' WHERE recno = 0");
  Put(kItems, "0001G2mine  ");
  EXPECT_EQ(updateRecord(kItems), filestatus::kConcurrentChange);
  EXPECT_EQ(deleteRecord(kItems, 0), filestatus::kConcurrentChange);
  ASSERT_EQ(Find(kItems, 1, "0001"), 0);
  EXPECT_EQ(Working(kItems), "0001G2other ");
  // Read again, the change goes through.
  Put(kItems, "0001G2mine  ");
  EXPECT_EQ(updateRecord(kItems), 0);

  ASSERT_EQ(Find(kItems, 1, "0002"), 0);
  OtherOperator("DELETE FROM items WHERE recno = 1");
  Put(kItems, "0002G1peach ");
  EXPECT_EQ(updateRecord(kItems), filestatus::kConcurrentChange);
  EXPECT_EQ(Find(kItems, 1, "0002"), filestatus::kNotFound);
}

// The advisory locks this connection holds.
std::string LocksHeld() {
  pg::Result held;
  EXPECT_EQ(pg::run("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND "
                    "pid = pg_backend_pid()",
                    "counting locks", &held),
            0);
  return held.rows() == 1 ? PQgetvalue(held.res, 0, 0) : "";
}

// A file closed inside a unit that has failed gives its use lock back when
// the unit ends, so no other process stays shut out of it.
TEST_P(ServerTest, AFileClosedInAFailedUnitGivesItsLockBack) {
  ASSERT_EQ(openFile(kItems, 0), 0);
  ASSERT_EQ(LocksHeld(), "1");
  ASSERT_EQ(beginFileWork(), 0);
  EXPECT_EQ(pg::run("SELECT 1/0", "failing"), err::SqlError);
  EXPECT_EQ(closeFile(kItems), 0);
  EXPECT_EQ(endFileWork(false), 0);
  EXPECT_EQ(LocksHeld(), "0");
}

TEST_P(ServerTest, ConnectionLostInAUnitOfWorkKeepsNothingOfIt) {
  ASSERT_EQ(openFile(kItems, 0), 0);
  ASSERT_EQ(beginFileWork(), 0);
  ASSERT_EQ(Insert(kItems, "0001G1lost  "), 0);
  pg::run("SELECT pg_terminate_backend(pg_backend_pid())", "ending the connection");
  EXPECT_EQ(Insert(kItems, "0002G1lost  "), err::SqlError);
  EXPECT_NE(ErrorTextNow().find("inserting into items"), std::string::npos) << ErrorTextNow();
  EXPECT_EQ(endFileWork(false), 0);
  EXPECT_EQ(Find(kItems, 1, "0"), filestatus::kEndOfFile) << ErrorTextNow();
}

TEST_P(ServerTest, ATableDroppedWhileOpenIsMessage0054) {
  ThreeItems();
  OtherOperator("DROP TABLE items");
  EXPECT_EQ(Find(kItems, 1, "0002"), err::SqlError);
  EXPECT_NE(ErrorTextNow().find("reading items: Extern SQL table not defined: "), std::string::npos)
      << ErrorTextNow();
}

// A file first opened inside a unit makes its table inside it: taken back,
// the table goes too, and the next opening makes it again.
TEST_P(ServerTest, ATableMadeInsideAUnitGoesWithIt) {
  ASSERT_EQ(beginFileWork(), 0);
  ASSERT_EQ(openFile(kItems, 0), 0);
  ASSERT_EQ(Insert(kItems, "0001G1gone  "), 0);
  ASSERT_EQ(endFileWork(false), 0);
  ASSERT_EQ(closeFile(kItems), 0);
  ASSERT_EQ(openFile(kItems, 0), 0) << ErrorTextNow();
  EXPECT_EQ(Find(kItems, 1, "0001"), filestatus::kEndOfFile);
  EXPECT_EQ(Insert(kItems, "0002G1kept  "), 0);
}

TEST_P(ServerTest, NoServerGivesSqlErrorNamingTheHost) {
  ClearErrors();
  pg::Settings nowhere = Settings();
  nowhere.host = root_;  // a folder without the server's socket
  nowhere.password = "secret-word";
  EXPECT_EQ(usePostgres(nowhere), err::SqlError);
  const std::string text = ErrorTextNow();
  EXPECT_NE(text.find("SQL Connection Fail"), std::string::npos) << text;
  EXPECT_NE(text.find(root_), std::string::npos) << text;
  EXPECT_EQ(text.find("secret-word"), std::string::npos) << text;
  // The back end in use did not change.
  EXPECT_EQ(std::string(fileBackend().name), "postgres");
}

INSTANTIATE_TEST_SUITE_P(Server, ServerTest, ::testing::Values("postgres"), BackendName);

}  // namespace
}  // namespace rt
