// Conversions between texts and integers, and 64-bit decimal arithmetic.
//
// Number parsing is our own code with the C library's results: leading
// blanks skipped, an optional sign, decimal digits up to the first non-digit
// (a NUL byte ends the text), 0 when there are none; out-of-range input
// saturates. An error value text parses as 0.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// Room IntToTextPadded needs beyond the width, and Int64ToText's buffer size
// (64 binary digits, a sign and the NUL).
inline constexpr uint16_t kIntTextSize = 7;
inline constexpr uint16_t kInt64TextSize = 66;

// True when the text, upper-cased, is one of YES, SI, Y, S, ON.
bool IsYesWord(TextSlice t);
// 1 for a yes-word; otherwise the decimal value (saturating at the 32-bit
// limits, as atoi did on the original platform) taken modulo 65536.
int16_t TextToInt(TextSlice t);
// The decimal value, saturating at the 64-bit limits. No yes-word rule.
int64_t TextToInt64(TextSlice t);

// Decimal digits with a leading "-" when negative; on the string area.
TextSlice IntToText(int16_t value);
// IntToText written into `buffer` and moved right to end at `width`, the room
// before it filled with `fill`; a wider text stays as it is. The buffer holds
// at least max(width, kIntTextSize) bytes. Gives the view of the buffer.
TextSlice IntToTextPadded(int16_t value, uint16_t width, char fill, char* buffer);
// NUL-terminated digits of `value` in `radix` (2..36, digits 0-9 then A-Z)
// written to `buffer` (kInt64TextSize bytes) and returned. Radix 10 writes a
// "-" for negative values; other radices show the value's 64 bits unsigned,
// as the C library's _i64toa does. Another radix gives an empty string.
const char* Int64ToText(int64_t value, int radix, char* buffer);

// A value with d1 decimals brought to d2: multiplied by 10^(d2 - d1) when
// d2 > d1; when d2 < d1, rounded half away from zero at the d2-th decimal and
// still holding d1 decimals (12345 from 3 to 2 gives 12350). Results beyond
// the 64-bit range saturate.
int64_t RescaleDecimal(int64_t v, int d1, int d2);
// Quotient rounded half away from zero (7/2 -> 4, -7/2 -> -4, 4/3 -> 1); a
// quotient of 0 is never adjusted (1/2 -> 0); divisor 0 gives 0. The one
// overflowing case, INT64_MIN / -1, saturates to INT64_MAX.
int64_t RoundDiv(int64_t dividend, int64_t divisor);

}  // namespace rt
