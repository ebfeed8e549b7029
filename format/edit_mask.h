// Edit masks: the formatting behind FN$MASK.
//
// The kind of a mask is its first character among "\", "?", "#" and "0":
//   - none: the result is the mask itself;
//   - a number mask (formatNumber) when the type is 1, or when the type is not
//     0, that character is "#" or "0" and the value holds only characters of
//     ".-1234567890,D " (the space included); type 1 takes the built-in
//     separators, any other the user's;
//   - otherwise, a "#" or "0" first with no "\" or "?" in the mask gives the
//     mask itself;
//   - otherwise a text mask. A backslash followed by spaces up to the next
//     backslash stands for that many more input positions ("\  \" is four);
//     any other stretch stays as written. Then each "\" takes the value's next
//     unused character (a space when it is used up); "?" does the same, or,
//     when the first mask character was "?" or "0", takes the value's
//     character at its own position (a space beyond the value); every other
//     character, "#" and "0" included, is copied.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// FN$MASK's default type.
inline constexpr uint16_t kMaskAnyType = 255;

// One new string-area entry; an error value passes as it is.
TextSlice applyMask(TextSlice mask, TextSlice value, uint16_t type);

}  // namespace rt
