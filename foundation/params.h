// Named parameters: values written NAME:value or NAME=value inside a text.
//
// Entries are separated by spaces, ampersands or slashes («/APNAME:X /DPATH:Y»,
// «a=1&b=2»), or, in the NUL-separated form, by NUL bytes. A name counts only
// at the start of the text or after a separator (or ":"), so «XAPNAME:1» does
// not hold APNAME. The colon form wins over the equals form. A value runs to
// the next separator found quote-aware, so a quoted value may hold them.
// Lookups copy nothing unless the mode asks for a normalised copy.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// Flag and mode bits.
inline constexpr int kParamUnquote = 1;       // drop one pair of quotes
inline constexpr int kParamNormalize = 2;     // with kParamUnquote: NormalizeWord
inline constexpr int kParamNulSeparated = 4;  // entries separated by NUL bytes

// Where a value lies in its parameter text.
struct ParamSpan {
  uint16_t start = NotFound;  // NotFound when absent or on error
  uint16_t len = 0;
  Code code = 0;  // 65535 when absent, an input's error code
};

// Finds the value of `name`; `flags` may hold kParamNulSeparated.
ParamSpan ParamFind(TextSlice params, TextSlice name, int flags);
// The value of `name`: as it stands, unquoted (kParamUnquote), or as
// NormalizeWord gives it (both bits; the common call uses mode 3, a copy on
// the string area). An empty text when the name is absent; error inputs pass.
TextSlice ParamValue(TextSlice params, TextSlice name, int mode);
// Pushes the value on the string area: as it stands when the name holds "%",
// unquoted otherwise. 0, 65535 when absent, or the string area's code.
Code ParamPush(TextSlice params, TextSlice name);

}  // namespace rt
