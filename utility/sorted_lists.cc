// Sorted lists: a table of live lists, each a tag-12 block of records.
#include "utility/sorted_lists.h"

#include <cstdio>
#include <cstring>

#include "foundation/action_words.h"
#include "foundation/blocks.h"
#include "foundation/limits.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/text.h"

namespace rt {

namespace {

constexpr const char kHandlePrefix[] = "SORTLIST";
constexpr uint16_t kPrefixLength = sizeof kHandlePrefix - 1;
constexpr uint16_t kFirstRoom = 256;
// "SORTLIST", then the entry and its generation as 8 upper-case hex digits each.
static_assert(kPrefixLength + 8 + 8 == kSortedHandleLength);

// The head of every block: the entry and generation that own it. A block is
// taken as the list's only while the block table still holds it at the same
// size with this head, so memory freed under the store (a forced leak check)
// is never used.
struct Stamp {
  uint32_t entry;
  uint32_t generation;
};

struct SortedList {
  char* block = nullptr;  // null: the entry is free
  uint32_t bytes = 0;     // the block's size
  uint32_t generation = 0;
  uint16_t key_width = 0;
  uint16_t item_width = 0;
  uint16_t count = 0;
  uint16_t cursor = 0;
  uint16_t room = 0;  // records the block can hold
  uint8_t flags = 0;
};

SortedList g_lists[kMaxSortedLists];
uint32_t g_generation = 0;

uint32_t BlockBytes(uint16_t room, uint16_t item_width) {
  return sizeof(Stamp) + uint32_t{room} * item_width;
}

bool Owns(const SortedList& s, uint32_t entry) {
  if (s.block == nullptr || BlockSize(s.block) != s.bytes) return false;
  const Stamp stamp{entry, s.generation};
  return std::memcmp(s.block, &stamp, sizeof stamp) == 0;
}

char* Record(const SortedList& s, uint16_t i) {
  return s.block + sizeof(Stamp) + uint32_t{i} * s.item_width;
}

// Value of 8 upper-case hex digits; false for anything else.
bool ParseHex(const char* p, uint32_t* out) {
  uint32_t v = 0;
  for (int i = 0; i < 8; i++) {
    const char c = p[i];
    uint32_t digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint32_t>(c - '0');
    } else if (c >= 'A' && c <= 'F') {
      digit = static_cast<uint32_t>(c - 'A' + 10);
    } else {
      return false;
    }
    v = v << 4 | digit;
  }
  *out = v;
  return true;
}

// The live list a handle names, or null.
SortedList* Find(TextSlice handle) {
  if (handle.is_error() || handle.len != kSortedHandleLength) return nullptr;
  if (std::memcmp(handle.ptr, kHandlePrefix, kPrefixLength) != 0) return nullptr;
  uint32_t entry, generation;
  if (!ParseHex(handle.ptr + kPrefixLength, &entry) ||
      !ParseHex(handle.ptr + kPrefixLength + 8, &generation)) {
    return nullptr;
  }
  if (entry >= kMaxSortedLists) return nullptr;
  SortedList& s = g_lists[entry];
  if (s.generation != generation || !Owns(s, entry)) return nullptr;
  return &s;
}

// Sign of the key of record i against the key of `item`, in the list's order.
int CompareKey(const SortedList& s, uint16_t i, const char* item) {
  const int c = CompareText(MakeText(Record(s, i), s.key_width), MakeText(item, s.key_width));
  return (s.flags & sortflag::kDescending) ? -c : c;
}

// Position after the last record whose key is not past the item's.
uint16_t InsertionPoint(const SortedList& s, const char* item) {
  uint16_t low = 0, high = s.count;
  while (low < high) {
    const auto mid = static_cast<uint16_t>(low + (high - low) / 2);
    if (CompareKey(s, mid, item) <= 0) {
      low = static_cast<uint16_t>(mid + 1);
    } else {
      high = mid;
    }
  }
  return low;
}

Code Grow(SortedList& s) {
  const uint16_t room =
      s.room > kMaxSortedRecords / 2 ? kMaxSortedRecords : static_cast<uint16_t>(s.room * 2);
  const uint32_t bytes = BlockBytes(room, s.item_width);
  char* block = BlockResize(kTagSortedLists, s.block, s.bytes, bytes);
  if (block == nullptr) return err::OutOfMemory;
  s.block = block;
  s.bytes = bytes;
  s.room = room;
  return 0;
}

// Record i as sortList writes it: all of it, or without trailing spaces.
uint16_t OutputLength(const SortedList& s, uint16_t i, bool trim) {
  const TextSlice r = MakeText(Record(s, i), s.item_width);
  return trim ? TrimChars(r, 2, T(" ")).len : r.len;
}

// Pushes the records joined as JoinText joins them, the separator only
// between non-empty items, but written at once: folding JoinText over
// thousands of items would copy the growing result each time.
Code PushJoined(const SortedList& s, char sep, bool trim) {
  uint32_t length = 0;
  for (uint16_t i = 0; i < s.count; i++) {
    const uint16_t n = OutputLength(s, i, trim);
    if (n != 0) length += (length != 0 ? 1 : 0) + n;
  }
  if (length > kMaxTextLength) return err::StringTooLong;
  char* out = PushBytesAddress(static_cast<uint16_t>(length), 255);
  if (out == nullptr) return err::OutOfMemory;
  uint32_t at = 0;
  for (uint16_t i = 0; i < s.count; i++) {
    const uint16_t n = OutputLength(s, i, trim);
    if (n == 0) continue;
    if (at != 0) out[at++] = sep;
    std::memcpy(out + at, Record(s, i), n);
    at += n;
  }
  return 0;
}

}  // namespace

TextSlice newSortedList(uint16_t width_a, uint16_t width_b, uint8_t flags) {
  if (width_a == 0 || width_b == 0) return ErrorText(err::DataOutBound);
  if (Code code = AddTeardown(&releaseSortedLists)) return ErrorText(code);
  uint16_t entry = 0;
  while (entry < kMaxSortedLists && Owns(g_lists[entry], entry)) entry++;
  if (entry == kMaxSortedLists) return ErrorText(err::OutOfMemory);

  SortedList s;
  s.key_width = width_a < width_b ? width_a : width_b;
  s.item_width = width_a < width_b ? width_b : width_a;
  s.room = kFirstRoom;
  s.bytes = BlockBytes(s.room, s.item_width);
  s.flags = flags;
  s.generation = ++g_generation;
  s.block = BlockAlloc(kTagSortedLists, s.bytes, 255);
  if (s.block == nullptr) return ErrorText(err::OutOfMemory);
  const Stamp stamp{entry, s.generation};
  std::memcpy(s.block, &stamp, sizeof stamp);
  g_lists[entry] = s;

  char handle[kSortedHandleLength + 1];
  std::snprintf(handle, sizeof handle, "%s%08X%08X", kHandlePrefix, unsigned{entry},
                static_cast<unsigned>(s.generation));
  const Code code = Push(MakeText(handle, kSortedHandleLength));
  if (code != 0) {
    BlockFree(kTagSortedLists, s.block);
    g_lists[entry] = SortedList{};
    return ErrorText(code);
  }
  return Top();
}

Code addSorted(TextSlice handle, TextSlice item) {
  SortedList* s = Find(handle);
  if (s == nullptr || item.is_error() || item.len > s->item_width) return err::BadInputData;
  if (s->count == kMaxSortedRecords) return err::OutOfMemory;

  AreaMark mark;
  char* padded = PushBytesAddress(s->item_width, ' ');
  if (padded == nullptr) return err::OutOfMemory;
  std::memcpy(padded, item.ptr, item.len);

  const uint16_t at = InsertionPoint(*s, padded);
  if ((s->flags & sortflag::kUnique) && at > 0 && CompareKey(*s, at - 1, padded) == 0) return 5;
  if (s->count == s->room) {
    if (Code code = Grow(*s)) return code;
  }
  char* slot = Record(*s, at);
  std::memmove(slot + s->item_width, slot, static_cast<uint32_t>(s->count - at) * s->item_width);
  std::memcpy(slot, padded, s->item_width);
  s->count++;
  return 0;
}

Code moveSorted(TextSlice handle, TextSlice move) {
  SortedList* s = Find(handle);
  if (s == nullptr) return err::BadInputData;
  int32_t cursor = s->cursor;
  switch (ActionCode(move)) {
    case action::Top:
      cursor = 0;
      break;
    case action::Previous:
      cursor--;
      break;
    case action::Next:
      cursor++;
      break;
    case action::Bottom:
      cursor = s->count - 1;
      break;
    default:
      break;
  }
  Code code = 0;
  if (cursor < 0 || cursor >= s->count) {
    cursor = cursor < 0 || s->count == 0 ? 0 : s->count - 1;
    code = 2;
  }
  s->cursor = static_cast<uint16_t>(cursor);
  return code;
}

TextSlice getSorted(TextSlice handle) {
  const SortedList* s = Find(handle);
  if (s == nullptr) return ErrorText(err::BadInputData);
  if (s->count == 0) return T("");
  const Code code = Push(MakeText(Record(*s, s->cursor), s->item_width));
  return code != 0 ? ErrorText(code) : Top();
}

Code freeSorted(TextSlice handle) {
  SortedList* s = Find(handle);
  if (s == nullptr) return err::BadInputData;
  BlockFree(kTagSortedLists, s->block);
  *s = SortedList{};
  return 0;
}

void releaseSortedLists() {
  for (uint16_t entry = 0; entry < kMaxSortedLists; entry++) {
    if (Owns(g_lists[entry], entry)) BlockFree(kTagSortedLists, g_lists[entry].block);
    g_lists[entry] = SortedList{};
  }
}

TextSlice sortList(TextSlice list, uint8_t flags) {
  if (list.is_error()) return list;
  const char sep = (flags & sortflag::kNulSeparated) ? '\0' : ',';
  const uint16_t items = ListCount(list, sep);
  uint16_t width = 0;
  TextSlice rest = list;
  for (uint16_t i = 0; i < items; i++) {
    const uint16_t len = ListSeparatorPos(rest, sep);
    if (len > width) width = len;
    rest = ListRest(rest, sep);
  }
  // Only empty items: nothing to sort, and no list of records 0 wide.
  if (width == 0) return CopyText(list);

  AreaMark mark;
  const TextSlice handle = newSortedList(width, width, flags);
  if (handle.is_error()) return handle;
  SortedList& s = *Find(handle);
  Code code = 0;
  rest = list;
  for (uint16_t i = 0; i < items && code < err::FirstError; i++) {
    code = addSorted(handle, MakeText(rest.ptr, ListSeparatorPos(rest, sep)));
    rest = ListRest(rest, sep);
  }

  if (code < err::FirstError) code = PushJoined(s, sep, (flags & sortflag::kTrimItems) != 0);
  freeSorted(handle);
  if (code >= err::FirstError) return ErrorText(code);
  return mark.Result(Top());
}

}  // namespace rt
