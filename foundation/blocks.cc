// Tagged heap blocks with an overrun guard; the block table that holds them.
#include "foundation/blocks.h"

#include <cstdlib>
#include <cstring>

namespace rt {
namespace {

constexpr unsigned char kGuard[4] = {0x00, 0x21, 0x21, 0x00};
constexpr uint32_t kGuardSize = sizeof(kGuard);

struct BlockEntry {
  uint16_t tag;
  uint32_t size;
  char* block;  // null when the entry is free
};

// The one block table of the process. The entry array itself comes straight
// from the C heap: it is what every other block is registered in.
struct BlockTable {
  BlockEntry* entries = nullptr;
  uint16_t count = 0;  // capacity once created, 0 before and after teardown
};

BlockTable g_table;

BlockEntry* FindEntry(const void* block) {
  if (block == nullptr) return nullptr;
  for (uint16_t k = 0; k < g_table.count; ++k) {
    if (g_table.entries[k].block == block) return &g_table.entries[k];
  }
  return nullptr;
}

bool GuardIntact(const BlockEntry& e) {
  return std::memcmp(e.block + e.size, kGuard, kGuardSize) == 0;
}

}  // namespace

Code BlockTableCreate(uint16_t capacity) {
  if (g_table.entries != nullptr) return err::UndefWarning;
  // calloc of 0 entries may give null; keep one entry's worth so "exists"
  // stays a plain pointer test.
  size_t n = capacity == 0 ? 1 : capacity;
  auto* entries = static_cast<BlockEntry*>(std::calloc(n, sizeof(BlockEntry)));
  if (entries == nullptr) return err::OutOfMemory;
  g_table.entries = entries;
  g_table.count = capacity;
  return err::Ok;
}

bool BlockTableExists() {
  return g_table.entries != nullptr;
}

uint16_t BlockTableCheck(bool force) {
  if (g_table.entries == nullptr) return 0;
  uint16_t held = 0;
  uint16_t last_tag = 0;
  for (uint16_t k = 0; k < g_table.count; ++k) {
    if (g_table.entries[k].block != nullptr) {
      ++held;
      last_tag = g_table.entries[k].tag;
    }
  }
  if (held == 0 || force) {
    for (uint16_t k = 0; k < g_table.count; ++k) std::free(g_table.entries[k].block);
    std::free(g_table.entries);
    g_table.entries = nullptr;
    g_table.count = 0;
  }
  return last_tag;
}

char* BlockAlloc(uint16_t tag, uint32_t size, uint8_t fill) {
  if (size > UINT32_MAX - kGuardSize) return nullptr;
  BlockEntry* slot = nullptr;
  for (uint16_t k = 0; k < g_table.count; ++k) {
    if (g_table.entries[k].block == nullptr) {
      slot = &g_table.entries[k];
      break;
    }
  }
  if (slot == nullptr) return nullptr;
  auto* block = static_cast<char*>(std::malloc(size_t{size} + kGuardSize));
  if (block == nullptr) return nullptr;
  std::memcpy(block + size, kGuard, kGuardSize);
  if (fill != 255) std::memset(block, fill, size);
  *slot = BlockEntry{tag, size, block};
  return block;
}

Code BlockFree(uint16_t tag, void* block) {
  BlockEntry* e = FindEntry(block);
  if (e == nullptr) return err::MemoryAllocError;
  if (!GuardIntact(*e)) return err::MemoryOverflow;
  if (e->tag != tag) return err::InternalError;
  std::free(e->block);
  *e = BlockEntry{0, 0, nullptr};
  return err::Ok;
}

Code BlockWrite(char* block, uint32_t offset, TextSlice t) {
  if (Code c = SliceStatus(t)) return c;
  BlockEntry* e = FindEntry(block);
  if (e == nullptr) return err::DataOutBound;
  if (offset > e->size || t.len > e->size - offset) return err::DataOutBound;
  std::memmove(block + offset, t.ptr, t.len);
  return err::Ok;
}

char* BlockResize(uint16_t tag, char* old_block, uint32_t old_len, uint32_t new_size) {
  char* fresh = BlockAlloc(tag, new_size, 255);
  if (fresh == nullptr) return nullptr;
  uint32_t keep = old_block == nullptr ? 0 : (old_len < new_size ? old_len : new_size);
  if (keep != 0) std::memcpy(fresh, old_block, keep);
  std::memset(fresh + keep, 0, new_size - keep);
  // A damaged or foreign old block stays registered, so the leak check and
  // the guard report it; the caller still gets its data in the new block.
  if (old_block != nullptr) BlockFree(tag, old_block);
  return fresh;
}

uint32_t BlockSize(const void* block) {
  const BlockEntry* e = FindEntry(block);
  return e == nullptr ? 0 : e->size;
}

BlockCursor MakeCursor(uint16_t tag, uint16_t size) {
  BlockCursor cursor;
  cursor.block = BlockAlloc(tag, size, 0);
  if (cursor.block == nullptr) {
    cursor.error = err::OutOfMemory;
  } else {
    cursor.capacity = size;
  }
  return cursor;
}

char* BlockAppend(uint16_t /*tag*/, BlockCursor& cursor, const char* data, uint16_t len,
                  bool align) {
  if (cursor.error != 0) return nullptr;
  uint32_t at = cursor.used;
  if (align) at = (at + 3) & ~uint32_t{3};
  // Reservations are checked like writes: a reservation past the capacity
  // would hand out an address outside the block.
  if (cursor.block == nullptr || at + len > cursor.capacity) {
    cursor.error = err::DataOutBound;
    return nullptr;
  }
  if (data != nullptr) {
    if (Code c = BlockWrite(cursor.block, at, MakeText(data, len))) {
      cursor.error = c;
      return nullptr;
    }
  }
  cursor.used = static_cast<uint16_t>(at + len);
  return cursor.block + at;
}

}  // namespace rt
