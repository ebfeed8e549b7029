// Chunked key order: ranks are found through the running counts per chunk.
#include "data/key_order.h"

#include <algorithm>

namespace rt {

namespace {

// Chunks split in two when they pass this many entries: small enough that a
// shift is cheap, large enough that the count of chunks stays small.
constexpr uint32_t kChunkMost = 1024;

// The chunk holding `position`, and the offset in it; a position equal to the
// size gives the end of the last chunk.
std::size_t ChunkOf(const KeyOrder& order, uint32_t position, uint32_t* offset) {
  std::size_t c =
      std::upper_bound(order.before.begin(), order.before.end(), position) - order.before.begin();
  c = c == 0 ? 0 : c - 1;
  *offset = position - order.before[c];
  return c;
}

void Recount(KeyOrder& order, size_t from) {
  for (std::size_t c = from; c < order.chunks.size(); c++) {
    order.before[c] =
        c == 0 ? 0 : order.before[c - 1] + static_cast<uint32_t>(order.chunks[c - 1].size());
  }
}

}  // namespace

void orderAssign(KeyOrder& order, const uint32_t* records, uint32_t count) {
  order = KeyOrder{};
  const uint32_t half = kChunkMost / 2;
  for (uint32_t at = 0; at < count; at += half) {
    uint32_t n = std::min(half, count - at);
    order.chunks.emplace_back(records + at, records + at + n);
    order.before.push_back(at);
  }
  order.size = count;
}

uint32_t orderAt(const KeyOrder& order, uint32_t position) {
  uint32_t offset = 0;
  std::size_t c = ChunkOf(order, position, &offset);
  return order.chunks[c][offset];
}

void orderInsert(KeyOrder& order, uint32_t position, uint32_t record) {
  if (order.chunks.empty()) {
    order.chunks.emplace_back();
    order.chunks.back().reserve(kChunkMost + 1);
    order.before.push_back(0);
  }
  uint32_t offset = 0;
  std::size_t c = ChunkOf(order, position, &offset);
  std::vector<uint32_t>& chunk = order.chunks[c];
  chunk.insert(chunk.begin() + offset, record);
  order.size++;
  if (chunk.size() > kChunkMost) {
    std::vector<uint32_t> tail;
    tail.reserve(kChunkMost + 1);
    tail.assign(chunk.begin() + kChunkMost / 2, chunk.end());
    chunk.resize(kChunkMost / 2);
    order.chunks.insert(order.chunks.begin() + static_cast<std::ptrdiff_t>(c) + 1, std::move(tail));
    order.before.insert(order.before.begin() + static_cast<std::ptrdiff_t>(c) + 1, 0);
  }
  Recount(order, c + 1);
}

void orderErase(KeyOrder& order, uint32_t position) {
  uint32_t offset = 0;
  std::size_t c = ChunkOf(order, position, &offset);
  std::vector<uint32_t>& chunk = order.chunks[c];
  chunk.erase(chunk.begin() + offset);
  order.size--;
  if (chunk.empty()) {
    order.chunks.erase(order.chunks.begin() + static_cast<std::ptrdiff_t>(c));
    order.before.erase(order.before.begin() + static_cast<std::ptrdiff_t>(c));
    Recount(order, c);
  } else {
    Recount(order, c + 1);
  }
}

void orderCopyOut(const KeyOrder& order, std::vector<uint32_t>& out) {
  for (const std::vector<uint32_t>& chunk : order.chunks) {
    out.insert(out.end(), chunk.begin(), chunk.end());
  }
}

}  // namespace rt
