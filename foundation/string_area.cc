// String area: a stack of temporary texts inside one text block and one entry
// table, both tag-9 blocks.
#include "foundation/string_area.h"

#include <cstring>

#include "foundation/blocks.h"

namespace rt {
namespace {

struct StringArea {
  char* text = nullptr;          // size x 1024 bytes, not cleared
  TextSlice* entries = nullptr;  // capacity entries; entry 0 is the base
  uint16_t capacity = 0;         // entries, = the size in kilobytes
  uint16_t top = 0;
  char* free = nullptr;  // first free byte of the text block
  uint32_t bytes = 0;    // size x 1024
};

StringArea g_area;

constexpr uint32_t RoundUp4(uint32_t n) {
  return (n + 3) & ~uint32_t{3};
}

uint32_t UsedBytes() {
  return static_cast<uint32_t>(g_area.free - g_area.text);
}

// Reserves an n-byte entry at the free pointer; null when the entries are used
// up or the free pointer would reach the end of the text block.
char* Reserve(uint32_t n) {
  if (g_area.entries == nullptr) return nullptr;
  if (uint32_t{g_area.top} + 1 >= g_area.capacity) return nullptr;
  if (UsedBytes() + RoundUp4(n) >= g_area.bytes) return nullptr;
  char* at = g_area.free;
  g_area.entries[++g_area.top] = MakeText(at, n);
  g_area.free += RoundUp4(n);
  return at;
}

bool Overlaps(const char* p, uint32_t n, const char* q, uint32_t m) {
  const auto a = reinterpret_cast<uintptr_t>(p);
  const auto b = reinterpret_cast<uintptr_t>(q);
  return n != 0 && m != 0 && a < b + m && b < a + n;
}

}  // namespace

Code StringAreaCreate(uint16_t kb) {
  if (g_area.entries != nullptr) return err::UndefWarning;
  if (kb < 2) return err::OutOfMemory;  // no room for one entry above the base
  uint32_t bytes = uint32_t{kb} * 1024;
  char* text = BlockAlloc(kTagStringArea, bytes, 255);
  if (text == nullptr) return err::Any;
  char* table = BlockAlloc(kTagStringArea, uint32_t{kb} * sizeof(TextSlice), 0);
  if (table == nullptr) {
    BlockFree(kTagStringArea, text);
    return err::Any;
  }
  g_area.text = text;
  g_area.entries = reinterpret_cast<TextSlice*>(table);
  g_area.capacity = kb;
  g_area.top = 0;
  g_area.free = text;
  g_area.bytes = bytes;
  g_area.entries[0] = MakeText(text, 0);
  return err::Ok;
}

void StringAreaFree() {
  if (g_area.entries == nullptr) return;
  BlockFree(kTagStringArea, g_area.text);
  BlockFree(kTagStringArea, g_area.entries);
  StringAreaForget();
}

void StringAreaForget() {
  g_area = StringArea{};
}

uint16_t Mark() {
  return g_area.top;
}

uint16_t Release(uint16_t mark) {
  // A mark above the top names an entry that is no longer there: ignored.
  if (mark < g_area.capacity && mark <= g_area.top) {
    g_area.top = mark;
    const TextSlice& e = g_area.entries[mark];
    g_area.free = const_cast<char*>(e.ptr) + RoundUp4(e.len);
  }
  return g_area.top;
}

Code Push(TextSlice t) {
  if (Code c = SliceStatus(t)) return c;
  char* at = Reserve(t.len);
  if (at == nullptr) return err::OutOfMemory;
  std::memmove(at, t.ptr, t.len);  // t may lie in released space
  return err::Ok;
}

char* PushBytesAddress(uint16_t n, uint8_t fill) {
  char* at = Reserve(n);
  if (at != nullptr && fill != 255) std::memset(at, fill, n);
  return at;
}

Code PushBytes(uint16_t n, uint8_t fill) {
  return PushBytesAddress(n, fill) == nullptr ? err::OutOfMemory : err::Ok;
}

Code PushConcat(TextSlice a, TextSlice b) {
  if (Code c = SliceStatus(a)) return c;
  if (Code c = SliceStatus(b)) return c;
  uint32_t total = uint32_t{a.len} + b.len;
  if (total > kMaxTextLength) return err::StringTooLong;
  char* at = Reserve(total);
  if (at == nullptr) return err::OutOfMemory;
  if (Overlaps(b.ptr, b.len, at, a.len)) {
    // B lies (in released space) where A goes, and A may lie where B goes:
    // no order of two moves is safe, so B waits in a fixed buffer.
    static char scratch[kMaxTextLength];
    std::memcpy(scratch, b.ptr, b.len);
    std::memmove(at, a.ptr, a.len);
    std::memcpy(at + a.len, scratch, b.len);
  } else {
    std::memmove(at, a.ptr, a.len);
    std::memmove(at + a.len, b.ptr, b.len);
  }
  return err::Ok;
}

TextSlice Top() {
  if (g_area.entries == nullptr) return TextSlice{};
  return g_area.entries[g_area.top];
}

TextSlice ReleasePush(uint16_t mark, TextSlice t) {
  Release(mark);
  Code c = Push(t);
  return c != 0 ? ErrorText(c) : Top();
}

Code KeepAbove(uint16_t mark, std::initializer_list<TextSlice*> texts) {
  const uint16_t start = Mark();
  // First copy every text above everything, so none of them can be
  // overwritten while they are moved down to the mark.
  for (TextSlice* t : texts) {
    if (Code c = Push(*t)) {
      Release(start);
      return c;
    }
  }
  Release(mark);
  uint16_t k = 0;
  for (TextSlice* t : texts) {
    TextSlice copy = g_area.entries[start + 1 + k];
    Push(copy);  // cannot fail: it needs no more room than the first round
    *t = Top();
    ++k;
  }
  return err::Ok;
}

uint32_t FreeBytes() {
  if (g_area.entries == nullptr) return 65535;
  return g_area.bytes - UsedBytes() - 4;
}

TextSlice FreeView() {
  if (g_area.entries == nullptr) return ErrorText(err::OutOfMemory);
  uint32_t n = FreeBytes();
  return MakeText(g_area.free, n > kMaxTextLength ? kMaxTextLength : n);
}

char* FreePointer() {
  return g_area.free;
}

Code CanPush(uint16_t n) {
  uint32_t left = g_area.capacity == 0 ? 0 : g_area.capacity - 1u - g_area.top;
  return left < n ? err::OutOfMemory : err::Ok;
}

int64_t TopAsInt64() {
  TextSlice t = Top();
  if (t.len == 0) return 0;
  if (t.len != 8) return -1;
  int64_t v;
  std::memcpy(&v, t.ptr, sizeof v);
  return v;
}

}  // namespace rt
