#include "foundation/text_convert.h"

#include <cstring>
#include <limits>

#include "foundation/text_entry.h"

namespace rt {

namespace {

constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();

char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsBlank(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// strtol-style decimal parse of the text saturating at [lo, hi]; a NUL byte
// ends the text as it would end the C library's copy.
int64_t ParseDecimal(TextSlice t, int64_t lo, int64_t hi) {
  if (t.is_error()) return 0;
  uint16_t i = 0;
  while (i < t.len && IsBlank(t.ptr[i])) i++;
  bool negative = false;
  if (i < t.len && (t.ptr[i] == '+' || t.ptr[i] == '-')) negative = t.ptr[i++] == '-';
  // Magnitude limit: |lo| for negative values, hi for positive ones.
  const uint64_t limit = negative ? 0 - static_cast<uint64_t>(lo) : static_cast<uint64_t>(hi);
  uint64_t magnitude = 0;
  for (; i < t.len && t.ptr[i] >= '0' && t.ptr[i] <= '9'; i++) {
    const uint64_t digit = static_cast<uint64_t>(t.ptr[i] - '0');
    magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
  }
  if (!negative) return static_cast<int64_t>(magnitude);
  return magnitude == 0 ? 0 : -static_cast<int64_t>(magnitude - 1) - 1;
}

// Digits of `magnitude` in `radix`, most significant first, after an optional
// "-"; gives the number of bytes written (no NUL).
uint16_t WriteDigits(uint64_t magnitude, bool negative, unsigned radix, char* out) {
  char digits[64];
  uint16_t n = 0;
  do {
    const unsigned d = static_cast<unsigned>(magnitude % radix);
    digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10);
    magnitude /= radix;
  } while (magnitude != 0);
  uint16_t k = 0;
  if (negative) out[k++] = '-';
  while (n > 0) out[k++] = digits[--n];
  return k;
}

uint64_t Magnitude(int64_t v) {
  return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

// The signed value of a magnitude, saturating at the 64-bit limits.
int64_t Signed(uint64_t magnitude, bool negative) {
  if (negative) {
    return magnitude > Magnitude(kMin64) ? kMin64 : static_cast<int64_t>(0 - magnitude);
  }
  return magnitude > static_cast<uint64_t>(kMax64) ? kMax64 : static_cast<int64_t>(magnitude);
}

}  // namespace

bool IsYesWord(TextSlice t) {
  if (t.is_error()) return false;
  static constexpr const char* kYes[] = {"YES", "SI", "Y", "S", "ON"};
  for (const char* word : kYes) {
    if (std::strlen(word) != t.len) continue;
    uint16_t i = 0;
    while (i < t.len && AsciiUpper(t.ptr[i]) == word[i]) i++;
    if (i == t.len) return true;
  }
  return false;
}

int16_t TextToInt(TextSlice t) {
  if (IsYesWord(t)) return 1;
  const int64_t v =
      ParseDecimal(t, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(v)));
}

int64_t TextToInt64(TextSlice t) {
  return ParseDecimal(t, kMin64, kMax64);
}

TextSlice IntToText(int16_t value) {
  char buffer[kIntTextSize];
  const uint16_t n = WriteDigits(Magnitude(value), value < 0, 10, buffer);
  return BuildText({MakeText(buffer, n)});
}

TextSlice IntToTextPadded(int16_t value, uint16_t width, char fill, char* buffer) {
  const uint16_t n = WriteDigits(Magnitude(value), value < 0, 10, buffer);
  if (n >= width) return MakeText(buffer, n);
  std::memmove(buffer + (width - n), buffer, n);
  std::memset(buffer, fill, width - n);
  return MakeText(buffer, width);
}

const char* Int64ToText(int64_t value, int radix, char* buffer) {
  if (radix < 2 || radix > 36) {
    buffer[0] = '\0';
    return buffer;
  }
  const bool negative = radix == 10 && value < 0;
  const uint64_t magnitude = negative ? Magnitude(value) : static_cast<uint64_t>(value);
  const uint16_t n = WriteDigits(magnitude, negative, static_cast<unsigned>(radix), buffer);
  buffer[n] = '\0';
  return buffer;
}

int64_t RescaleDecimal(int64_t v, int d1, int d2) {
  if (d2 == d1 || v == 0) return v;
  const bool negative = v < 0;
  if (d2 > d1) {
    int64_t r = v;
    for (int k = d1; k < d2; k++) {
      if (__builtin_mul_overflow(r, int64_t{10}, &r)) return negative ? kMin64 : kMax64;
    }
    return r;
  }
  // Scaling down by u = 10^(d1 - d2): q = trunc(v / u), rounded half away
  // from zero, then q x u. Worked on magnitudes so nothing overflows but the
  // final product, which saturates.
  const int shift = d1 - d2;
  const uint64_t m = Magnitude(v);
  if (shift > 19) return 0;  // u > 10^19 > 2 x |v|: rounds to 0
  if (shift == 19) {
    // u = 10^19 does not fit in int64: the result is 0 or +-10^19.
    return m >= 5000000000000000000ull ? (negative ? kMin64 : kMax64) : 0;
  }
  uint64_t u = 1;
  for (int k = 0; k < shift; k++) u *= 10;
  uint64_t q = m / u;
  if (m % u >= u / 2) q++;
  uint64_t result;
  if (__builtin_mul_overflow(q, u, &result)) return negative ? kMin64 : kMax64;
  return Signed(result, negative);
}

int64_t RoundDiv(int64_t dividend, int64_t divisor) {
  if (divisor == 0) return 0;
  const uint64_t a = Magnitude(dividend);
  const uint64_t b = Magnitude(divisor);
  uint64_t q = a / b;
  const uint64_t r = a % b;
  // Half away from zero: 2r >= b, written so that 2r cannot overflow. q is at
  // most 2^62 when b >= 2 (and r is 0 when b is 1), so q + 1 cannot overflow.
  if (q != 0 && r >= b - r) q++;
  return Signed(q, (dividend < 0) != (divisor < 0));
}

}  // namespace rt
