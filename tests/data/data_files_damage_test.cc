// A damaged index that opens without complaint: a free list naming a live
// record, a key listing a deleted one. The engine finds the damage where it
// uses the index, never writes over a live record, and rebuild recovers.
#include <random>
#include <string>

#include "tests/data/data_files_fixture.h"

namespace rt {
namespace {

TEST_F(DataFilesTest, AFreeListNamingALiveRecordStopsTheInsert) {
  ThreeItems();
  ASSERT_EQ(closeFile(kItems), 0);
  // Record 2 is live, but the index counts it free and lists it nowhere.
  const std::string damaged = IndexBytes({1, 2, 2, 0, 1, 1, 0});
  Write("items.DIR", damaged);
  const std::string data = Read("items.FD");
  ASSERT_EQ(openFile(kItems, 0), 0) << "the counts and entries are possible";
  EXPECT_EQ(Insert(kItems, "0009G9fig   "), err::DiskIO);
  EXPECT_EQ(ErrorTextNow(), "items.DIR: the free list names the live record 2");
  EXPECT_EQ(Read("items.FD"), data) << "nothing written";
  EXPECT_EQ(Find(kItems, 1, "0009"), filestatus::kEndOfFile) << "nothing indexed";
  EXPECT_EQ(Find(kItems, 1, "0002"), filestatus::kFound) << "reads go on";

  // From now on no change is taken, even one that would not reach record 2.
  Put(kItems, "0002G1prune ");
  EXPECT_EQ(updateRecord(kItems), err::DiskIO);
  EXPECT_EQ(deleteRecord(kItems, 0), err::DiskIO);
  EXPECT_EQ(Read("items.FD"), data);
  ASSERT_EQ(closeFile(kItems), 0);
  EXPECT_EQ(Read("items.DIR"), damaged);

  // Another opening finds it again, until rebuild recovers record 2.
  ASSERT_EQ(openFile(kItems, 0), 0);
  EXPECT_EQ(Insert(kItems, "0009G9fig   "), err::DiskIO);
  ASSERT_EQ(closeFile(kItems), 0);
  EXPECT_EQ(Faults(kItems),
            std::vector<std::string>{"record 2 is in the free list but is not deleted"});
  std::string problem;
  ASSERT_EQ(rebuildIndex(kItems, &problem), 0) << problem;
  ASSERT_EQ(openFile(kItems, 0), 0);
  EXPECT_EQ(Find(kItems, 1, "0003"), filestatus::kFound);
  EXPECT_EQ(Working(kItems), "0003G3plum  ");
  EXPECT_EQ(Insert(kItems, "0009G9fig   "), 0);
  EXPECT_EQ(currentRecordNumber(kItems), 3u);
}

TEST_F(DataFilesTest, AKeyListingADeletedRecordIsNeverReadAsLive) {
  ThreeItems();
  ASSERT_EQ(closeFile(kItems), 0);
  ASSERT_EQ(openFile(kItems, 0), 0);
  ASSERT_EQ(Find(kItems, 1, "0002"), filestatus::kFound);
  ASSERT_EQ(deleteRecord(kItems, 0), 0);
  ASSERT_EQ(closeFile(kItems), 0);
  // The index from before the delete: record 1 is listed in both keys.
  Write("items.DIR", IndexBytes({0, 3, 0, 1, 2, 1, 0, 2}));
  const std::string deleted = Records("items")[1];
  ASSERT_EQ(deleted[0], kDeletedRecordMark);

  ASSERT_EQ(openFile(kItems, 0), 0);
  EXPECT_EQ(Working(kItems), "0001G2apple ");
  EXPECT_EQ(moveTo(kItems, moveflag::kNext), err::DiskIO) << "a move onto it";
  EXPECT_EQ(ErrorTextNow(), "items.DIR: key 1 lists the deleted record 1");
  EXPECT_EQ(currentRecordNumber(kItems), 1u) << "the position is the record's";
  EXPECT_NE(Working(kItems), deleted);
  EXPECT_EQ(moveTo(kItems, moveflag::kNext), filestatus::kFound) << "the walk goes on";
  EXPECT_EQ(Working(kItems), "0003G3plum  ");
  EXPECT_EQ(Find(kItems, 1, "0002"), err::DiskIO) << "a search through it";
  EXPECT_EQ(Find(kItems, 2, "G1"), err::DiskIO) << "in any key";
  EXPECT_EQ(ErrorTextNow(), "items.DIR: key 2 lists the deleted record 1");
  EXPECT_NE(Working(kItems), deleted);
  EXPECT_EQ(Insert(kItems, "0009G9fig   "), err::DiskIO) << "the index takes no change";
  ASSERT_EQ(closeFile(kItems), 0);

  // Damage at the first record leaves the opening usable.
  Write("items.DIR", IndexBytes({0, 3, 1, 0, 2, 1, 0, 2}));
  ASSERT_EQ(openFile(kItems, 0), 0);
  EXPECT_EQ(currentRecordNumber(kItems), 1u);
  EXPECT_EQ(Working(kItems), std::string(kItemLength, ' '));
  EXPECT_EQ(moveTo(kItems, moveflag::kNext), filestatus::kFound);
  EXPECT_EQ(Working(kItems), "0001G2apple ");
}

// Damage of every kind a byte flip or a swap makes, over a seeded run: the
// inserts that follow never change a record that was not marked deleted, and
// rebuild then lists every live record.
TEST_F(DataFilesTest, InsertsIntoADamagedIndexNeverOverwriteALiveRecord) {
  constexpr int kRecords = 40, kDeleted = 12, kRounds = 300, kInserts = 5;
  std::mt19937 random(32);
  ASSERT_EQ(openFile(kItems, 0), 0);
  for (int n = 0; n < kRecords; n++) {
    ASSERT_EQ(Insert(kItems, Code4(n) + "G" + std::to_string(n % 3) + "name" + Code4(n).substr(2)),
              0);
  }
  for (int n = 0; n < kDeleted; n++) {
    const std::string code = Code4(static_cast<int>(random() % kRecords));
    if (Find(kItems, 1, code.c_str()) == filestatus::kFound) {
      ASSERT_EQ(deleteRecord(kItems, 0), 0);
    }
  }
  ASSERT_EQ(closeFile(kItems), 0);
  const std::string sound_data = Read("items.FD"), sound_index = Read("items.DIR");
  const size_t free_count = static_cast<size_t>(Index("items").free_count);
  const size_t entries = sound_index.size() / 4 - 2;

  int refused = 0;
  for (int round = 0; round < kRounds; round++) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::string data = sound_data, index = sound_index;
    auto entry = [&](size_t i) { return &index[8 + 4 * i]; };
    auto swap = [&](size_t a, size_t b) { std::swap_ranges(entry(a), entry(a) + 4, entry(b)); };
    for (auto damage = 1 + random() % 3; damage > 0; damage--) {
      switch (random() % 3) {
        case 0: {  // a first byte flipped: live to deleted, or deleted to live
          char& first = data[(random() % kRecords) * kItemLength];
          first = first == kDeletedRecordMark ? 'Z' : kDeletedRecordMark;
          break;
        }
        case 1:  // any two entries swapped
          swap(random() % entries, random() % entries);
          break;
        default: {  // a free record and a live one trade places in every list
          char freed[4], live[4];
          std::memcpy(freed, entry(random() % free_count), 4);
          std::memcpy(live, entry(free_count + random() % (entries - free_count)), 4);
          for (size_t e = 0; e < entries; e++) {
            if (std::memcmp(entry(e), freed, 4) == 0) {
              std::memcpy(entry(e), live, 4);
            } else if (std::memcmp(entry(e), live, 4) == 0) {
              std::memcpy(entry(e), freed, 4);
            }
          }
          break;
        }
      }
    }
    Write("items.FD", data);
    Write("items.DIR", index);
    if (openFile(kItems, 0) == 0) {
      for (int n = 0; n < kInserts; n++) {
        if (Insert(kItems, "N" + Code4(n).substr(1) + "G9new   ") == err::DiskIO) refused++;
      }
      ASSERT_EQ(closeFile(kItems), 0);
    }
    const std::vector<std::string> after = Records("items");
    for (int r = 0; r < kRecords; r++) {
      const std::string before = data.substr(r * kItemLength, kItemLength);
      if (before[0] != kDeletedRecordMark) {
        EXPECT_EQ(after[r], before) << "record " << r;
      }
    }
    std::string problem;
    ASSERT_EQ(rebuildIndex(kItems, &problem), 0) << problem;
    ASSERT_EQ(openFile(kItems, 0), 0);
    for (const std::string& record : after) {
      if (record[0] == kDeletedRecordMark) continue;
      ASSERT_EQ(Find(kItems, 1, record.substr(0, 4).c_str()), filestatus::kFound) << record;
      EXPECT_EQ(Working(kItems), record);
    }
    ASSERT_EQ(closeFile(kItems), 0);
  }
  EXPECT_GT(refused, kRounds / 10) << "the run reaches damage the opening cannot see";
}

}  // namespace
}  // namespace rt
