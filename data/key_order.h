// The order of one key: a sequence of record numbers kept in chunks, so an
// entry is added or removed by shifting one chunk, never the whole sequence.
//
// Positions are 0-based ranks over the whole sequence. The sequence itself
// knows nothing of key values: searches pass a predicate that is true for a
// leading run of entries and false for the rest, and get the first position
// where it is false. Callers keep positions below the size; nothing here
// checks them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rt {

struct KeyOrder {
  std::vector<std::vector<uint32_t>> chunks;  // never empty ones
  std::vector<uint32_t> before;               // entries in the chunks before each
  uint32_t size = 0;
};

// Replaces the whole sequence.
void orderAssign(KeyOrder& order, const uint32_t* records, uint32_t count);
uint32_t orderAt(const KeyOrder& order, uint32_t position);
void orderInsert(KeyOrder& order, uint32_t position, uint32_t record);
void orderErase(KeyOrder& order, uint32_t position);
// Appends the entries in order.
void orderCopyOut(const KeyOrder& order, std::vector<uint32_t>& out);

// The first position whose record fails `before_target`, which must hold for
// a leading run of the entries only.
template <typename Predicate>
uint32_t orderPartition(const KeyOrder& order, Predicate before_target) {
  std::size_t lo = 0, hi = order.chunks.size();
  while (lo < hi) {
    std::size_t mid = lo + (hi - lo) / 2;
    if (before_target(order.chunks[mid].back())) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  if (lo == order.chunks.size()) return order.size;
  const std::vector<uint32_t>& chunk = order.chunks[lo];
  std::size_t a = 0, b = chunk.size();
  while (a < b) {
    std::size_t mid = a + (b - a) / 2;
    if (before_target(chunk[mid])) {
      a = mid + 1;
    } else {
      b = mid;
    }
  }
  return order.before[lo] + static_cast<uint32_t>(a);
}

}  // namespace rt
