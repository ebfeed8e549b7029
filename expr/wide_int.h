// 128-bit integers for exact intermediate results of 64-bit fixed-point
// arithmetic: a product of two values, or a value times the scale, always
// fits, so overflow is judged on the final result only.
#pragma once

#include <cstdint>

namespace rt {

__extension__ typedef __int128 WideInt;
__extension__ typedef unsigned __int128 WideUInt;

// The quotient rounded half away from zero, except that a quotient of 0 is
// never rounded (so 1/3 of a unit stays 0); divisor 0 gives 0.
inline WideInt RoundDivWide(WideInt dividend, WideInt divisor) {
  if (divisor == 0) return 0;
  const bool negative = (dividend < 0) != (divisor < 0);
  const WideUInt a =
      dividend < 0 ? -static_cast<WideUInt>(dividend) : static_cast<WideUInt>(dividend);
  const WideUInt b = divisor < 0 ? -static_cast<WideUInt>(divisor) : static_cast<WideUInt>(divisor);
  WideUInt q = a / b;
  const WideUInt r = a % b;
  if (q != 0 && r >= b - r) q++;
  return negative ? -static_cast<WideInt>(q) : static_cast<WideInt>(q);
}

// True with the value when it fits 64 bits.
inline bool FitsInt64(WideInt v, int64_t* out) {
  if (v < INT64_MIN || v > INT64_MAX) return false;
  *out = static_cast<int64_t>(v);
  return true;
}

}  // namespace rt
