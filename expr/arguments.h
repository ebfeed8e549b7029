// Argument lists of calls and indexed names: NAME(a;b,c).
//
// Arguments are separated by ";" or "," at the top level of the list; a
// separator inside nested parentheses or quotes is not seen. An empty list
// has no arguments; otherwise there is one more argument than separators,
// and an argument may be empty.
#pragma once

#include <cstdint>

#include "expr/scanner.h"
#include "foundation/text_slice.h"

namespace rt {

// One argument: its offset in the cursor's text and its length.
struct ArgumentSpan {
  uint16_t start = 0;
  uint16_t length = 0;
};

struct ArgumentList {
  const ArgumentSpan* spans = nullptr;  // `count` spans on the string area
  uint16_t count = 0;
  Code error = 0;  // 145 when the area cannot take the list, 146 beyond 65535 bytes
};

// Splits [position, length) of a group cursor (groupCursor). The spans are
// pushed as one string-area entry of consecutive 4-byte pairs, also for an
// empty list, and stay valid until the caller releases below it.
ArgumentList splitArguments(const ExpCursor& group);
// View of argument n (1-based) of an argument list, without its separator;
// empty for 0 and past the last. An error value is returned as it is.
TextSlice argumentText(TextSlice list, uint16_t n);

}  // namespace rt
