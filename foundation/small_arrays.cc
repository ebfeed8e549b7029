/*
 * Bounds-checked element access for array texts of 16-bit words or TextSlice views, plus raw-array
 * helpers: a byte-wise linear search, a null-slot search built on it, a stable bottom-up merge
 * sort that copies onto the string area, and a NUL search. The sort pushes its output and a
 * scratch entry, then releases the scratch.
 */
#include "foundation/small_arrays.h"

#include <cstring>
#include <utility>

#include "foundation/string_area.h"
#include "foundation/text_search.h"

namespace rt {
namespace {

constexpr uint16_t kWordSize = sizeof(uint16_t);

bool InBounds(TextSlice array, uint16_t index, uint16_t size) {
  // Refuses error values, lengths that are not a whole number of elements (a 5-byte word array),
  // and indexes at or past the element count.
  return !array.is_error() && array.len % size == 0 && index < array.len / size;
}

// Merges the sorted runs [lo, mid) and [mid, hi) of `from` into `to`, taking
// from the left run on ties so that equal elements keep their order.
void MergeRuns(const char* from, char* to, uint32_t size, uint32_t lo, uint32_t mid, uint32_t hi) {
  uint32_t i = lo;
  uint32_t j = mid;
  for (uint32_t k = lo; k < hi; ++k) {
    // Takes from the left run while it has elements and the right run is used up or not smaller;
    // taking on equality keeps the sort stable.
    const bool left = i < mid && (j >= hi || CompareBytes(from + i * size, from + j * size,
                                                          static_cast<uint16_t>(size)) <= 0);
    std::memcpy(to + k * size, from + (left ? i++ : j++) * size, size);
  }
}

}  // namespace

uint16_t WordAt(TextSlice array, uint16_t index) {
  if (!InBounds(array, index, kWordSize)) return 0;
  uint16_t v;
  std::memcpy(&v, array.ptr + index * kWordSize, kWordSize);
  return v;
}

uint16_t SetWordAt(TextSlice array, uint16_t index, uint16_t value) {
  if (!InBounds(array, index, kWordSize)) return 0;
  std::memcpy(const_cast<char*>(array.ptr) + index * kWordSize, &value, kWordSize);
  return value;
}

TextSlice SliceAt(TextSlice array, uint16_t index) {
  if (!InBounds(array, index, kSliceSize)) return TextSlice{nullptr, 0};
  TextSlice item;
  std::memcpy(&item, array.ptr + index * kSliceSize, kSliceSize);
  return item;
}

uint16_t FindElement(const void* array, uint16_t count, const void* key, uint16_t size) {
  const char* at = static_cast<const char*>(array);
  for (uint16_t i = 0; i < count; ++i) {
    if (std::memcmp(at + uint32_t{i} * size, key, size) == 0) return i;
  }
  return NotFound;
}

uint16_t FindNullSlot(const void* const* slots, uint16_t count) {
  const void* null_slot = nullptr;
  // The key is the byte pattern of a null pointer, compared slot by slot.
  return FindElement(slots, count, &null_slot, sizeof null_slot);
}

const void* SortElements(const void* array, uint16_t size, uint16_t count) {
  if (count == 0) return array;
  const uint32_t total = uint32_t{size} * count;
  if (total > kMaxTextLength) return nullptr;
  // The mark is taken before both pushes, so failing to get the scratch entry also releases the
  // output entry.
  const uint16_t mark = Mark();
  char* out = PushBytesAddress(static_cast<uint16_t>(total), 255);
  char* scratch = PushBytesAddress(static_cast<uint16_t>(total), 255);
  if (out == nullptr || scratch == nullptr) {
    Release(mark);
    return nullptr;
  }
  std::memcpy(out, array, total);
  // Bottom-up merge sort, passing the runs back and forth between the two.
  char* from = out;
  char* to = scratch;
  // For count 5, the widths are 1, 2 and 4: three passes, so the sorted runs end in scratch.
  for (uint32_t width = 1; width < count; width *= 2) {
    for (uint32_t lo = 0; lo < count; lo += 2 * width) {
      const uint32_t mid = lo + width < count ? lo + width : count;
      const uint32_t hi = lo + 2 * width < count ? lo + 2 * width : count;
      MergeRuns(from, to, size, lo, mid, hi);
    }
    std::swap(from, to);
  }
  if (from != out) std::memcpy(out, from, total);
  // Keeps the output as the entry just above the mark and drops the scratch.
  Release(static_cast<uint16_t>(mark + 1));
  return out;
}

uint16_t CStringLength(const char* buffer, uint16_t size) {
  const void* nul = std::memchr(buffer, '\0', size);
  return nul == nullptr ? NotFound : static_cast<uint16_t>(static_cast<const char*>(nul) - buffer);
}

}  // namespace rt
