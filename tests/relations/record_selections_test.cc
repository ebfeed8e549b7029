// Record selections over the order lines: ranges, conditions and maxima,
// nesting and the shared slots, and reading back records changed since.
#include "data/relations/record_selections.h"

#include <string>
#include <vector>

#include "data/relations/walk_matching.h"
#include "tests/relations/writer_fixture.h"

namespace rt {
namespace {

// Each record is the order, a space, the line number, the article and a four-wide quantity. Its
// first six characters are what the tests compare. The quantities 1 to 7 are what the QTY{2}
// conditions test.
class RecordSelectionsTest : public WriterTest {
 protected:
  void SetUp() override {
    WriterTest::SetUp();
    for (const char* line : {"O001 1A001   1", "O001 2A002   2", "O001 3A001   3", "O001 4A002   4",
                             "O002 1A001   5", "O002 2A001   6", "O003 1A002   7"}) {
      ASSERT_EQ(Insert(kLines, line), 0);
    }
  }

  void TearDown() override {
    // Every nested selection of every file is released, so no slot is still taken when the next
    // test starts.
    for (uint16_t file = 1; file <= kMaxFiles; file++) {
      while (SelectionCount(file) > 0) ReleaseSelection(file);
    }
    WriterTest::TearDown();
  }

  // Selections always use key 1. Errors are cleared after each call so a failing case does not
  // latch an error into the next.
  static Code Select(uint16_t file, const char* from, const char* bound, const char* condition,
                     uint16_t most = kSelectAll, uint16_t mode = 0) {
    AreaMark mark;
    const Code code = SelectRecords(file, 1, T(from), T(bound), most, mode, T(condition));
    ClearErrors();
    return code;
  }

  // The records of the file's current selection, read by position.
  static std::vector<std::string> Selected(uint16_t file) {
    std::vector<std::string> records;
    for (uint16_t i = 0; i < SelectionCount(file); i++) {
      // Each record is read by its position into the pair buffer. Working then gives the record
      // text.
      EXPECT_EQ(ReadSelected(file, buffer::kPair, i), 0);
      records.push_back(Working(file));
    }
    return records;
  }
};

TEST_F(RecordSelectionsTest, RangesConditionsAndMaxima) {
  struct Case {
    const char* what;
    const char* from;
    const char* bound;
    const char* condition;
    uint16_t most;
    uint16_t mode;
    Code result;
    std::vector<std::string> lines;  // ORDER + LINE of each selected record
  };
  // Worked values: QTY{2}>2 from O001 to O002 keeps quantities 3 to 6. O0015 is not a key, and its
  // '5' sorts after the space in "O001 1", so the selection starts at O002. kSelectAfter skips
  // every record of the from key. An empty bound runs to the end.
  const Case cases[] = {
      {"a range of four",
       "O001",
       "O001",
       "",
       kSelectAll,
       0,
       0,
       {"O001 1", "O001 2", "O001 3", "O001 4"}},
      {"a condition",
       "O001",
       "O002",
       "QTY{2}>2",
       kSelectAll,
       0,
       0,
       {"O001 3", "O001 4", "O002 1", "O002 2"}},
      {"at most one", "O001", "O001", "ART{2}=='A002'", 1, 0, 0, {"O001 2"}},
      {"from a key not there: the next greater",
       "O0015",
       "",
       "",
       kSelectAll,
       0,
       0,
       {"O002 1", "O002 2", "O003 1"}},
      {"after the records of a key",
       "O001",
       "O002",
       "",
       kSelectAll,
       kSelectAfter,
       0,
       {"O002 1", "O002 2"}},
      {"after an empty key: after blanks, every record",
       "",
       "",
       "",
       2,
       kSelectAfter,
       0,
       {"O001 1", "O001 2"}},
      {"nothing in range", "O004", "O009", "", kSelectAll, 0, filestatus::kEndOfFile, {}},
      {"nothing holds", "O001", "O001", "QTY{2}>50", kSelectAll, 0, filestatus::kEndOfFile, {}},
      {"after keys of bytes 255: nothing",
       "\xFF\xFF",
       "",
       "",
       kSelectAll,
       kSelectAfter,
       filestatus::kEndOfFile,
       {}},
      {"a condition that fails on a record is no match",
       "O001",
       "O001",
       "QTY{2}<3 | 'a'-1",
       kSelectAll,
       0,
       err::TypeMismatch,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Select(kLines, c.from, c.bound, c.condition, c.most, c.mode), c.result);
    std::vector<std::string> lines;
    for (const std::string& record : Selected(kLines)) lines.push_back(record.substr(0, 6));
    EXPECT_EQ(lines, c.lines);
    // Reading at the position equal to the count is past the end and gives DataOutBound.
    EXPECT_EQ(ReadSelected(kLines, buffer::kWorking, SelectionCount(kLines)), err::DataOutBound);
    ReleaseSelection(kLines);
    EXPECT_EQ(SelectionCount(kLines), 0);
  }
  EXPECT_EQ(Select(kLines, "O001", "", "", kSelectAll, 0), 0);
  AreaMark mark;
  // Key 9 is refused with BadInputData. This happens while the selection above is still held.
  EXPECT_EQ(SelectRecords(kLines, 9, T("O001"), T(""), kSelectAll, 0, T("")), err::BadInputData);
}

TEST_F(RecordSelectionsTest, AFailedOrEmptyNestedSelectionLeavesTheOuterOne) {
  ASSERT_EQ(Select(kLines, "O001", "O001", ""), 0);
  ASSERT_EQ(readByKey(kLines, 1, T("O003"), 0), filestatus::kFound);
  // Many more than the slots: none of them is kept.
  for (int i = 0; i < 2 * kSelectionSlots; i++) {
    EXPECT_EQ(Select(kLines, "O009", "", ""), filestatus::kEndOfFile);
    EXPECT_EQ(Select(kLines, "O001", "", "'a'-1"), err::TypeMismatch);
  }
  // The working buffer still holds O003 1, the record read before the failed selections.
  EXPECT_EQ(Working(kLines), "O003 1A002   7");  // the buffers as before
  EXPECT_EQ(Selected(kLines).size(), 4u);
  ASSERT_EQ(Select(kLines, "O002", "O002", ""), 0);
  EXPECT_EQ(SelectionCount(kLines), 2);
  ReleaseSelection(kLines);
  // Releasing the nested selection brings back the outer one with its 4 records.
  EXPECT_EQ(SelectionCount(kLines), 4);
}

TEST_F(RecordSelectionsTest, ThreeNestedPerFileAndEightSlotsInAll) {
  for (int i = 0; i < kSelectionDepth; i++) ASSERT_EQ(Select(kLines, "O001", "", ""), 0);
  EXPECT_EQ(Select(kLines, "O001", "", ""), err::DataOutBound);
  for (int i = 0; i < kSelectionDepth; i++) ASSERT_EQ(Select(kStock, "A001", "", ""), 0);
  ASSERT_EQ(Insert(kAccounts, "P001       100"), 0);
  ASSERT_EQ(Select(kAccounts, "P001", "", ""), 0);
  ASSERT_EQ(Select(kAccounts, "P001", "", ""), 0);
  // Three on the lines, three on the stock and two on the accounts take all eight slots.
  EXPECT_EQ(Select(kAccounts, "P001", "", ""), err::DataOutBound);  // a ninth: no slot
  ReleaseSelection(kStock);
  // Releasing one stock selection frees the slot the accounts need.
  EXPECT_EQ(Select(kAccounts, "P001", "", ""), 0);
}

TEST_F(RecordSelectionsTest, ARecordDeletedSinceIsNotReadAsLive) {
  ASSERT_EQ(Select(kLines, "O001", "O001", ""), 0);
  Find(kLines, "O001 2");
  ASSERT_EQ(deleteRecord(kLines, 0), 0);
  ASSERT_EQ(readByKey(kLines, 1, T("O003"), 0), filestatus::kFound);
  // The record at position 1 was deleted since the selection was made. Reading it gives EndOfFile
  // and leaves the pair buffer as it was, with O003 1 in both halves.
  EXPECT_EQ(ReadSelected(kLines, buffer::kPair, 1), filestatus::kEndOfFile);
  EXPECT_EQ(Str(recordBuffer(kLines, buffer::kPair)), "O003 1A002   7O003 1A002   7");
  EXPECT_EQ(ReadSelected(kLines, buffer::kAsRead, 2), 0);
  // Reading position 2 as read keeps O003 1 in the first half and puts O001 3 in the second.
  EXPECT_EQ(Str(recordBuffer(kLines, buffer::kPair)), "O003 1A002   7O001 3A001   3");
}

TEST_F(RecordSelectionsTest, PastTheMostRecordsIsAnErrorNotASilentStop) {
  char record[15];
  // kSelectionMost+1 records, A00000 upward, all of whose keys start with A. The record buffer
  // holds 14 characters plus the terminating zero.
  for (uint32_t i = 0; i <= kSelectionMost; i++) {
    std::snprintf(record, sizeof record, "A%05uA001   1", i);
    ASSERT_EQ(Insert(kLines, record), 0);
  }
  // One record too many fails with OutOfMemory and leaves no selection. It does not stop quietly
  // at the limit.
  EXPECT_EQ(Select(kLines, "A", "A", "", kSelectAll), err::OutOfMemory);
  EXPECT_EQ(SelectionCount(kLines), 0);
  // 65535 is no limit; one below it is one.
  EXPECT_EQ(Select(kLines, "A", "A", "", kSelectionMost - 1), 0);
  EXPECT_EQ(SelectionCount(kLines), kSelectionMost - 1);
}

// A handler that stops the walk at the record it was told.
std::string shown;
Code StopAtO002(TextSlice key) {
  shown += std::string(key.ptr, key.len) + ",";
  // The walk stops with 77 when the shown key is O002; every other key lets it go on.
  return std::string(key.ptr, key.len) == "O002" ? 77 : 0;
}

TEST_F(RecordSelectionsTest, WalkShowsEachKeyAndStopsWhereTheHandlerSays) {
  ASSERT_EQ(readByKey(kLines, 1, T("O001 3"), 0), filestatus::kFound);
  // The walk starts after O001 3 and the condition never holds. The handler is still shown O001
  // and O002, the key values of the records walked, so the walk ends with its 77.
  EXPECT_EQ(WalkMatching(kLines, moveflag::kNext, T("QTY{2}>50"), T(""), &StopAtO002), 77);
  EXPECT_EQ(shown, "O001,O002,");
  ASSERT_EQ(Insert(kDays, "20240105note"), 0);
  AreaMark mark;
  EXPECT_EQ(Str(KeyDisplayValue(kLines)), "O002");
  // The Days key 20240105 is shown as 01-05-2024. File 0 shows an empty text.
  EXPECT_EQ(Str(KeyDisplayValue(kDays)), "01-05-2024");
  EXPECT_EQ(Str(KeyDisplayValue(0)), "");
}

}  // namespace
}  // namespace rt
