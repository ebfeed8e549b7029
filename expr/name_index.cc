/*
 * Keeps one linear-probing hash table shared by all four name lists. Each slot records the kind
 * plus 1, the name's position and its offset and length inside the list, so a lookup compares
 * against the list's own bytes. findName first lets Sync index the names appended since the last
 * search, tracked per kind in g_covered, and then probes. Once Insert turns a name away at three
 * quarters load, g_full sends every search to a linear Walk until forgetNameIndex clears all the
 * state.
 */
#include "expr/name_index.h"

#include <cstring>

#include "foundation/limits.h"

namespace rt {

namespace {

constexpr uint16_t kKinds = 4;

struct Slot {
  uint16_t kind = 0;  // the kind plus 1; 0 for a free slot
  uint16_t index = 0;
  uint16_t offset = 0;
  uint16_t length = 0;
};

// How much of each list the slots hold: its first `bytes` bytes, `count` names.
struct Covered {
  uint16_t bytes = 0;
  uint16_t count = 0;
};

Slot g_slots[kNameIndexSlots];
Covered g_covered[kKinds];
uint32_t g_used = 0;
bool g_full = false;

uint32_t Hash(uint16_t kind, const char* p, uint32_t n) {
  // The kind is mixed into the start value, so the same name in two lists usually lands on
  // different slots.
  uint32_t h = 2166136261u ^ kind;
  for (uint32_t i = 0; i < n; i++) h = (h ^ static_cast<unsigned char>(p[i])) * 16777619u;
  return h;
}

void Insert(uint16_t kind, const char* list, uint32_t offset, uint32_t length, uint16_t index) {
  // Keeping a quarter of the slots free means the probe loops here and in findName always reach an
  // empty slot and end.
  if (g_used + 1 > kNameIndexSlots / 4 * 3) {
    g_full = true;
    return;
  }
  uint32_t h = Hash(kind, list + offset, length) % kNameIndexSlots;
  while (g_slots[h].kind != 0) h = (h + 1) % kNameIndexSlots;
  g_slots[h] = Slot{static_cast<uint16_t>(kind + 1), index, static_cast<uint16_t>(offset),
                    static_cast<uint16_t>(length)};
  g_used++;
}

// Adds the names appended to the list since the last look; starts again when
// the list no longer continues what was indexed.
void Sync(uint16_t kind, TextSlice list) {
  Covered& c = g_covered[kind];
  // The list is re-indexed when it has shrunk, or when the byte after the indexed part is not a
  // comma: if "A,B" (3 bytes) was indexed and the list is now "A,BC", byte 3 is 'C' and the last
  // name changed.
  if (list.len < c.bytes || (c.bytes > 0 && list.len > c.bytes && list.ptr[c.bytes] != ',')) {
    forgetNameIndex();
  }
  while (!g_full && c.bytes < list.len) {
    // The first name starts at 0; each later one starts just past the comma at the end of the
    // covered bytes.
    const uint32_t start = c.count == 0 ? 0 : c.bytes + 1u;
    uint32_t end = start;
    while (end < list.len && list.ptr[end] != ',') end++;
    Insert(kind, list.ptr, start, end - start, c.count);
    c.bytes = static_cast<uint16_t>(end);
    c.count++;
  }
}

uint16_t Walk(TextSlice list, TextSlice name) {
  uint16_t index = 0;
  for (uint32_t at = 0; at < list.len; index++) {
    uint32_t end = at;
    while (end < list.len && list.ptr[end] != ',') end++;
    if (end - at == name.len && std::memcmp(list.ptr + at, name.ptr, name.len) == 0) return index;
    at = end + 1;
  }
  return NotFound;
}

}  // namespace

uint16_t findName(uint16_t kind, TextSlice list, TextSlice name) {
  Sync(kind, list);
  if (g_full) return Walk(list, name);
  uint32_t h = Hash(kind, name.ptr, name.len) % kNameIndexSlots;
  for (; g_slots[h].kind != 0; h = (h + 1) % kNameIndexSlots) {
    const Slot& s = g_slots[h];
    // Offsets are read against the current list, which is only sound because Sync has just checked
    // that the list still continues what was indexed.
    if (s.kind == kind + 1 && s.length == name.len &&
        std::memcmp(list.ptr + s.offset, name.ptr, name.len) == 0) {
      return s.index;
    }
  }
  return NotFound;
}

void forgetNameIndex() {
  for (Slot& s : g_slots) s = Slot{};
  for (Covered& c : g_covered) c = Covered{};
  g_used = 0;
  g_full = false;
}

}  // namespace rt
