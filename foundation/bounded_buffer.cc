/*
 * Wraps a new tagged block as a bounded buffer. BoundedWrite places each text at a given or
 * appended position, raises the used length, and keeps the first failure so that later writes do
 * nothing.
 */
#include "foundation/bounded_buffer.h"

#include "foundation/blocks.h"
#include "foundation/text_build.h"

namespace rt {

BoundedBuffer MakeBoundedBuffer(uint16_t tag, uint16_t size) {
  BoundedBuffer b;
  char* block = BlockAlloc(tag, size, 0);
  if (block == nullptr) {
    b.error = err::OutOfMemory;
    return b;
  }
  b.capacity = size;
  b.used = MakeText(block, 0);
  return b;
}

TextSlice BoundedWrite(BoundedBuffer& b, TextSlice t, uint16_t pos) {
  if (b.error != 0) return TextSlice{};
  if (Code c = SliceStatus(t)) {
    b.error = c;
    return TextSlice{};
  }
  // The sums are 32-bit, so at + len cannot wrap. Writing 4 bytes at pos 10 while 4 are used gives
  // a used length of 14, covering the gap.
  const uint32_t at = pos == NotFound ? b.used.len : pos;
  const uint32_t end = at + t.len;
  if (end > b.capacity) {
    b.error = err::StrConcatError;
    return TextSlice{};
  }
  if (end > b.used.len) b.used.len = static_cast<uint16_t>(end);
  WriteAt(b.used, static_cast<int32_t>(at), t);
  return MakeText(b.used.ptr + at, t.len);
}

}  // namespace rt
