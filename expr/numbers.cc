/*
 * Implements the fixed-point numbers. precision() clamps _PRECIS and scale() maps the result
 * through kPowers, and every conversion here multiplies or divides by that scale. Numbers travel
 * on the string area as raw 8-byte entries copied with memcpy. numberToText writes digits from the
 * right. textToNumber builds a digit string with the decimal point removed and reads it into a
 * wider integer, so overflow is caught before narrowing to 64 bits.
 */
#include "expr/numbers.h"

#include <cstring>

#include "expr/wide_int.h"
#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"

namespace rt {

namespace {

constexpr int64_t kPowers[] = {1, 10, 100, 1000, 10000};
// One power for each precision from 0 to kMaxPrecision, so precision() always indexes inside the
// table.
static_assert(sizeof kPowers / sizeof kPowers[0] == kMaxPrecision + 1);

uint64_t Magnitude(int64_t v) {
  // The negation is done in unsigned arithmetic, so the most negative value gives 2^63 without
  // signed overflow.
  return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

int precision() {
  const int p = SysIntGet(sysvar::Precis);
  // For example, a _PRECIS of 7 is used as kMaxPrecision and -1 as 0.
  return p < 0 ? 0 : p > kMaxPrecision ? kMaxPrecision : p;
}

int64_t scale() {
  return kPowers[precision()];
}

int64_t valueOf(TextSlice entry) {
  if (entry.is_error()) return -1;
  if (entry.len == 0) return 0;
  if (entry.len != sizeof(int64_t)) return -1;
  int64_t v;
  // The copy makes no assumption about how string-area bytes are aligned.
  std::memcpy(&v, entry.ptr, sizeof v);
  return v;
}

Code pushValue(int64_t value) {
  return Push(MakeText(reinterpret_cast<const char*>(&value), sizeof value));
}

int64_t integerToNumber(int16_t integer) {
  return integer * scale();
}

Code pushNumber(int16_t integer) {
  return pushValue(integerToNumber(integer));
}

int64_t topToInteger() {
  return RoundDiv(valueOf(Top()), scale());
}

TextSlice numberToText(int64_t value, int decimals) {
  // Digits from the least significant one, padded to `decimals` digits.
  char digits[24];
  // With at most 19 decimals, the padded digits (a 64-bit magnitude has up to 20) plus sign and
  // point fit both buffers.
  const int d = decimals < 0 ? 0 : decimals > 19 ? 19 : decimals;
  int n = 0;
  uint64_t m = Magnitude(value);
  do {
    digits[n++] = static_cast<char>('0' + m % 10);
    m /= 10;
  } while (m != 0);
  while (n < d) digits[n++] = '0';
  // Counts the low fraction digits that are zeros. For 5 at 2 decimals, the digits are "5" padded
  // to "50", nothing is dropped, no integer digits remain, and the result is ".05".
  int drop = 0;
  while (drop < d && digits[drop] == '0') drop++;

  char out[32];
  int k = 0;
  if (value < 0) out[k++] = '-';
  for (int i = n - 1; i >= d; i--) out[k++] = digits[i];
  // When every fraction digit is zero, no point is written: 1200 at 2 decimals is "12", and zero
  // is empty.
  if (drop < d) {
    out[k++] = '.';
    for (int i = d - 1; i >= drop; i--) out[k++] = digits[i];
  }
  return CopyText(MakeText(out, static_cast<uint32_t>(k)));
}

TextSlice topToText() {
  return numberToText(valueOf(Top()), precision());
}

Code textToNumber(TextSlice text, int64_t* value) {
  *value = 0;
  const TextSlice t = TrimText(text, 3);
  if (t.is_error()) return SliceStatus(t);
  TextSlice mantissa = t;
  uint32_t shift = 0;  // places the "D" moves the point, saturated
  const uint16_t d = FindChar(t, 'D', true);
  if (d != NotFound) {
    mantissa = SubText(t, 0, d);
    for (uint16_t i = d + 1; i < t.len && IsDigit(t.ptr[i]); i++) {
      shift = shift * 10 + static_cast<uint32_t>(t.ptr[i] - '0');
      // The shift saturates one past the limit, so the length check below fails instead of the
      // shift overflowing.
      if (shift > kNumberIntegerChars) shift = kNumberIntegerChars + 1;
    }
  }
  const uint16_t dot = FindChar(mantissa, '.', true);
  const TextSlice whole = dot == NotFound ? mantissa : SubText(mantissa, 0, dot);
  const TextSlice fraction = dot == NotFound ? T("") : SubText(mantissa, dot + 1, NotFound);
  // This check also bounds the buffer: the integer part plus shift plus at most kMaxPrecision
  // decimals and one rounding digit always fit.
  if (whole.len + shift > kNumberIntegerChars) {
    return SetErrorText(err::ExpCalcError, text, false);
  }
  // The integer part, the shifted fraction digits and precision() decimals
  // (zeros past the fraction's end), then the next fraction character, when
  // there is one, to round on.
  char buffer[kNumberIntegerChars + kMaxPrecision + 2];
  std::memcpy(buffer, whole.ptr, whole.len);
  uint16_t n = whole.len;
  uint16_t f = 0;
  const uint32_t wanted = shift + static_cast<uint32_t>(precision());
  // "1.5D3" at precision 2 has whole "1", fraction "5" and shift 3; five characters are wanted,
  // giving "150000", which is 1500.00.
  for (uint32_t k = 0; k < wanted; k++, f++) buffer[n++] = f < fraction.len ? fraction.ptr[f] : '0';
  const bool extra = f < fraction.len && IsDigit(fraction.ptr[f]);
  if (extra) buffer[n++] = fraction.ptr[f];

  // Read as a signed decimal, stopping at the first non-digit.
  uint16_t i = 0;
  const bool negative = n > 0 && buffer[0] == '-';
  if (n > 0 && (buffer[0] == '-' || buffer[0] == '+')) i = 1;
  WideUInt units = 0;
  for (; i < n && IsDigit(buffer[i]); i++)
    units = units * 10 + static_cast<unsigned>(buffer[i] - '0');
  // Rounding happens only when the whole buffer was digits; the rounding digit is then dropped:
  // "1.235" gives 1235, then 124, which is 1.24. The sign is applied afterwards, so rounding is
  // away from zero.
  if (extra && i == n) units = units / 10 + (units % 10 >= 5 ? 1 : 0);
  const WideInt signed_units =
      negative ? -static_cast<WideInt>(units) : static_cast<WideInt>(units);
  // The wide value is narrowed here; a value beyond 64 bits is an error and leaves 0.
  if (!FitsInt64(signed_units, value)) {
    *value = 0;
    return SetErrorText(err::ExpCalcError, text, false);
  }
  return 0;
}

}  // namespace rt
