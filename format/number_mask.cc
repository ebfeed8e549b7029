#include "format/number_mask.h"

#include <algorithm>
#include <cstring>

#include "format/number_format.h"
#include "foundation/string_area.h"
#include "foundation/text.h"

namespace rt {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsDigitPosition(char c) {
  return c == '#' || c == '0';
}

// A number text taken apart, nothing copied.
struct NumberParts {
  bool negative = false;
  TextSlice integer;       // digits, with the commas among them
  TextSlice fraction;      // digits after the "."
  uint32_t exponent = 0;   // zeros appended to the part read last
  bool has_point = false;  // so the exponent's zeros extend the fraction
  bool complete = true;    // nothing follows the number
};

uint16_t SkipDigits(TextSlice t, uint16_t i, bool commas) {
  while (i < t.len && (IsDigit(t.ptr[i]) || (commas && t.ptr[i] == ','))) i++;
  return i;
}

// The exponent is kept up to a text's length; callers cut it further.
NumberParts ReadNumber(TextSlice text) {
  NumberParts n;
  TextSlice t = TrimText(text, 3);
  uint16_t i = 0;
  if (i < t.len && t.ptr[i] == '-') {
    n.negative = true;
    i++;
  }
  uint16_t start = i;
  i = SkipDigits(t, i, true);
  n.integer = MakeText(t.ptr + start, i - start);
  if (i < t.len && t.ptr[i] == '.') {
    n.has_point = true;
    start = ++i;
    i = SkipDigits(t, i, false);
    n.fraction = MakeText(t.ptr + start, i - start);
  }
  if (i < t.len && t.ptr[i] == 'D') {
    start = ++i;
    i = SkipDigits(t, i, false);
    n.exponent = static_cast<uint32_t>(
        std::min<int64_t>(TextToInt64(MakeText(t.ptr + start, i - start)), kMaxTextLength));
  }
  n.complete = i == t.len;
  return n;
}

// The number's digits, rounded to `decimals`, as one digit string: a carry
// position, the integer digits, then exactly `decimals` fraction digits.
struct Digits {
  char* at = nullptr;
  uint32_t integers = 0;  // carry position included
  Code code = 0;
};

Digits RoundedDigits(const NumberParts& n, uint16_t decimals) {
  Digits d;
  uint32_t integers = 1 + (n.has_point ? 0 : n.exponent);
  for (char c : n.integer) {
    if (IsDigit(c)) integers++;
  }
  if (integers + decimals > kMaxTextLength) {
    d.code = err::StringTooLong;
    return d;
  }
  d.at = PushBytesAddress(static_cast<uint16_t>(integers + decimals), '0');
  if (d.at == nullptr) {
    d.code = err::OutOfMemory;
    return d;
  }
  d.integers = integers;
  uint32_t w = 1;
  for (char c : n.integer) {
    if (IsDigit(c)) d.at[w++] = c;
  }
  // Exponent zeros and padding are already "0"; only written fraction digits
  // (and the digit that decides the rounding) come from the text.
  for (uint16_t j = 0; j < decimals && j < n.fraction.len; j++)
    d.at[integers + j] = n.fraction.ptr[j];
  if (decimals < n.fraction.len && n.fraction.ptr[decimals] >= '5') {
    uint32_t i = integers + decimals - 1;
    while (d.at[i] == '9') d.at[i--] = '0';
    d.at[i]++;
  }
  return d;
}

// Fills the mask; `fits` tells whether the text was wholly a number and its
// integer digits and sign all found room.
TextSlice FillMask(TextSlice mask, TextSlice number, bool builtin, bool* fits) {
  if (Code c = SliceStatus(mask)) return ErrorText(c);
  if (Code c = SliceStatus(number)) return ErrorText(c);
  const NumberFormat& fmt = numberFormat(builtin);
  const uint16_t point = FindChar(mask, '.', true);
  const uint16_t int_end = point == NotFound ? mask.len : point;
  uint16_t decimals = 0;
  for (uint16_t p = int_end; p < mask.len; p++) {
    if (IsDigitPosition(mask.ptr[p])) decimals++;
  }

  AreaMark mark;
  NumberParts n = ReadNumber(number);
  // Zeros beyond the mask's length could only show that digits are lost, and
  // one past it already shows that.
  n.exponent = std::min<uint32_t>(n.exponent, mask.len + 1u);
  const Digits d = RoundedDigits(n, decimals);
  if (d.code != 0) return ErrorText(d.code);
  char* out = PushBytesAddress(mask.len, 255);
  if (out == nullptr) return ErrorText(err::OutOfMemory);
  std::memcpy(out, mask.ptr, mask.len);

  const uint32_t total = d.integers + decimals;
  bool zero = true;
  for (uint32_t i = 0; i < total; i++) zero = zero && d.at[i] == '0';
  uint32_t first = 0;  // the first significant integer digit
  while (first < d.integers && d.at[first] == '0') first++;

  if (point != NotFound) {
    out[point] = fmt.decimal;
    uint32_t next = d.integers;
    for (uint16_t p = point + 1u; p < mask.len; p++) {
      if (IsDigitPosition(mask.ptr[p])) out[p] = d.at[next++];
    }
  }
  uint32_t left = d.integers - first;  // integer digits still to place
  uint16_t leftmost = int_end;         // the leftmost digit shown before the point
  for (uint16_t p = int_end; p-- > 0;) {
    const char c = mask.ptr[p];
    if (!IsDigitPosition(c)) continue;
    if (left > 0) {
      out[p] = d.at[first + --left];
    } else {
      out[p] = c == '0' ? '0' : ' ';
    }
    if (out[p] != ' ') leftmost = p;
  }
  bool shown = false;
  for (uint16_t p = 0; p < int_end; p++) {
    if (IsDigitPosition(mask.ptr[p]) && out[p] != ' ') shown = true;
    if (mask.ptr[p] == ',') out[p] = shown ? fmt.thousands : ' ';
  }
  bool sign_lost = false;
  if (n.negative && !zero) {
    const uint16_t p = static_cast<uint16_t>(leftmost - 1);
    const bool room =
        leftmost > 0 && out[p] == ' ' && (IsDigitPosition(mask.ptr[p]) || mask.ptr[p] == ',');
    if (room) out[p] = '-';
    sign_lost = !room;
  }
  *fits = n.complete && left == 0 && !sign_lost;
  return mark.Result(MakeText(out, mask.len));
}

}  // namespace

TextSlice formatNumber(TextSlice mask, TextSlice number, bool builtin) {
  bool fits = true;
  return FillMask(mask, number, builtin, &fits);
}

TextSlice formatNumberToFit(TextSlice mask, TextSlice number, bool builtin) {
  bool fits = true;
  AreaMark mark;
  TextSlice result = FillMask(mask, number, builtin, &fits);
  if (result.is_error()) return result;
  if (!fits) return ErrorText(err::DataOutBound);
  return mark.Result(result);
}

}  // namespace rt
