/*
 * Exercises numbered record tables. TableSet creates a table or grows it to reach an index,
 * zero-filling new records and returning the record's address. TableInfo reports the count with
 * selector 0 and the record size with selector 1, and TableRemove shifts later records down. A
 * table's record size is fixed by its first record, and any other size is refused. TableLink
 * places records through a per-table pointer list; LinkedRecord reads their addresses back, and
 * those addresses follow the table when its block moves. SysInt and SysValue keep 16-bit and
 * 64-bit system variables in their own tables.
 */
#include "foundation/tables.h"

#include <cstring>

#include "tests/foundation/memory_fixture.h"

namespace rt {
namespace {

using TablesTest = MemoryTest;

// Record addresses come with no alignment promise, so the value is copied out rather than read
// through a cast pointer.
int16_t Read16(const void* p) {
  int16_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

TEST_F(TablesTest, SetCreatesAndGrowsZeroFilled) {
  for (uint16_t i = 0; i < 10; ++i) SysIntSet(i, static_cast<int16_t>(100 + i));
  ASSERT_EQ(TableInfo(kTableSysInt, 0), 10);
  int16_t v = 7;
  // Setting index 40 grows the table from 10 to 41 records, and indexes 10 to 39 read back as
  // zero.
  ASSERT_NE(TableSet(kTableSysInt, 40, &v, 2), nullptr);
  EXPECT_EQ(TableInfo(kTableSysInt, 0), 41);
  EXPECT_EQ(TableInfo(kTableSysInt, 1), 2);
  for (uint16_t i = 0; i < 10; ++i) EXPECT_EQ(SysIntGet(i), 100 + i);
  for (uint16_t i = 10; i < 40; ++i) EXPECT_EQ(Read16(TableGet(kTableSysInt, i)), 0) << i;
  EXPECT_EQ(SysIntGet(40), 7);
}

TEST_F(TablesTest, RecordCopiedFromTheGrowingTableItself) {
  ASSERT_NE(TableSet(4, 0, "first record", 13), nullptr);
  // Record 0 is read after the table's block moved to make room for 100.
  char* copy = static_cast<char*>(TableSet(4, 100, TableGet(4, 0), 13));
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "first record");
}

TEST_F(TablesTest, RecordSizeClashGivesNull) {
  ASSERT_NE(TableSet(0, 0, "12345678", 8), nullptr);
  // The first record fixed the size at 8, so a 4-byte record is refused and the count stays 1.
  EXPECT_EQ(TableSet(0, 1, "1234", 4), nullptr);
  EXPECT_EQ(TableInfo(0, 0), 1);
}

TEST_F(TablesTest, GetOutsideTheTableGivesNull) {
  struct Case {
    uint16_t t, i;
  } cases[] = {{1, 0}, {24, 0}, {2, 1}, {2, 65535}};
  // A null source makes TableSet create a zero-filled record.
  ASSERT_NE(TableSet(2, 0, nullptr, 8), nullptr);
  for (const Case& c : cases) EXPECT_EQ(TableGet(c.t, c.i), nullptr) << c.t << "," << c.i;
  // Table 24 can be neither read nor created.
  EXPECT_EQ(TableSet(24, 0, nullptr, 8), nullptr);
  EXPECT_EQ(TableInfo(1, 0), 0);
  EXPECT_EQ(TableInfo(1, 1), 0);
}

TEST_F(TablesTest, RemoveMovesDownAndFreesTheEmptyTable) {
  for (uint16_t i = 0; i < 4; ++i) {
    char rec[4] = {static_cast<char>('a' + i), 0, 0, 0};
    TableSet(6, i, rec, 4);
  }
  // Removing index 1 of a, b, c, d moves c down into its place and leaves 3 records.
  EXPECT_EQ(TableRemove(6, 1), 0);
  ASSERT_EQ(TableInfo(6, 0), 3);
  EXPECT_EQ(*static_cast<char*>(TableGet(6, 1)), 'c');
  // Index 3 is past the new count of 3.
  EXPECT_EQ(TableRemove(6, 3), err::StructMemError);
  EXPECT_EQ(TableRemove(9, 0), err::StructMemError);
  // Growing after a removal reads zero, not the removed record.
  ASSERT_NE(TableSet(6, 3, nullptr, 4), nullptr);
  EXPECT_EQ(*static_cast<char*>(TableGet(6, 3)), 0);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(TableRemove(6, 0), 0);
  EXPECT_EQ(TableInfo(6, 0), 0);
  EXPECT_EQ(TableGet(6, 0), nullptr);
  TableFree(6);  // freeing a missing table is harmless
}

TEST_F(TablesTest, LinkedRecordSurvivesTheTableGrowing) {
  char rec[32] = "document lines window";
  // Slot 65535 asks for the first free pointer, and the slot used is returned, here 0.
  EXPECT_EQ(TableLink(11, 65535, rec, sizeof rec), 0);
  EXPECT_EQ(TableLink(11, 2, "second", 7), NotFound);  // record size clash
  char other[32] = "other";
  // An explicit slot is used as given, and the next free-slot request then takes slot 1.
  EXPECT_EQ(TableLink(11, 2, other, sizeof other), 2);
  EXPECT_EQ(TableLink(11, 65535, other, sizeof other), 1);
  void* before = LinkedRecord(11, 0);
  // The owner grows its table far beyond the first block.
  for (uint16_t i = 4; i < 300; ++i) ASSERT_NE(TableSet(11, i, other, sizeof other), nullptr);
  // The linked address moves with the table's block, and the record's bytes move with it.
  EXPECT_NE(LinkedRecord(11, 0), before);
  EXPECT_STREQ(static_cast<char*>(LinkedRecord(11, 0)), "document lines window");
  EXPECT_STREQ(static_cast<char*>(LinkedRecord(11, 2)), "other");
}

TEST_F(TablesTest, PointerListLimits) {
  char rec[8] = {};
  for (uint16_t k = 0; k < 4; ++k) EXPECT_EQ(TableLink(11, 65535, rec, 8), k);
  EXPECT_EQ(TableLink(11, 65535, rec, 8), NotFound);  // no free pointer
  // Table 11's list has 4 pointers, numbered 0 to 3; table 5 has none.
  EXPECT_EQ(TableLink(11, 4, rec, 8), NotFound);      // beyond p(11) = 4
  EXPECT_EQ(TableLink(5, 0, rec, 8), NotFound);       // p(5) = 0: no list
  EXPECT_EQ(TableUnlink(11, 1), 0);
  EXPECT_EQ(LinkedRecord(11, 1), nullptr);
  // Unlinking slot 1 emptied it, so the next free-slot request reuses it.
  EXPECT_EQ(TableLink(11, 65535, rec, 8), 1);
  EXPECT_EQ(TableUnlink(11, 4), err::BadInputData);
  EXPECT_EQ(TableUnlink(5, 0), err::BadInputData);
  EXPECT_EQ(LinkedRecord(5, 0), nullptr);
  EXPECT_EQ(LinkedRecord(11, 7), nullptr);
}

TEST_F(TablesTest, SystemVariables) {
  EXPECT_EQ(SysIntGet(31), 0);  // absent
  EXPECT_EQ(SysIntSet(31, -3), -3);
  EXPECT_EQ(SysIntGet(31), -3);
  EXPECT_EQ(SysIntSet(19, 0x0100), 0x0100);
  struct Case {
    uint16_t bits;
    bool on;
    bool result;
    int16_t after;
  } cases[] = {
      {0x0003, true, true, 0x0103},
      {0x0001, false, false, 0x0102},
      {0x0101, false, false, 0x0002},
      {0x0000, true, false, 0x0002},
  };
  // Starting from 0x0100: setting 0x0003 gives 0x0103, clearing 0x0001 gives 0x0102, and clearing
  // 0x0101 gives 0x0002. An empty mask changes nothing and returns false.
  for (const Case& c : cases) {
    EXPECT_EQ(SysIntSetBits(19, c.bits, c.on), c.result);
    EXPECT_EQ(SysIntGet(19), c.after);
  }
  // The test is true when any given bit is set: 0x0002 shares one bit with 0x0006.
  EXPECT_TRUE(SysIntTest(19, 0x0006));
  EXPECT_FALSE(SysIntTest(19, 0x0001));
  EXPECT_EQ(SysValueGet(3), 0);
  EXPECT_EQ(SysValueSet(3, INT64_C(-9000000000)), INT64_C(-9000000000));
  EXPECT_EQ(SysValueGet(3), INT64_C(-9000000000));
  // System values are stored as 8-byte records.
  EXPECT_EQ(TableInfo(kTableSysValue, 1), 8);
}

TEST(TablesUnsetTest, WithoutRegistryNothingIsStored) {
  // Without the fixture no tables exist, so sets fail, removes report an error, reads give zero
  // and links find no slot.
  EXPECT_EQ(TableSet(0, 0, nullptr, 8), nullptr);
  EXPECT_EQ(TableRemove(0, 0), err::StructMemError);
  EXPECT_EQ(SysIntGet(0), 0);
  EXPECT_EQ(TableLink(11, 65535, nullptr, 8), NotFound);
}

}  // namespace
}  // namespace rt
