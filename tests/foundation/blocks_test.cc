/*
 * Checks the tagged block registry. BlockAlloc records a block with its tag and size, fills it and
 * writes a four-byte guard after the data. BlockFree checks the address, then the tag, then the
 * guard before it gives up the entry. BlockWrite and BlockResize work only on registered blocks.
 * BlockCursor appends into a fixed-capacity block and keeps its first error. Each test frees what
 * it takes, so the 64-entry registry is back where the fixture left it.
 */
#include "foundation/blocks.h"

#include <cstring>

#include "tests/foundation/memory_fixture.h"

namespace rt {
namespace {

using BlocksTest = MemoryTest;

TEST_F(BlocksTest, AllocWritesTheGuardAndFills) {
  auto* p = reinterpret_cast<unsigned char*>(BlockAlloc(kTagDataFiles, 6, 0x5A));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(BlockSize(p), 6u);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(p[k], 0x5A);
  // The guard starts right after the 6 requested bytes.
  const unsigned char guard[4] = {0x00, 0x21, 0x21, 0x00};
  EXPECT_EQ(std::memcmp(p + 6, guard, 4), 0);
  EXPECT_EQ(BlockFree(kTagDataFiles, p), 0);
  // Once freed, the address is no longer found and its size reads 0.
  EXPECT_EQ(BlockSize(p), 0u);
}

TEST_F(BlocksTest, FreeChecksAddressGuardAndTag) {
  char* p = BlockAlloc(kTagReports, 8, 0);
  ASSERT_NE(p, nullptr);
  char local = 0;
  // An address the registry does not know gives MemoryAllocError.
  EXPECT_EQ(BlockFree(kTagReports, &local), err::MemoryAllocError);
  // A wrong tag gives InternalError and leaves the block registered.
  EXPECT_EQ(BlockFree(kTagUtility, p), err::InternalError);
  EXPECT_EQ(BlockSize(p), 8u);  // still registered
  // Offset 8 is the first guard byte, 0x00. Changing it makes BlockFree report MemoryOverflow and
  // keep the block, and restoring it lets the free go through.
  p[8] = 'X';                   // overrun into the guard
  EXPECT_EQ(BlockFree(kTagReports, p), err::MemoryOverflow);
  EXPECT_EQ(BlockSize(p), 8u);  // a damaged block stays registered
  p[8] = 0x00;
  EXPECT_EQ(BlockFree(kTagReports, p), 0);
  // A second free of the same address is refused like an unknown one.
  EXPECT_EQ(BlockFree(kTagReports, p), err::MemoryAllocError);
}

TEST_F(BlocksTest, AllocFailsWhenNoEntryIsFree) {
  // 64 entries; memory set-up holds 4 (two string area blocks, arena, registry).
  char* held[60];
  // 64 entries less the 4 taken at set-up leaves exactly 60, so the 61st request gets nullptr.
  for (char*& p : held) ASSERT_NE(p = BlockAlloc(kTagUtility, 1, 0), nullptr);
  EXPECT_EQ(BlockAlloc(kTagUtility, 1, 0), nullptr);
  ASSERT_EQ(BlockFree(kTagUtility, held[10]), 0);
  char* again = BlockAlloc(kTagUtility, 1, 0);  // the first free entry again
  EXPECT_NE(again, nullptr);
  held[10] = again;
  for (char* p : held) ASSERT_EQ(BlockFree(kTagUtility, p), 0);
}

TEST_F(BlocksTest, WriteStaysInsideRegisteredBlocks) {
  char* p = BlockAlloc(kTagUtility, 8, '.');
  char local[8];
  struct Case {
    char* block;
    uint32_t offset;
    const char* text;
    Code code;
  } cases[] = {
      {p, 0, "abcd", 0},
      {p, 4, "efgh", 0},
      {p, 5, "efgh", err::DataOutBound},
      {p, 9, "", err::DataOutBound},
      {p, 8, "", 0},
      {local, 0, "a", err::DataOutBound},
  };
  for (const Case& c : cases) EXPECT_EQ(BlockWrite(c.block, c.offset, T(c.text)), c.code);
  // The refused writes changed nothing: only the two accepted ones landed.
  EXPECT_EQ(std::memcmp(p, "abcdefgh", 8), 0);
  // An error text is not written, and its code is returned.
  EXPECT_EQ(BlockWrite(p, 0, ErrorText(err::BadInputData)), err::BadInputData);
  EXPECT_EQ(BlockFree(kTagUtility, p), 0);
}

TEST_F(BlocksTest, ResizeKeepsTheOldBytes) {
  char* p = BlockAlloc(kTagAccumulators, 4, 0);
  std::memcpy(p, "wxyz", 4);
  // Only the first 3 old bytes are carried over, and the rest of the 10 are zero: "wxyz" becomes
  // "wxy" and seven NULs.
  char* q = BlockResize(kTagAccumulators, p, 3, 10);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(BlockSize(q), 10u);
  EXPECT_EQ(std::memcmp(q, "wxy\0\0\0\0\0\0\0", 10), 0);
  EXPECT_EQ(BlockFree(kTagAccumulators, q), 0);
}

TEST_F(BlocksTest, CursorAppendsAlignsAndStopsAtCapacity) {
  BlockCursor cur = MakeCursor(kTagProcedures, 16);
  ASSERT_NE(cur.block, nullptr);
  EXPECT_EQ(cur.capacity, 16);
  EXPECT_EQ(BlockAppend(kTagProcedures, cur, "abc", 3, false), cur.block);
  EXPECT_EQ(BlockAppend(kTagProcedures, cur, "de", 2, true), cur.block + 4);
  EXPECT_EQ(cur.used, 6);
  // A null source reserves 10 bytes without writing. That brings used to exactly the capacity of
  // 16, which is still no error.
  EXPECT_EQ(BlockAppend(kTagProcedures, cur, nullptr, 10, false), cur.block + 6);  // reserve
  EXPECT_EQ(cur.used, 16);
  EXPECT_EQ(cur.error, 0);
  EXPECT_EQ(std::memcmp(cur.block, "abc\0de", 6), 0);
  EXPECT_EQ(BlockFree(kTagProcedures, cur.block), 0);
}

TEST_F(BlocksTest, CursorOverflowSetsTheErrorAndGivesNoAddress) {
  struct Case {
    const char* data;  // null: a reservation
    uint16_t len;
    bool align;
  } cases[] = {{"0123456789", 10, false}, {nullptr, 10, false}, {nullptr, 6, true}};
  for (const Case& c : cases) {
    BlockCursor cur = MakeCursor(kTagProcedures, 12);
    ASSERT_NE(BlockAppend(kTagProcedures, cur, "ab", 2, false), nullptr);
    ASSERT_NE(BlockAppend(kTagProcedures, cur, nullptr, 3, false), nullptr);
    EXPECT_EQ(BlockAppend(kTagProcedures, cur, c.data, c.len, c.align), nullptr);
    EXPECT_EQ(cur.error, err::DataOutBound);
    // A refused append leaves used unchanged.
    EXPECT_EQ(cur.used, 5);
    // An error sticks: even what would fit is refused.
    EXPECT_EQ(BlockAppend(kTagProcedures, cur, "x", 1, false), nullptr);
    EXPECT_EQ(BlockFree(kTagProcedures, cur.block), 0);
  }
}

TEST_F(BlocksTest, CursorWithoutBlockCarries145) {
  char* held[60];
  // Taking all 60 free entries makes MakeCursor's allocation fail.
  for (char*& p : held) ASSERT_NE(p = BlockAlloc(kTagUtility, 1, 0), nullptr);
  BlockCursor cur = MakeCursor(kTagUtility, 8);
  EXPECT_EQ(cur.block, nullptr);
  // The cursor has no block and carries OutOfMemory from the start. Appends are refused, and the
  // first error stays.
  EXPECT_EQ(cur.error, err::OutOfMemory);
  EXPECT_EQ(BlockAppend(kTagUtility, cur, "a", 1, false), nullptr);
  EXPECT_EQ(cur.error, err::OutOfMemory);
  for (char* p : held) ASSERT_EQ(BlockFree(kTagUtility, p), 0);
}

}  // namespace
}  // namespace rt
