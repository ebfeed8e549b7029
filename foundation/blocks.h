// Tagged heap blocks with an overrun guard (00 21 21 00) after each block.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// The block table (one per process), used by the memory set-up (memory.h).
// Creates `capacity` free entries: 124 when it exists already, 145 on no memory.
Code BlockTableCreate(uint16_t capacity);
bool BlockTableExists();
// Counts the blocks still held and gives the tag of the highest-indexed one
// (0 when none). With none held, or when forced, frees every block and the
// entry array: the table no longer exists afterwards.
uint16_t BlockTableCheck(bool force);

// A growing write position inside one block.
struct BlockCursor {
  char* block = nullptr;
  uint16_t used = 0;
  uint16_t capacity = 0;
  Code error = 0;  // 145 when the block could not be allocated
};

// First free entry; size + 4 bytes, guard written, filled unless fill is 255.
char* BlockAlloc(uint16_t tag, uint32_t size, uint8_t fill);
// 154 unknown address, 180 damaged guard, 141 wrong tag; only then freed.
Code BlockFree(uint16_t tag, void* block);
// 168 when the block is not registered or the text does not fit.
Code BlockWrite(char* block, uint32_t offset, TextSlice t);
// New block of new_size holding the first old_len bytes; the old is freed.
char* BlockResize(uint16_t tag, char* old_block, uint32_t old_len, uint32_t new_size);
// Registered size of a block, 0 when unknown.
uint32_t BlockSize(const void* block);

BlockCursor MakeCursor(uint16_t tag, uint16_t size);
// Appends `len` bytes of `data` (or reserves them when data is null) at the
// cursor; with `align`, used is rounded up to 4 first. Null with the cursor's
// error set when the bytes do not fit.
char* BlockAppend(uint16_t tag, BlockCursor& cursor, const char* data, uint16_t len, bool align);

}  // namespace rt
