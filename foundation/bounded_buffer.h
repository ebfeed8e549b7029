// A fixed-capacity output buffer that remembers its first failed write.
//
// A writer can emit a whole record into it and test `error` once: after a
// failure every later write does nothing. The buffer's bytes belong to the
// caller (a tagged block, a stack array) and outlive the record.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

struct BoundedBuffer {
  Code error = 0;         // first failure; 0 while every write fitted
  uint16_t capacity = 0;  // bytes
  TextSlice used;         // the buffer and the bytes written so far
};

// A new block of `size` bytes wrapped with nothing used; error 145 when the
// block could not be allocated.
BoundedBuffer MakeBoundedBuffer(uint16_t tag, uint16_t size);

// Writes `t` at `pos` (65535: at the end of what is used), raising the used
// length when the write reaches past it, and gives the view of the written
// bytes. An empty text when the buffer already failed, or when the write
// fails: 153 (STRCONCATERR) when it would pass the capacity, the text's own
// code for an error value.
TextSlice BoundedWrite(BoundedBuffer& b, TextSlice t, uint16_t pos);

}  // namespace rt
