// The index file as it lies on disk, read and written whole.
//
// The file is signed 32-bit little-endian values: F, the count of free
// record numbers; N, the count of live records; the F free record numbers in
// order of deletion; then, for each key of the file (one array when it has
// none), the N live record numbers in that key's order.
//
// A new index is written to a file beside the old one (the index path with
// kIndexTemporarySuffix), which then takes the old one's place in one step,
// so after a crash at any point the index is either the old one or the new
// one. settleIndex deals with a new file that a crash left beside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/unset_allocator.h"
#include "foundation/codes.h"

namespace rt {

inline constexpr const char kIndexTemporarySuffix[] = ".new";

struct IndexImage {
  uint32_t live = 0;           // N
  std::vector<uint32_t> free;  // F record numbers, oldest deletion first
  // arrays x N record numbers, key 1 first; read over, so never cleared first
  std::vector<uint32_t, UnsetAllocator<uint32_t>> arrays;
};

// Why an index could not be read.
enum class IndexFault {
  None,
  Missing,     // no file
  Empty,       // a file of no bytes
  Unreadable,  // the file cannot be opened or read
  Short,       // fewer bytes than its counts ask for, or fewer than 8
  Long,        // more bytes than its counts ask for
  Counts,      // a negative count
  Entries,     // a record number outside 0..N+F-1, a record twice in one
               // array or in the free list, or a free record in an array
};

// A line of text naming the fault, for messages.
const char* indexFaultText(IndexFault fault);

// Reads the index at the runtime path `path` for a file of `arrays` key
// arrays (at least 1) and checks that its entries are possible.
IndexFault readIndexImage(const std::string& path, uint16_t arrays, IndexImage* image);

// Record numbers that follow one another in the file.
struct IndexRun {
  const uint32_t* values;
  size_t count;
};

// Writes an index of `live` records: the free list, then the runs, which
// together hold the key arrays in order. The new file is written beside the
// old one and renamed over it. 130 when any step fails; the old index is
// then still in its place.
Code writeIndexImage(const std::string& path, uint32_t live, const std::vector<uint32_t>& free,
                     const std::vector<IndexRun>& runs);

// Finishes an interrupted replacement: a complete new index without the old
// one takes its place; a new index beside the old one is an unfinished write
// and is removed.
void settleIndex(const std::string& path);

}  // namespace rt
