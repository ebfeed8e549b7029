// Internal to the text toolkit: reserving the string-area entry a producing
// operation builds its result in.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "foundation/string_area.h"
#include "foundation/text_slice.h"

namespace rt {

// An n-byte entry pushed on the string area, to be filled in place. On
// failure `ptr` is null and `code` says why: 146 (STRINGTOOLONG) when n passes
// 65535 (nothing is pushed), 145 when the area refuses.
struct NewEntry {
  char* ptr = nullptr;
  Code code = 0;

  explicit NewEntry(uint32_t n) {
    if (n > kMaxTextLength) {
      code = err::StringTooLong;
      return;
    }
    ptr = PushBytesAddress(static_cast<uint16_t>(n), 255);
    if (ptr == nullptr) code = err::OutOfMemory;
  }
  bool failed() const { return ptr == nullptr; }
};

// The first error among the inputs (0 when none is an error value).
inline Code FirstError(std::initializer_list<TextSlice> texts) {
  for (TextSlice t : texts) {
    if (Code c = SliceStatus(t)) return c;
  }
  return 0;
}

// The parts one after another in one new entry (error inputs pass through).
TextSlice BuildText(std::initializer_list<TextSlice> parts);

}  // namespace rt
