/*
 * Searches and compares TextSlices. In quote-aware mode (plain false), a quote byte jumps the
 * search to the next byte of the same kind. Bytes between the quotes and the quote bytes
 * themselves are never matched, and an unclosed quote ends the search with NotFound. Scan handles
 * single-byte matches, and ScanLast repeats it to find the last hit. FindTextFrom uses
 * FindCharFrom to find candidates for the first byte and memcmp for the rest. The compare
 * functions give -1, 0 or 1.
 */
#include "foundation/text_search.h"

#include <cstring>

namespace rt {

namespace {

bool IsQuote(unsigned char b) {
  return b == '\'' || b == '"';
}

// Membership table of a set of bytes; an error value set is empty.
struct ByteSet {
  bool has[256] = {};
  explicit ByteSet(TextSlice set) {
    if (set.is_error()) return;
    for (uint16_t i = 0; i < set.len; i++) has[set.at(i)] = true;
  }
};

// First position at or after `start` whose byte satisfies `match`, skipping
// quoted stretches unless `plain`. A quote byte is taken as a quote before it
// is tested, so a quote-aware search never finds one.
template <typename Match>
uint16_t Scan(TextSlice t, uint32_t start, bool plain, Match match) {
  if (t.is_error()) return NotFound;
  const uint32_t n = t.len;
  for (uint32_t i = start; i < n; i++) {
    const unsigned char b = t.at(static_cast<uint16_t>(i));
    if (!plain && IsQuote(b)) {
      // Only the same kind of quote closes the stretch, so a double quote inside single quotes is
      // skipped with the rest.
      const void* close = std::memchr(t.ptr + i + 1, b, n - i - 1);
      if (close == nullptr) return NotFound;
      // i lands on the closing quote, and the loop's increment moves past it.
      i = static_cast<uint32_t>(static_cast<const char*>(close) - t.ptr);
      continue;
    }
    if (match(b)) return static_cast<uint16_t>(i);
  }
  return NotFound;
}

// Last position found by repeated forward scans, each from one past the
// previous hit.
template <typename Match>
uint16_t ScanLast(TextSlice t, bool plain, Match match) {
  uint16_t last = NotFound;
  uint32_t from = 0;
  for (;;) {
    const uint16_t hit = Scan(t, from, plain, match);
    if (hit == NotFound) return last;
    last = hit;
    // From is 32-bit, so a hit at 65535 ends the loop instead of wrapping to 0.
    from = hit + 1u;
  }
}

}  // namespace

uint16_t FindCharFrom(TextSlice t, uint16_t start, char c, bool plain) {
  // The quote-aware scan counts quotes only from start onwards, so a start inside a quoted stretch
  // pairs the quotes differently.
  if (t.is_error() || start >= t.len) return NotFound;
  if (plain) {
    const void* hit = std::memchr(t.ptr + start, c, t.len - start);
    return hit == nullptr ? NotFound : static_cast<uint16_t>(static_cast<const char*>(hit) - t.ptr);
  }
  const unsigned char want = static_cast<unsigned char>(c);
  return Scan(t, start, false, [want](unsigned char b) { return b == want; });
}

uint16_t FindChar(TextSlice t, char c, bool plain) {
  return FindCharFrom(t, 0, c, plain);
}

uint16_t FindAnyChar(TextSlice t, TextSlice set, bool plain) {
  const ByteSet bytes(set);
  return Scan(t, 0, plain, [&bytes](unsigned char b) { return bytes.has[b]; });
}

uint16_t FindTextFrom(TextSlice t, uint16_t start, TextSlice pattern, bool plain) {
  if (t.is_error() || pattern.is_error() || pattern.len == 0 || pattern.len > t.len) {
    return NotFound;
  }
  // For a 10-byte text and a 3-byte pattern, the last place the pattern can start is 7.
  const uint32_t last_fit = static_cast<uint32_t>(t.len - pattern.len);
  uint32_t from = start;
  while (from <= last_fit) {
    const uint16_t hit = FindCharFrom(t, static_cast<uint16_t>(from), pattern.ptr[0], plain);
    if (hit == NotFound || hit > last_fit) return NotFound;
    // Only the first byte is located quote-aware; the remaining bytes are compared raw, quotes
    // included.
    if (std::memcmp(t.ptr + hit + 1, pattern.ptr + 1, pattern.len - 1u) == 0) return hit;
    from = hit + 1u;
  }
  return NotFound;
}

uint16_t FindText(TextSlice t, TextSlice pattern, bool plain) {
  return FindTextFrom(t, 0, pattern, plain);
}

uint16_t FindLastChar(TextSlice t, char c, bool plain) {
  const unsigned char want = static_cast<unsigned char>(c);
  return ScanLast(t, plain, [want](unsigned char b) { return b == want; });
}

uint16_t FindLastAnyChar(TextSlice t, TextSlice set, bool plain) {
  const ByteSet bytes(set);
  return ScanLast(t, plain, [&bytes](unsigned char b) { return bytes.has[b]; });
}

uint16_t CountText(TextSlice t, TextSlice pattern, bool plain) {
  uint16_t count = 0;
  uint32_t from = 0;
  while (from < t.len) {
    const uint16_t hit = FindTextFrom(t, static_cast<uint16_t>(from), pattern, plain);
    if (hit == NotFound) break;
    count++;
    // Moving on by the pattern length counts matches that do not overlap: "aa" in "aaaa" gives 2.
    from = static_cast<uint32_t>(hit) + pattern.len;
  }
  return count;
}

int CompareBytes(const void* a, const void* b, uint16_t n) {
  // A null pointer gives the StrOutBound code instead of a sign.
  if (a == nullptr || b == nullptr) return err::StrOutBound;
  const int r = std::memcmp(a, b, n);
  return (r > 0) - (r < 0);
}

int CompareText(TextSlice a, TextSlice b) {
  const uint16_t n = a.len < b.len ? a.len : b.len;
  const int r = CompareBytes(a.ptr, b.ptr, n);
  if (r != 0) return r;
  // When the shared prefix is equal, the shorter text sorts first: "ab" comes before "abc".
  return (a.len > b.len) - (a.len < b.len);
}

}  // namespace rt
