// The record writer: writes with their relational updates, the record
// check, the definitions' loading by file base, and what a failure leaves
// on disk.
#include "data/relations/record_writer.h"

#include <cerrno>

#include "platform/file_faults.h"
#include "tests/relations/writer_fixture.h"

namespace rt {
namespace {

using platform::testing::FailNext;
using platform::testing::Fault;
using writebit::kCheck;
using writebit::kDelete;
using writebit::kInsert;
using writebit::kNoRelations;
using writebit::kUpdate;

class RecordWriterTest : public WriterTest {};

// Every "1/3"-style log entry is appended by definition 0's logging line, as the sign and then the
// quantity. The update runs the old record with -1 and the new one with +1: A001 gets 3 back, and
// A002 drops 20 - 5 = 15.
TEST_F(RecordWriterTest, InsertUpdateDeleteRunMinusOldThenPlusNew) {
  Put(kLines, "O001 1A001   3");
  EXPECT_EQ(Writer(kInsert, kLines), 0);
  EXPECT_EQ(Log(), "\"1/3 \"");
  // The writer leaves the file on the written record.
  EXPECT_EQ(Working(kLines), "O001 1A001   3");
  EXPECT_EQ(setField(kLines, 3, T("A002")), 0);
  EXPECT_EQ(setField(kLines, 4, T("5")), 0);
  EXPECT_EQ(Writer(kUpdate, kLines), 0);
  EXPECT_EQ(Log(), "\"1/3 -1/3 1/5 \"");
  EXPECT_EQ(OnDisk("stock"), "A001|    10\nA002|    15\n");
  // OnDisk closed every file, so stock and lines are reopened before the delete.
  ASSERT_EQ(openFile(kStock, 0), 0);
  ASSERT_EQ(openFile(kLines, 0), 0);
  Find(kLines, "O001 1");
  EXPECT_EQ(Writer(kDelete, kLines), 0);
  // The delete runs the stored record with -1, which returns A002 to 20.
  EXPECT_EQ(Log(), "\"1/3 -1/3 1/5 -1/5 \"");
  EXPECT_EQ(OnDisk("stock"), "A001|    10\nA002|    20\n");
  EXPECT_EQ(OnDisk("lines"), "");
}

// The Insert helper bypasses the writer, so A001 stays at 10. Update 3 to 4 gives 10 + 3 - 4 = 9,
// and then 4 to 2 gives 9 + 4 - 2 = 11, as checked below. Selector "2" adds definition 2 to
// definition 0 for each sign.
TEST_F(RecordWriterTest, SelectorTwoRunsDefinitionsZeroAndTwoForEachSign) {
  ASSERT_EQ(Insert(kLines, "O001 1A001   3"), 0);
  EXPECT_EQ(setField(kLines, 4, T("4")), 0);
  EXPECT_EQ(Writer(kUpdate, kLines, "2"), 0);
  EXPECT_EQ(Log(), "\"-1/3 two 1/4 two \"");
  // A selector naming a definition the file lacks runs what it has.
  EXPECT_EQ(setField(kLines, 4, T("2")), 0);
  EXPECT_EQ(Writer(kUpdate, kLines, "'5,17'"), 0);
  EXPECT_EQ(Log(), "\"-1/3 two 1/4 two -1/4 1/2 \"");
  EXPECT_EQ(OnDisk("stock"), "A001|    11\nA002|    20\n");
}

// Three ways of writing without running: the selector "NONE", the kNoRelations bit, and _UPSTAT
// without its relations bit. The log stays empty and the stock stays at its start.
TEST_F(RecordWriterTest, NoneNoRelationsBitAndUpStatBit1WriteWithoutRunning) {
  ASSERT_EQ(Insert(kLines, "O001 1A001   3"), 0);
  EXPECT_EQ(Writer(kDelete, kLines, "NONE"), 0);
  Put(kLines, "O001 2A001   4");
  EXPECT_EQ(Writer(kInsert | kNoRelations, kLines), 0);
  // Setting 0 clears kUpStatRelations, so the next write with no other option still runs nothing.
  SysIntSet(sysvar::UpStat, 0);
  Put(kLines, "O001 3A001   5");
  EXPECT_EQ(Writer(kInsert, kLines), 0);
  EXPECT_EQ(Log(), "\"\"");
  EXPECT_EQ(OnDisk("lines"), "O001| 2|A001|   4\nO001| 3|A001|   5\n");
  EXPECT_EQ(OnDisk("stock"), "A001|    10\nA002|    20\n");
}

TEST_F(RecordWriterTest, FailedRecordCheckWritesNothingAndRunsNothing) {
  ASSERT_EQ(Insert(kLines, "O001 1A001   3"), 0);
  struct Case {
    const char* what;
    uint16_t bits;
    const char* record;  // buffer 1; an update works on O001 1
    const char* check;
    Code result;
  };
  const Case cases[] = {
      {"insert with a blank key", kCheck | kInsert, "      A001   1", "", kBadKey},
      {"update whose key was blanked", kCheck | kUpdate, "      A001   9", "", kBadKey},
      {"check that ignores the record", kCheck | kUpdate, "O001 1A001   9", "'x'", kBadKey},
      {"insert of a key that exists", kCheck | kInsert, "O001 1A002   9", "", kBadKey},
      {"check that fails to evaluate", kCheck | kInsert, "O002 1A001   9", "'a'-1",
       err::TypeMismatch},
  };
  // Each case must return its code, leave buffer 1 as it was put, and neither write nor run
  // anything.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reading O001 1 before each case puts its record in the buffers, so the update cases work on
    // it.
    Find(kLines, "O001 1");
    Put(kLines, c.record);
    EXPECT_EQ(Writer(c.bits, kLines, "", c.check), c.result);
    EXPECT_EQ(Working(kLines), c.record);
  }
  EXPECT_EQ(Log(), "\"\"");
  // A check that reads the record passes.
  Put(kLines, "O002 1A001   2");
  // A check that reads a field of the record passes. A001 drops from 10 to 8, because the first
  // line went in through Insert without a run.
  EXPECT_EQ(Writer(kCheck | kInsert, kLines, "", "ART{2}"), 0);
  EXPECT_EQ(OnDisk("lines"), "O001| 1|A001|   3\nO002| 1|A001|   2\n");
  EXPECT_EQ(OnDisk("stock"), "A001|     8\nA002|    20\n");
}

TEST_F(RecordWriterTest, RepeatedKeyIsWrittenAndRunsItsUpdates) {
  ASSERT_EQ(Insert(kLines, "O001 1A001   3"), 0);
  // With kUpStatAnyKey, a key that already exists is still written. The writer reports
  // kRepeatedKey and still runs the definitions: A002 becomes 20 - 4 = 16.
  SysIntSet(sysvar::UpStat, kUpStatRelations | kUpStatAnyKey);
  Put(kLines, "O001 1A002   4");
  EXPECT_EQ(Writer(kCheck | kInsert, kLines), filestatus::kRepeatedKey);
  EXPECT_EQ(Log(), "\"1/4 \"");
  EXPECT_EQ(OnDisk("lines"), "O001| 1|A001|   3\nO001| 1|A002|   4\n");
  EXPECT_EQ(OnDisk("stock"), "A001|    10\nA002|    16\n");
}

TEST_F(RecordWriterTest, ScreenWordsWriteByTheirWriteBitsAndDeleteRunsOverTheDeletedRecord) {
  // Judged by the log, these words act as an insert, an update and a delete.
  constexpr uint16_t kIns = 3328, kSve = 3840, kDel = 1602;  // as a screen passes them
  Put(kLines, "O001 1A001   3");
  EXPECT_EQ(Writer(kIns, kLines), 0);
  Put(kLines, "O001 2A001   4");
  EXPECT_EQ(Writer(kIns, kLines), 0);
  // The writer left lines on O001 2, so this update changes that line from 4 to 6. A001 goes 10 -
  // 3 - 4 + 4 - 6 + 3 = 4.
  EXPECT_EQ(setField(kLines, 4, T("6")), 0);
  EXPECT_EQ(Writer(kSve, kLines), 0);
  Find(kLines, "O001 1");
  EXPECT_EQ(Writer(kDel, kLines), 0);
  EXPECT_EQ(Log(), "\"1/3 1/4 -1/4 1/6 -1/3 \"");
  // After the delete, the record number stays on the deleted record.
  EXPECT_EQ(currentRecordNumber(kLines), 1u);  // not moved on to line 2
  EXPECT_EQ(OnDisk("lines"), "O001| 2|A001|   6\n");
  EXPECT_EQ(OnDisk("stock"), "A001|     4\nA002|    20\n");
}

TEST_F(RecordWriterTest, SelectorErrorStopsTheWriteBeforeItHappens) {
  Put(kLines, "O001 1A001   3");
  // A selector that fails to evaluate returns its error before anything is written or run.
  EXPECT_EQ(Writer(kInsert, kLines, "1/'a'"), err::TypeMismatch);
  EXPECT_EQ(Writer(kInsert, kLines, "'1,x'"), err::BadInputData);
  EXPECT_EQ(Log(), "\"\"");
  EXPECT_EQ(OnDisk("lines"), "");
}

TEST_F(RecordWriterTest, DefinitionsAtTheirFilesBasesAndUnloadedAboveTheCount) {
  ASSERT_EQ(LoadRelationDefinitions(kLines, T("")), 0);
  ASSERT_EQ(LoadRelationDefinitions(kAccounts, T("")), 0);
  EXPECT_EQ(RelationBase(kLines), 0);
  // Accounts' definitions are loaded after lines', at base 3. Stock has none, so it reports
  // kNotLoaded and an empty expression text.
  EXPECT_EQ(RelationBase(kAccounts), 3);
  EXPECT_EQ(RelationBase(kStock), kNotLoaded);
  {
    AreaMark mark;
    EXPECT_EQ(Str(RelationExpressions(kAccounts, T(""))),
              "V#=BAL{3};FILEREL(3;1;0;'BAL{3}=BAL{3}+_SGN*V#')");
    EXPECT_EQ(Str(RelationExpressions(kStock, T(""))), "");
  }
  ASSERT_EQ(Insert(kAccounts, "P001       100"), 0);
  Put(kAccounts, "C001P001    50");
  // Accounts' definition 0 copies the child's balance to V# and adds _SGN*V# to the parent found
  // by PARENT: P001 becomes 100 + 50 = 150, and later 157.
  EXPECT_EQ(Writer(kInsert, kAccounts), 0);
  EXPECT_EQ(Log(), "\"\"");  // lines' definition 0 did not run for accounts
  // Closing what was opened at 3 keeps lines' definitions; at 0 both go,
  // and the next write loads them again.
  UnloadRelationDefinitions(3);
  EXPECT_EQ(RelationBase(kLines), 0);
  EXPECT_EQ(RelationBase(kAccounts), kNotLoaded);
  UnloadRelationDefinitions(0);
  EXPECT_EQ(RelationBase(kLines), kNotLoaded);
  Put(kAccounts, "C002P001     7");
  EXPECT_EQ(Writer(kInsert, kAccounts), 0);
  // The write loaded accounts' definitions again, now at base 0, since nothing is loaded before
  // them.
  EXPECT_EQ(RelationBase(kAccounts), 0);
  EXPECT_EQ(OnDisk("accounts"), "C001|P001|    50\nC002|P001|     7\nP001||   157\n");
}

TEST_F(RecordWriterTest, RelationIntoTheWrittenFileLeavesItOnTheWrittenRecord) {
  ASSERT_EQ(Insert(kAccounts, "P001       100"), 0);
  ASSERT_EQ(Insert(kAccounts, "P002       200"), 0);
  // P002 starts at 200 and becomes 250. The update below runs -50 and then +30, leaving 230.
  Put(kAccounts, "C001P002    50");
  EXPECT_EQ(Writer(kInsert, kAccounts), 0);
  const uint32_t child = currentRecordNumber(kAccounts);
  // After the write, both halves of the pair buffer hold the written record.
  EXPECT_EQ(Str(recordBuffer(kAccounts, buffer::kPair)), "C001P002    50C001P002    50");
  EXPECT_EQ(setField(kAccounts, 3, T("30")), 0);
  EXPECT_EQ(Writer(kUpdate, kAccounts), 0);
  EXPECT_EQ(currentRecordNumber(kAccounts), child);
  // Records run in key order C001, P001, P002, so the next record after the child is P001. This
  // confirms that the relation into accounts did not leave the file on P002.
  EXPECT_EQ(moveTo(kAccounts, moveflag::kNext), filestatus::kFound);
  EXPECT_EQ(Working(kAccounts), "P001       100");
  EXPECT_EQ(OnDisk("accounts"), "C001|P002|    30\nP001||   100\nP002||   230\n");
}

// What stays on disk when a relational update fails part way: the record
// written before it, and nothing of the failed update.
TEST_F(RecordWriterTest, FailuresLeaveTheWrittenRecordAndTheWriterSaysSo) {
  ASSERT_EQ(Insert(kLines, "O001 1A001   3"), 0);
  // With stock closed, definition 0's FILEREL fails. The lines records are still written or
  // updated, and the failure stops the run before the logging line.
  ASSERT_EQ(closeFile(kStock), 0);
  Put(kLines, "O001 2A001   4");
  EXPECT_EQ(Writer(kInsert, kLines), err::FileNotInit);
  Find(kLines, "O001 1");
  EXPECT_EQ(setField(kLines, 4, T("9")), 0);
  EXPECT_EQ(Writer(kUpdate, kLines), err::FileNotInit);
  EXPECT_EQ(Log(), "\"\"");
  // The stock's writes fail as on a full disk.
  FailNext(Fault::Write, 1, ENOSPC);
  ASSERT_EQ(openFile(kStock, 0), 0);
  Put(kLines, "O001 3A001   5");
  EXPECT_EQ(Writer(kInsert, kLines), err::DiskWriteError);
  EXPECT_EQ(OnDisk("stock"), "A001|    10\nA002|    20\n");
  EXPECT_EQ(OnDisk("lines"), "O001| 1|A001|   9\nO001| 2|A001|   4\nO001| 3|A001|   5\n");
  // The written file's own write fails: nothing is written, nothing runs.
  ASSERT_EQ(openFile(kStock, 0), 0);
  FailNext(Fault::Write, 1, ENOSPC);
  ASSERT_EQ(openFile(kLines, 0), 0);
  Put(kLines, "O001 4A001   6");
  EXPECT_EQ(Writer(kInsert, kLines), err::DiskWriteError);
  EXPECT_EQ(OnDisk("lines"), "O001| 1|A001|   9\nO001| 2|A001|   4\nO001| 3|A001|   5\n");
  EXPECT_EQ(OnDisk("stock"), "A001|    10\nA002|    20\n");
}

}  // namespace
}  // namespace rt
