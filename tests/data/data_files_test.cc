// The data file engine: statuses, positions and the files it leaves on disk.
#include "data/data_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "data/record_buffers.h"
#include "foundation/tables.h"
#include "platform/file_faults.h"
#include "tests/data/data_files_fixture.h"

namespace rt {
namespace {

using platform::testing::FailNext;
using platform::testing::Fault;

// The working buffer after a move or find that reads no record: one space for each byte of the
// twelve-byte item record.
const std::string kBlank(kItemLength, ' ');

TEST_F(DataFilesTest, AnEmptyFileHasNoRecordAndAnEightByteIndex) {
  ASSERT_EQ(openFile(kItems, 0), 0);
  // A record in the buffer shows that a move on an empty file clears it.
  Put(kItems, "0001G1apple ");
  EXPECT_EQ(moveTo(kItems, moveflag::kTop), filestatus::kEndOfFile);
  EXPECT_EQ(Working(kItems), kBlank);
  EXPECT_EQ(Find(kItems, 1, "0001"), filestatus::kEndOfFile);
  // With no record found, update and delete report kEndOfFile rather than acting on the buffer.
  EXPECT_EQ(updateRecord(kItems), filestatus::kEndOfFile);
  EXPECT_EQ(deleteRecord(kItems, 0), filestatus::kEndOfFile);
  EXPECT_EQ(currentRecordNumber(kItems), kNoRecord);
  EXPECT_EQ(closeFile(kItems), 0);
  // Eight zero bytes are the two counts, free 0 and live 0; with no live records neither key array
  // adds a byte.
  EXPECT_EQ(Read("items.DIR"), std::string(8, '\0'));
  EXPECT_EQ(Read("items.FD"), "");
}

TEST_F(DataFilesTest, EqualKeysKeepTheirOrderOfInsertion) {
  ASSERT_EQ(openFile(kItems, 0), 0);
  ASSERT_EQ(Insert(kItems, "0003G1first "), 0);
  ASSERT_EQ(Insert(kItems, "0001G1second"), 0);
  ASSERT_EQ(Insert(kItems, "0002G1third "), 0);
  EXPECT_EQ(Find(kItems, 2, "G1"), filestatus::kFound);
  EXPECT_EQ(Working(kItems), "0003G1first ");
  EXPECT_EQ(moveTo(kItems, moveflag::kNext), filestatus::kFound);
  EXPECT_EQ(Working(kItems), "0001G1second");
  EXPECT_EQ(moveTo(kItems, moveflag::kNext), filestatus::kFound);
  EXPECT_EQ(Working(kItems), "0002G1third ");
  EXPECT_EQ(moveTo(kItems, moveflag::kNext), filestatus::kEndOfFile);
  EXPECT_EQ(Working(kItems), kBlank);
  EXPECT_EQ(closeFile(kItems), 0);
  DiskIndex index = Index("items");
  EXPECT_EQ(index.free_count, 0);
  EXPECT_EQ(index.live, 3);
  // Key 1 sorts by CODE: record 1 holds 0001, record 2 holds 0002 and record 0 holds 0003, giving
  // 1, 2, 0.
  EXPECT_EQ(index.arrays[0], (std::vector<int32_t>{1, 2, 0}));
  // Every key 2 value is G1, so its array keeps insertion order 0, 1, 2; this is the order the
  // Find on G1 and the moves above walk.
  EXPECT_EQ(index.arrays[1], (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(Records("items"),
            (std::vector<std::string>{"0003G1first ", "0001G1second", "0002G1third "}));
}

TEST_F(DataFilesTest, TheMostRecentlyDeletedRecordIsReusedFirst) {
  ASSERT_EQ(openFile(kItems, 0), 0);
  // Records 0 to 6 hold codes 0000 to 0006, so each record number equals its code.
  for (char c = '0'; c <= '6'; c++) {
    ASSERT_EQ(Insert(kItems, std::string("000") + c + "G1item  "), 0);
  }
  ASSERT_EQ(Find(kItems, 1, "0005"), filestatus::kFound);
  ASSERT_EQ(deleteRecord(kItems, 0), 0);
  // A delete leaves the record in the working buffer and in the data file with only its first byte
  // replaced by \x1b.
  EXPECT_EQ(Working(kItems),
            "\x1b"
            "005G1item  ");
  ASSERT_EQ(Find(kItems, 1, "0002"), filestatus::kFound);
  ASSERT_EQ(deleteRecord(kItems, 0), 0);
  ASSERT_EQ(closeFile(kItems), 0);
  DiskIndex index = Index("items");
  // The free list keeps deletion order, 5 then 2; the inserts below take from its end, so record 2
  // goes first.
  EXPECT_EQ(index.free, (std::vector<int32_t>{5, 2}));
  EXPECT_EQ(index.arrays[0], (std::vector<int32_t>{0, 1, 3, 4, 6}));
  EXPECT_EQ(Records("items")[5],
            "\x1b"
            "005G1item  ");
  EXPECT_TRUE(Faults(kItems).empty());

  ASSERT_EQ(openFile(kItems, 0), 0);
  ASSERT_EQ(Insert(kItems, "0100G1new   "), 0);
  // Record 2, deleted last, is reused first; the second insert then takes record 5.
  EXPECT_EQ(currentRecordNumber(kItems), 2u);
  ASSERT_EQ(Insert(kItems, "0101G1newer "), 0);
  EXPECT_EQ(currentRecordNumber(kItems), 5u);
  ASSERT_EQ(closeFile(kItems), 0);
  std::vector<std::string> records = Records("items");
  // Reuse fills both holes, so the data file still holds seven records and the free count on disk
  // falls to 0.
  ASSERT_EQ(records.size(), 7u);
  EXPECT_EQ(records[2], "0100G1new   ");
  EXPECT_EQ(records[5], "0101G1newer ");
  EXPECT_EQ(Index("items").free_count, 0);
  EXPECT_TRUE(Faults(kItems).empty());
}

TEST_F(DataFilesTest, AShortKeyTextFindsTheFirstKeyBeginningWithIt) {
  ASSERT_EQ(openFile(kItems, 0), 0);
  // Records 0 to 3 hold 0120, 0100, 0111 and 0200, so key 1 order is records 1, 2, 0, 3.
  for (const char* r : {"0120G1a     ", "0100G1b     ", "0111G1c     ", "0200G1d     "}) {
    ASSERT_EQ(Insert(kItems, r), 0);
  }
  EXPECT_EQ(Find(kItems, 1, "01"), filestatus::kFound);
  EXPECT_EQ(Working(kItems), "0100G1b     ");
  EXPECT_EQ(Find(kItems, 1, "015"), filestatus::kNotFound);
  EXPECT_EQ(Working(kItems), "0100G1b     ") << "not found reads nothing";
  EXPECT_EQ(currentRecordNumber(kItems), 3u) << "positioned on the next greater";
  // With kNextGreater the same miss still returns kNotFound but reads that next greater record.
  EXPECT_EQ(Find(kItems, 1, "015", findflag::kNextGreater), filestatus::kNotFound);
  EXPECT_EQ(Working(kItems), "0200G1d     ");
  // kPrepare puts the search text into the working buffer at key 1's place and pads the rest with
  // spaces.
  EXPECT_EQ(Find(kItems, 1, "015", findflag::kPrepare), filestatus::kNotFound);
  EXPECT_EQ(Working(kItems), "015         ");
  // A text above every key leaves nothing greater, so the miss is kEndOfFile rather than
  // kNotFound.
  EXPECT_EQ(Find(kItems, 1, "09"), filestatus::kEndOfFile);
  EXPECT_EQ(Find(kItems, 1, "0100G1b"), filestatus::kFound) << "cut to the key's length";
  EXPECT_EQ(Find(kItems, 1, ""), filestatus::kNotFound) << "an empty text is a space";
  // A space sorts below every digit, so the miss positions on the first entry, record 1 holding
  // 0100.
  EXPECT_EQ(currentRecordNumber(kItems), 1u);
  // The items file defines two keys, so key 3 is out of bounds.
  EXPECT_EQ(Find(kItems, 3, "01"), err::DataOutBound);
}

TEST_F(DataFilesTest, MovesStopAtBothEnds) {
  ThreeItems();
  EXPECT_EQ(moveTo(kItems, moveflag::kTop), filestatus::kFound);
  EXPECT_EQ(Working(kItems), "0001G2apple ");
  // Moving before the first entry clears the working buffer but leaves the position on record 0.
  EXPECT_EQ(moveTo(kItems, moveflag::kPrevious), filestatus::kNotFound);
  EXPECT_EQ(Working(kItems), kBlank);
  EXPECT_EQ(currentRecordNumber(kItems), 0u);
  // With kAccept the failed move reads the record it stays on, record 0, instead of clearing the
  // buffer.
  EXPECT_EQ(moveTo(kItems, moveflag::kPrevious | moveflag::kAccept), filestatus::kNotFound);
  EXPECT_EQ(Working(kItems), "0001G2apple ");
  EXPECT_EQ(moveTo(kItems, moveflag::kBottom), filestatus::kFound);
  EXPECT_EQ(Working(kItems), "0003G3plum  ");
  // Moving past the last entry likewise keeps the position on record 2.
  EXPECT_EQ(moveTo(kItems, moveflag::kNext), filestatus::kEndOfFile);
  EXPECT_EQ(currentRecordNumber(kItems), 2u);
  EXPECT_EQ(moveTo(kItems, moveflag::kClear), filestatus::kCleared);
  EXPECT_EQ(Working(kItems) + AsRead(kItems), kBlank + kBlank);
  // Key 2 orders G1, G2, G3, so its top is record 1, 0002 pear.
  EXPECT_EQ(setCurrentKey(kItems, 2), 0);
  EXPECT_EQ(moveTo(kItems, moveflag::kTop), filestatus::kFound);
  EXPECT_EQ(Working(kItems), "0002G1pear  ");
}

TEST_F(DataFilesTest, PrefixChecksEndAWalk) {
  ASSERT_EQ(openFile(kItems, 0), 0);
  // Key 1 order is 0100, 0101, 0200; only the first two begin with 01.
  for (const char* r : {"0100G1a     ", "0101G1b     ", "0200G1c     "}) {
    ASSERT_EQ(Insert(kItems, r), 0);
  }
  ASSERT_EQ(Find(kItems, 1, "01"), filestatus::kFound);
  EXPECT_EQ(prefixCheck(kItems, 0, T("01")), filestatus::kFound);
  // An empty prefix matches every key.
  EXPECT_EQ(prefixCheck(kItems, 0, T("")), filestatus::kFound);
  EXPECT_EQ(moveAndCheck(kItems, moveflag::kNext, T("01")), filestatus::kFound);
  // Moving on to 0200 leaves the 01 prefix, so the walk ends with kEndOfFile.
  EXPECT_EQ(moveAndCheck(kItems, moveflag::kNext, T("01")), filestatus::kEndOfFile);
  EXPECT_EQ(prefixCheck(kItems, 0, T("01")), filestatus::kEndOfFile) << "the stored status";
  ASSERT_EQ(Find(kItems, 1, "0200"), filestatus::kFound);
  EXPECT_EQ(moveAndCheck(kItems, moveflag::kPrevious, T("02")), filestatus::kEndOfFile)
      << "walking backward, a key below the prefix ends the walk";
}

TEST_F(DataFilesTest, AnExclusiveOpeningTakesTheLockFileAtomically) {
  Write("items.lock", " ");  // another process's lock
  // The refusal comes before the data file is created, and the other process's lock file is left
  // untouched.
  EXPECT_EQ(openFile(kItems, fileopen::kExclusive), err::PermissionDenied);
  EXPECT_FALSE(NativeExists("items.FD"));
  EXPECT_EQ(Read("items.lock"), " ");
  ASSERT_EQ(std::remove(At("items.lock").c_str()), 0);

  // The opening writes its own lock file holding one space and removes it at the close.
  ASSERT_EQ(openFile(kItems, fileopen::kExclusive), 0);
  EXPECT_EQ(Read("items.lock"), " ");
  ASSERT_EQ(Insert(kItems, "0001G1apple "), 0);
  EXPECT_EQ(openFile(kItems, fileopen::kExclusive | fileopen::kMakeCurrent), 0)
      << "the same opening";
  EXPECT_EQ(openFile(kItems, fileopen::kExclusive | fileopen::kReadOnly), 0)
      << "this process's own lock does not refuse it";
  EXPECT_EQ(Read("items.lock"), " ");
  EXPECT_EQ(Find(kItems, 1, "0001"), filestatus::kFound);
  EXPECT_EQ(closeFile(kItems), 0);
  EXPECT_FALSE(NativeExists("items.lock"));

  // Three bytes cannot hold even the two four-byte counts.
  Write("items.DIR", "abc");  // damaged: the opening fails
  EXPECT_EQ(openFile(kItems, fileopen::kExclusive), err::DiskIO);
  EXPECT_FALSE(NativeExists("items.lock")) << "a failed opening removes its lock";
  // A failed opening leaves the file not open, so reads report FileNotInit.
  EXPECT_EQ(Find(kItems, 1, "0001"), err::FileNotInit);
}

TEST_F(DataFilesTest, AnUpdateMovesEntriesOnlyInTheKeysItChanges) {
  ThreeItems();
  ASSERT_EQ(Find(kItems, 1, "0002"), filestatus::kFound);
  Put(kItems, "0002G9pear  ");
  EXPECT_EQ(updateRecord(kItems), 0);
  // A successful update also copies the new record into the as-read buffer.
  EXPECT_EQ(AsRead(kItems), "0002G9pear  ");
  EXPECT_EQ(moveTo(kItems, moveflag::kNext), filestatus::kFound);
  EXPECT_EQ(Working(kItems), "0003G3plum  ") << "the position stays on the record";
  ASSERT_EQ(closeFile(kItems), 0);
  DiskIndex index = Index("items");
  // Only key 2 changed, so key 1 keeps records in code order 0, 1, 2.
  EXPECT_EQ(index.arrays[0], (std::vector<int32_t>{0, 1, 2}));
  // Key 2 was record 1 (G1), record 0 (G2), record 2 (G3); record 1 now holds G9 and moves to the
  // end.
  EXPECT_EQ(index.arrays[1], (std::vector<int32_t>{0, 2, 1}));
  EXPECT_EQ(Records("items")[1], "0002G9pear  ");
}

// Searching for the old entries after the record holds the new value finds
// none; the record then appears twice in key 1.
TEST_F(DataFilesTest, AnUpdateOfKeyOneListsTheRecordOnce) {
  ThreeItems();
  ASSERT_EQ(Find(kItems, 1, "0002"), filestatus::kFound);
  Put(kItems, "0009G1pear  ");
  ASSERT_EQ(updateRecord(kItems), 0);
  EXPECT_EQ(updateRecord(kItems), 0) << "nothing changed since";
  ASSERT_EQ(closeFile(kItems), 0);
  DiskIndex index = Index("items");
  EXPECT_EQ(index.live, 3);
  // 0009 sorts last, so record 1 moves after records 0 and 2; live stays 3, so no second entry was
  // added.
  EXPECT_EQ(index.arrays[0], (std::vector<int32_t>{0, 2, 1}));
  EXPECT_TRUE(Faults(kItems).empty());
  ASSERT_EQ(openFile(kItems, 0), 0);
  EXPECT_EQ(Find(kItems, 1, "0009"), filestatus::kFound);
  // No entry keeps the old value.
  EXPECT_EQ(Find(kItems, 1, "0002"), filestatus::kNotFound);
}

// A write that fails must not leave index entries pointing at a record
// that is not there.
TEST_F(DataFilesTest, AFailedWriteLeavesTheIndexAsItWas) {
  ThreeItems();
  ASSERT_EQ(closeFile(kItems), 0);
  // ThreeItems is closed first so the bytes on disk can serve as the baseline for the faulted
  // calls.
  const std::string index_before = Read("items.DIR");
  const std::string data_before = Read("items.FD");
  // With the platform's write fault set to ENOSPC, the insert, update and delete below each return
  // DiskWriteError.
  FailNext(Fault::Write, 1, ENOSPC);
  ASSERT_EQ(openFile(kItems, 0), 0);
  EXPECT_EQ(Insert(kItems, "0000G1new   "), err::DiskWriteError);
  // 0001 is the next greater key, so the absent 0000 shows as kNotFound.
  EXPECT_EQ(Find(kItems, 1, "0000"), filestatus::kNotFound);
  ASSERT_EQ(Find(kItems, 1, "0002"), filestatus::kFound);
  Put(kItems, "0009G7pear  ");
  EXPECT_EQ(updateRecord(kItems), err::DiskWriteError);
  // With nothing above 0003 in key 1 the miss is kEndOfFile, so the failed update left no entry
  // for 0009.
  EXPECT_EQ(Find(kItems, 1, "0009"), filestatus::kEndOfFile);
  ASSERT_EQ(Find(kItems, 1, "0002"), filestatus::kFound);
  EXPECT_EQ(deleteRecord(kItems, 0), err::DiskWriteError);
  EXPECT_EQ(Working(kItems), "0002G1pear  ") << "buffer 1 keeps the record";
  EXPECT_EQ(Find(kItems, 1, "0002"), filestatus::kFound);
  EXPECT_EQ(closeFile(kItems), 0);
  // The close writes the index, which must equal the bytes from before the faults.
  EXPECT_EQ(Read("items.DIR"), index_before);
  EXPECT_EQ(Read("items.FD"), data_before);
}

TEST_F(DataFilesTest, WithoutACurrentRecordUpdateAndDeleteChangeNothing) {
  ThreeItems();
  ASSERT_EQ(moveTo(kItems, moveflag::kBottom), filestatus::kFound);
  // Past the last entry there is no current record, though the buffer is about to receive a new
  // one.
  ASSERT_EQ(moveTo(kItems, moveflag::kNext), filestatus::kEndOfFile);
  Put(kItems, "0007G1other ");
  EXPECT_EQ(updateRecord(kItems), filestatus::kEndOfFile);
  EXPECT_EQ(deleteRecord(kItems, 0), filestatus::kEndOfFile);
  ASSERT_EQ(Find(kItems, 1, "0000"), filestatus::kNotFound);  // positioned, not read
  // A position reached by a miss is not a current record, so the update still changes nothing.
  EXPECT_EQ(updateRecord(kItems), filestatus::kEndOfFile);
  ASSERT_EQ(Find(kItems, 1, "0002"), filestatus::kFound);
  ASSERT_EQ(deleteRecord(kItems, 0), 0);
  EXPECT_EQ(deleteRecord(kItems, 0), filestatus::kEndOfFile) << "deleted is not current";
  ASSERT_EQ(closeFile(kItems), 0);
  DiskIndex index = Index("items");
  EXPECT_EQ(index.live, 2);
  // Record 1 is the only free one; records 0 and 2 stay as written.
  EXPECT_EQ(index.free, (std::vector<int32_t>{1}));
  EXPECT_EQ(index.arrays[0], (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(Records("items")[0], "0001G2apple ");
  EXPECT_EQ(Records("items")[2], "0003G3plum  ");
  EXPECT_TRUE(Faults(kItems).empty());
}

// Keeping the other keys up to date must not move the position: the next
// update would write over another record.
TEST_F(DataFilesTest, AfterInsertOrUpdateThePositionIsTheRecordsOwnEntry) {
  ThreeItems();
  ASSERT_EQ(Find(kItems, 1, "0001"), filestatus::kFound);
  Put(kItems, "0001G0apple ");
  ASSERT_EQ(updateRecord(kItems), 0);
  // A second update right after the first must find the same record through the position the first
  // left.
  Put(kItems, "0001G0apples");
  ASSERT_EQ(updateRecord(kItems), 0);
  EXPECT_EQ(moveTo(kItems, moveflag::kNext), filestatus::kFound);
  EXPECT_EQ(Working(kItems), "0002G1pear  ");

  // The duplicate code is reported as kRepeatedKey, yet the record is still written as record 3
  // and listed in key 1.
  EXPECT_EQ(Insert(kItems, "0002G5dup   "), filestatus::kRepeatedKey);
  EXPECT_EQ(currentRecordNumber(kItems), 3u);
  // Record 3 is current; moving back reaches the earlier 0002, record 1.
  EXPECT_EQ(moveTo(kItems, moveflag::kPrevious), filestatus::kFound);
  EXPECT_EQ(Working(kItems), "0002G1pear  ") << "the repeated key comes after the first";
  ASSERT_EQ(closeFile(kItems), 0);
  EXPECT_EQ(Records("items"), (std::vector<std::string>{"0001G0apples", "0002G1pear  ",
                                                        "0003G3plum  ", "0002G5dup   "}));
  EXPECT_TRUE(Faults(kItems).empty());
}

TEST_F(DataFilesTest, FilesWithLineNumbersTakeRepeatedKeys) {
  ASSERT_EQ(openFile(kLines, 0), 0);
  // Both records carry the key D001 plus a line number of 1, yet the second insert returns 0.
  ASSERT_EQ(Insert(kLines, "D001 1text"), 0);
  EXPECT_EQ(Insert(kLines, "D001 1more"), 0);
  ASSERT_EQ(closeFile(kLines), 0);
  DiskIndex index = Index("lines", 1);
  // The lines file has one key, so the index has one array, listing both records in insertion
  // order.
  EXPECT_EQ(index.arrays[0], (std::vector<int32_t>{0, 1}));
}

TEST_F(DataFilesTest, DeleteCanReadTheRecordThatFollowed) {
  ThreeItems();
  ASSERT_EQ(Find(kItems, 1, "0002"), filestatus::kFound);
  // Deleting 0002 with kDeleteReadNext reads 0003 into the buffer yet returns kNotFound.
  EXPECT_EQ(deleteRecord(kItems, kDeleteReadNext), filestatus::kNotFound);
  EXPECT_EQ(Working(kItems), "0003G3plum  ");
  // Deleting 0003 leaves no following entry, so the status is kEndOfFile.
  EXPECT_EQ(deleteRecord(kItems, kDeleteReadNext), filestatus::kEndOfFile);
  ASSERT_EQ(closeFile(kItems), 0);
  EXPECT_EQ(Index("items").free, (std::vector<int32_t>{1, 2}));
}

// An index that does not account for every record would let new records
// overwrite live ones; a damaged one must not crash. Either way the opening
// fails, names the file and changes nothing.
TEST_F(DataFilesTest, AnIndexThatDoesNotMatchItsDataFileIsRefused) {
  struct Case {
    const char* what;
    std::string data_tail;  // appended to the data file
    std::string index;      // the index file's bytes; "-" none
    bool rebuild_recovers;
  };
  // Index bytes are the free count, the live count, the free list, then one array per key of
  // live-count entries; {0, 3, 0, 1, 2, 1, 0, 2} is what ThreeItems leaves: no free records, three
  // live, key 1 as 0, 1, 2 and key 2 as 1, 0, 2.
  const Case cases[] = {
      {"missing index beside records", "", "-", true},
      {"empty index beside records", "", "", true},
      {"a record the index does not count", "0004G4fig   ", IndexBytes({0, 3, 0, 1, 2, 1, 0, 2}),
       true},
      {"a part of a record", "0004", IndexBytes({0, 3, 0, 1, 2, 1, 0, 2}), false},
      {"a short index", "", "\1\0\0", true},
      {"an index counting a record too many", "", IndexBytes({1, 3, 3, 0, 1, 2, 1, 0, 2}), true},
      {"a negative count", "", IndexBytes({-1, 3, 0, 1, 2, 1, 0, 2}), true},
      {"a record number out of range", "", IndexBytes({0, 3, 0, 1, 7, 1, 0, 2}), true},
      {"a record twice in one array", "", IndexBytes({0, 3, 0, 1, 1, 1, 0, 2}), true},
      {"a longer index than its counts", "", IndexBytes({0, 3, 0, 1, 2, 1, 0, 2, 9}), true},
  };
  // A four-byte tail leaves a 40-byte data file that is no whole number of twelve-byte records, so
  // that is the case rebuild cannot recover.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ThreeItems();
    ASSERT_EQ(closeFile(kItems), 0);
    Write("items.FD", Read("items.FD") + c.data_tail);
    if (c.index == "-") {
      std::remove(At("items.DIR").c_str());
    } else {
      Write("items.DIR", c.index);
    }
    const std::string data = Read("items.FD");
    // The opening is exclusive so the case can also check that the refused opening removed its
    // lock file.
    EXPECT_EQ(openFile(kItems, fileopen::kExclusive), err::DiskIO);
    EXPECT_NE(ErrorTextNow().find("items."), std::string::npos) << ErrorTextNow();
    EXPECT_EQ(Read("items.FD"), data);
    // A missing index stays missing; otherwise its bytes are unchanged.
    EXPECT_EQ(NativeExists("items.DIR"), c.index != "-");
    if (c.index != "-") {
      EXPECT_EQ(Read("items.DIR"), c.index);
    }
    EXPECT_FALSE(NativeExists("items.lock"));
    // checkIndex must report the mismatch as well as the opening refusing it.
    EXPECT_FALSE(Faults(kItems).empty());
    std::string problem;
    EXPECT_EQ(rebuildIndex(kItems, &problem) == 0, c.rebuild_recovers) << problem;
    if (c.rebuild_recovers) {
      EXPECT_TRUE(Faults(kItems).empty());
      ASSERT_EQ(openFile(kItems, 0), 0);
      EXPECT_EQ(Find(kItems, 1, "0002"), filestatus::kFound);
      // 0004 is found only when the tail added it as a fourth record; without one it lies above
      // every key.
      EXPECT_EQ(Find(kItems, 1, "0004"), c.data_tail.empty() ? filestatus::kEndOfFile : 0);
      ASSERT_EQ(closeFile(kItems), 0);
    }
    // Both files go, so the next case's ThreeItems starts from no file.
    std::remove(At("items.FD").c_str());
    std::remove(At("items.DIR").c_str());
  }
}

// Counts calls of MarkSeen across both forEachPrefix calls below.
int g_calls = 0;

// Replaces NAME, bytes 6 to 11 of the working buffer, with seen and returns setBuffer's status as
// the handler's own.
Code MarkSeen(uint16_t file, void*) {
  g_calls++;
  std::string record = DataFilesTest::Working(file);
  record.replace(6, 6, "seen  ");
  return setBuffer(file, buffer::kWorking, T(record.c_str()));
}

TEST_F(DataFilesTest, ForEachPrefixUpdatesEachRecordAndRestoresTheState) {
  ASSERT_EQ(openFile(kItems, 0), 0);
  // Records 0, 1 and 2 hold 0100, 0200 and 0101; the key 1 prefix 01 matches records 0 and 2.
  for (const char* r : {"0100G1a     ", "0200G1c     ", "0101G2b     "}) {
    ASSERT_EQ(Insert(kItems, r), 0);
  }
  ASSERT_EQ(Find(kItems, 1, "0200"), filestatus::kFound);
  g_calls = 0;
  // The handler's changed buffer is written back to each record visited, as the data file check
  // below shows.
  EXPECT_EQ(forEachPrefix(kItems, 1, T("01"), 0, MarkSeen, nullptr), 0);
  EXPECT_EQ(g_calls, 2);
  // After the walk, buffer and position are back on record 1, the 0200 found before.
  EXPECT_EQ(Working(kItems), "0200G1c     ");
  EXPECT_EQ(currentRecordNumber(kItems), 1u);

  // The inserted record holds the key and the handler's change, nothing of
  // the record that was current.
  SysIntSet(1, 0);  // _RELRES
  // No key 2 value begins with G7, so kInsertMissing inserts a record holding G7 at GROUP's place
  // and spaces elsewhere, and the handler runs on it once.
  EXPECT_EQ(forEachPrefix(kItems, 2, T("G7"), kInsertMissing, MarkSeen, nullptr), 0);
  EXPECT_EQ(SysIntGet(1), 4);
  EXPECT_EQ(g_calls, 3);
  EXPECT_EQ(Working(kItems), "0200G1c     ");
  // The update works because position and buffer were restored to record 1, and it writes that
  // record unchanged.
  EXPECT_EQ(updateRecord(kItems), 0);
  ASSERT_EQ(closeFile(kItems), 0);
  EXPECT_EQ(Records("items"), (std::vector<std::string>{"0100G1seen  ", "0200G1c     ",
                                                        "0101G2seen  ", "    G7seen  "}));
  EXPECT_TRUE(Faults(kItems).empty());
}

TEST_F(DataFilesTest, ReopenWritesTheIndexAndKeepsTheCurrentRecord) {
  ThreeItems();
  // Key 2 order is record 1 (G1), record 0 (G2), record 2 (G3), so G2 finds record 0.
  ASSERT_EQ(Find(kItems, 2, "G2"), filestatus::kFound);
  // reopenFile writes the index to disk, so Index sees three live records while the file stays
  // open.
  EXPECT_EQ(reopenFile(kItems), 0);
  EXPECT_EQ(Index("items").live, 3);
  EXPECT_EQ(currentRecordNumber(kItems), 0u);
  EXPECT_EQ(Working(kItems), "0001G2apple ");
  // The position kept its key: after G2 in key 2 comes G3, record 2.
  EXPECT_EQ(moveTo(kItems, moveflag::kNext), filestatus::kFound);
  EXPECT_EQ(Working(kItems), "0003G3plum  ");
  EXPECT_EQ(setCurrentKey(kItems, 1), 0);
  EXPECT_EQ(currentRecordNumber(kItems), 2u) << "the position follows the record";
}

TEST_F(DataFilesTest, CloseAllFilesWritesEveryIndex) {
  ASSERT_EQ(openFile(kItems, fileopen::kExclusive), 0);
  ASSERT_EQ(openFile(kLines, 0), 0);
  ASSERT_EQ(Insert(kItems, "0001G1apple "), 0);
  ASSERT_EQ(Insert(kLines, "D001 1text"), 0);
  // Closes both files at once, writing each index and removing the exclusive lock.
  EXPECT_EQ(closeAllFiles(), 0);
  EXPECT_EQ(Index("items").live, 1);
  EXPECT_EQ(Index("lines", 1).live, 1);
  EXPECT_FALSE(NativeExists("items.lock"));
  EXPECT_EQ(moveTo(kItems, moveflag::kTop), err::FileNotInit);
}

TEST_F(DataFilesTest, RecordsAreReadAndWrittenByNumber) {
  ThreeItems();
  EXPECT_EQ(readRecord(kItems, 2, buffer::kAsRead), 0);
  EXPECT_EQ(AsRead(kItems), "0003G3plum  ");
  // kPair fills both the working and the as-read buffer.
  EXPECT_EQ(readRecord(kItems, 1, buffer::kPair), 0);
  EXPECT_EQ(Working(kItems) + AsRead(kItems), "0002G1pear  0002G1pear  ");
  // Records are numbered from 0, so with three records 3 is one past the end.
  EXPECT_EQ(readRecord(kItems, 3, buffer::kWorking), err::DiskReadError);
  Put(kItems, "0002G1peach ");
  // writeRecord goes to the data file by number, so Records sees it while the file is still open.
  EXPECT_EQ(writeRecord(kItems, 1), 0);
  EXPECT_EQ(Records("items")[1], "0002G1peach ");
  // Reopening with kDataOnly refuses key reads but still reads records by number.
  EXPECT_EQ(openFile(kItems, fileopen::kDataOnly), 0);
  EXPECT_EQ(Find(kItems, 1, "0002"), err::IndexCmdError);
  EXPECT_EQ(readRecord(kItems, 0, buffer::kWorking), 0);
  EXPECT_EQ(Working(kItems), "0001G2apple ");
  // The dictionary defines no file 31.
  EXPECT_EQ(openFile(31, 0), err::DataOutBound);
  EXPECT_EQ(moveTo(31, 0), err::InternalError);
}

// Records once read are held in memory: every write the engine makes must
// reach what later reads see, and a failed write must change neither.
TEST_F(DataFilesTest, ReadsSeeEveryWriteAndNoFailedOne) {
  ThreeItems();
  ASSERT_EQ(closeFile(kItems), 0);
  ASSERT_EQ(openFile(kItems, 0), 0);
  ASSERT_EQ(readRecord(kItems, 1, buffer::kAsRead), 0);
  Put(kItems, "0002G1peach ");
  ASSERT_EQ(writeRecord(kItems, 1), 0);
  // The read after the write must return the new bytes, not the ones read before it.
  EXPECT_EQ(readRecord(kItems, 1, buffer::kAsRead), 0);
  EXPECT_EQ(AsRead(kItems), "0002G1peach ");
  ASSERT_EQ(Find(kItems, 1, "0003"), filestatus::kFound);
  Put(kItems, "0003G3prune ");
  ASSERT_EQ(updateRecord(kItems), 0);
  ASSERT_EQ(Find(kItems, 1, "0001"), filestatus::kFound);
  ASSERT_EQ(deleteRecord(kItems, 0), 0);
  EXPECT_EQ(moveTo(kItems, moveflag::kBottom), filestatus::kFound);
  // The update changed only NAME, so record 2 stays at the bottom of key 1 and shows the new text.
  EXPECT_EQ(Working(kItems), "0003G3prune ");
  EXPECT_EQ(readRecord(kItems, 0, buffer::kAsRead), 0);
  EXPECT_EQ(AsRead(kItems),
            "\x1b"
            "001G2apple ");
  // Record 0 is the only free record, so the insert reuses it and the read shows the new record.
  ASSERT_EQ(Insert(kItems, "0004G4fig   "), 0);
  EXPECT_EQ(readRecord(kItems, 0, buffer::kAsRead), 0);
  EXPECT_EQ(AsRead(kItems), "0004G4fig   ");
  ASSERT_EQ(closeFile(kItems), 0);

  // The second pass sets a write fault with ENOSPC; the write and update both fail, and the read
  // must still show peach.
  FailNext(Fault::Write, 1, ENOSPC);
  ASSERT_EQ(openFile(kItems, 0), 0);
  ASSERT_EQ(Find(kItems, 1, "0002"), filestatus::kFound);
  Put(kItems, "0002G1lime  ");
  EXPECT_EQ(writeRecord(kItems, 1), err::DiskWriteError);
  EXPECT_EQ(updateRecord(kItems), err::DiskWriteError);
  EXPECT_EQ(readRecord(kItems, 1, buffer::kAsRead), 0);
  EXPECT_EQ(AsRead(kItems), "0002G1peach ");
  ASSERT_EQ(closeFile(kItems), 0);
  // Record 0 was reused by fig, record 1 holds peach from the first pass and record 2 holds prune.
  EXPECT_EQ(Records("items"),
            (std::vector<std::string>{"0004G4fig   ", "0002G1peach ", "0003G3prune "}));
}

// A record past 4 GB lies where its 64-bit offset says, not where a 32-bit
// one would wrap to. The data file is sparse; only its last records are
// written.
TEST_F(DataFilesTest, RecordOffsetsPastFourGigabytesDoNotWrap) {
  // Drops the items dictionary and defines file 1 with one 28000-byte field and a single key over
  // its first four bytes.
  clearDictionary();
  constexpr uint16_t kWide = 28000;
  // 153400 times 28000 is 4,295,200,000, just above 2^32 = 4,294,967,296.
  constexpr uint32_t kCount = 153400;  // kCount x kWide passes 2^32
  ASSERT_EQ(defineFile(1, T("big"), T("")), 0);
  ASSERT_EQ(defineField(T("DATA"), kWide, 'A'), 0);
  KeyParts parts;
  parts.count = 1;
  parts.part[0] = KeyPart{0, 4};
  ASSERT_EQ(defineKey(1, parts), 0);
  // The last record begins at 153399 times 28000 = 4,295,172,000, past 2^32.
  const uint64_t last = uint64_t{kCount - 1} * kWide;
  ASSERT_GT(last, uint64_t{1} << 32);
  {
    int fd = open(At("big.FD").c_str(), O_RDWR | O_CREAT, 0666);
    ASSERT_GE(fd, 0);
    // ftruncate sets the size for all kCount records without writing them, so the file stays
    // sparse.
    ASSERT_EQ(ftruncate(fd, off_t(uint64_t{kCount} * kWide)), 0);
    std::string record = "BIG1" + std::string(kWide - 4, 'x');
    ASSERT_EQ(pwrite(fd, record.data(), record.size(), off_t(last)), ssize_t(kWide));
    // The free record the insert reuses is marked deleted, as a delete leaves it.
    ASSERT_EQ(pwrite(fd, &kDeletedRecordMark, 1, off_t(last - kWide)), 1);
    close(fd);
  }
  std::string index;
  auto add = [&](int32_t v) { index.append(reinterpret_cast<const char*>(&v), 4); };
  // Free count kCount - 1, then live count 1, then records 0 to kCount - 2 as the free list, then
  // key 1 listing only the last record.
  add(int32_t{kCount} - 1);
  add(1);
  // The free list's last entry, kCount - 2, is the one the insert takes, as with reuse from the
  // end of the list in the items tests.
  for (uint32_t r = 0; r + 1 < kCount; r++) add(int32_t(r));
  add(int32_t{kCount} - 1);
  Write("big.DIR", index);

  ASSERT_EQ(openFile(1, 0), 0);
  // The opening leaves the only live record, BIG1, in the working buffer.
  EXPECT_EQ(Working(1).substr(0, 6), "BIG1xx");
  std::string record = "BIG0" + std::string(kWide - 4, 'y');
  Put(1, record);
  ASSERT_EQ(insertRecord(1), 0);  // takes record kCount - 2, also past 4 GB
  ASSERT_EQ(closeFile(1), 0);
  int fd = open(At("big.FD").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  char bytes[6] = {};
  // Record kCount - 2 begins at 4,295,144,000.
  ASSERT_EQ(pread(fd, bytes, 6, off_t(last - kWide)), 6);
  EXPECT_EQ(std::string(bytes, 6), "BIG0yy");
  // 4,295,144,000 minus 2^32 is 176,704, a hole of the sparse file that reads as zeros unless
  // something was written there.
  ASSERT_EQ(pread(fd, bytes, 6, off_t((last - kWide) % (uint64_t{1} << 32))), 6);
  EXPECT_EQ(std::string(bytes, 6), std::string(6, '\0')) << "nothing written at the wrapped offset";
  close(fd);
  DiskIndex disk = Index("big", 1);
  EXPECT_EQ(disk.live, 2);
  // BIG0 sorts before BIG1, so key 1 lists the new record first.
  EXPECT_EQ(disk.arrays[0], (std::vector<int32_t>{int32_t{kCount} - 2, int32_t{kCount} - 1}));
}

}  // namespace
}  // namespace rt
