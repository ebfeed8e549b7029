/*
 * Trims the input and copies it one character at a time into a stack array, stopping at the first
 * character outside the user's numeric characters or at a misplaced "-", then copies what was kept
 * to the string area.
 */
#include "format/numeric_input.h"

#include <cstring>

#include "format/number_format.h"
#include "foundation/text.h"

namespace rt {

TextSlice cleanNumericInput(TextSlice input) {
  if (input.is_error()) return input;
  const NumberFormat& fmt = numberFormat(false);
  const TextSlice t = TrimText(input, 3);
  char out[kNumericInputMax];
  uint16_t used = 0;
  for (uint16_t i = 0; i < t.len && used < kNumericInputMax; i++) {
    const char c = t.ptr[i];
    if (FindChar(fmt.numeric_chars, c, true) == NotFound) break;
    if (c == '-' && i != 0) break;
    const bool before_separator = i + 1 < t.len && t.ptr[i + 1] == fmt.decimal;
    // A zero is dropped only while nothing has been copied and the decimal separator does not
    // follow it: "00.5" keeps the second zero and gives "0.5".
    if (c == '0' && used == 0 && !before_separator) continue;
    out[used++] = c == fmt.decimal ? '.' : c;
  }
  return CopyText(MakeText(out, used));
}

}  // namespace rt
