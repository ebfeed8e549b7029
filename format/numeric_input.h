// Numeric input as the user types it, cleaned before it becomes a number.
#pragma once

#include "foundation/text_slice.h"

namespace rt {

// The input trimmed, then copied up to the first character the user's
// parameters do not accept (numberFormat), at most kNumericInputMax
// characters: the user's decimal separator is written ".", a "-" is accepted
// only as the first character, and zeros before anything was copied are
// dropped unless the decimal separator follows them ("  0012.50" gives
// "12.50", "-0012.5" stays, "12A3" gives "12"). One new string-area entry;
// the caller converts it to a number. An error value passes as it is.
TextSlice cleanNumericInput(TextSlice input);

}  // namespace rt
