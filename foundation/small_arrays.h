// Small arrays held in texts and raw element arrays.
//
// An array text's length is a multiple of its element size: 16-bit words or
// TextSlice views. Elements are copied in and out with memcpy, because a
// string-area entry is only 4-byte aligned. Out-of-bounds access is refused,
// never performed.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// Bytes of one TextSlice element in an array text.
inline constexpr uint16_t kSliceSize = sizeof(TextSlice);

// Element `index` of an array of 16-bit words; 0 when the length is odd or
// the index is out of bounds.
uint16_t WordAt(TextSlice array, uint16_t index);
// Writes element `index` (same bounds) into the array's bytes, which must be
// writable. Gives `value`, or 0 when the write was refused.
uint16_t SetWordAt(TextSlice array, uint16_t index, uint16_t value);
// Element `index` of an array of TextSlice views; a null text of length 0
// when out of bounds.
TextSlice SliceAt(TextSlice array, uint16_t index);

// Index of the first of `count` elements of `size` bytes equal to the key's
// bytes, or NotFound.
uint16_t FindElement(const void* array, uint16_t count, const void* key, uint16_t size);
// The first null pointer of `count` slots, or NotFound.
uint16_t FindNullSlot(const void* const* slots, uint16_t count);
// A copy of the array on the string area, sorted ascending by CompareBytes
// over the element size; equal elements keep their order. Count 0 gives the
// input pointer; null when the copy does not fit.
const void* SortElements(const void* array, uint16_t size, uint16_t count);
// Position of the first NUL within `size` bytes, or NotFound.
uint16_t CStringLength(const char* buffer, uint16_t size);

}  // namespace rt
