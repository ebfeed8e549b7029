/*
 * Implements the binary operators on scaled 64-bit numbers and the comparisons on texts. Numeric
 * work is widened to WideInt, quotients are rounded with RoundDivWide, and every result passes
 * through Fit, which turns anything outside int64 into EXPCALCERROR. Truth values are the scale
 * (the number 1) or 0. compareTexts orders texts with CompareText, and only for equality may it
 * fall back to a case-insensitive wildcard match.
 */
#include "expr/arithmetic.h"

#include "expr/numbers.h"
#include "expr/operators.h"
#include "expr/wide_int.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"

namespace rt {

namespace {

// Rounding or scaling by 10^19 and beyond leaves int64.
constexpr int64_t kMaxShift = 19;

Code Fit(WideInt v, int64_t* result) {
  return FitsInt64(v, result) ? 0 : err::ExpCalcError;
}

// Loops n times; callers keep n below kMaxShift.
WideInt Power10(int64_t n) {
  WideInt p = 1;
  for (int64_t i = 0; i < n; i++) p *= 10;
  return p;
}

// a held with p decimals brought to n decimals, still with p decimals.
Code RoundTo(int64_t a, int64_t n, int p, int64_t* result) {
  // For example, with p = 2, a = 1234 (12.34) and n = 1: unit is 10, the remainder 4 is below 6,
  // so q stays 123 and the result is 1230. With a = 1235 the remainder 5 meets 5, q becomes 124
  // and the result is 1240. The sign is taken off first, so halves round away from zero.
  if (n == p || a == 0) {
    *result = a;
    return 0;
  }
  if (n > p) {
    if (n >= p + kMaxShift) return err::ExpCalcError;
    return Fit(WideInt{a} * Power10(n - p), result);
  }
  // A rounding unit of 10^19 or more gives 0 without dividing.
  if (n <= p - kMaxShift) {
    *result = 0;
    return 0;
  }
  const WideInt unit = Power10(p - n);
  const bool negative = a < 0;
  const WideInt m = negative ? -WideInt{a} : WideInt{a};
  WideInt q = m / unit;
  if (m % unit >= unit - m % unit) q++;
  return Fit(negative ? -q * unit : q * unit, result);
}

// a and b both carry the scale, so the product is divided by 100 and then by the scale, each
// rounded; with scale 100, a = 20000 (200.00) and b = 1000 (10.00) give 20,000,000, then 200,000,
// then 2000 (20.00).
WideInt Percent(int64_t a, int64_t b, int64_t s) {
  return RoundDivWide(RoundDivWide(WideInt{a} * b, 100), s);
}

}  // namespace

Code applyNumbers(uint16_t op, int64_t a, int64_t b, int64_t* result) {
  // Integer parts, truncated toward zero, feed the bit operators and give the number of decimals
  // for "!".
  const int64_t s = scale();
  const int64_t ia = a / s;
  const int64_t ib = b / s;
  switch (op) {
    case ops::Multiply:
      // A product of two scaled numbers carries the scale twice; one rounded division by s brings
      // it back.
      return Fit(RoundDivWide(WideInt{a} * b, s), result);
    case ops::Divide:
      // a is multiplied by s before dividing, so the quotient keeps the scale.
      return Fit(RoundDivWide(WideInt{a} * s, b), result);
    case ops::Round:
      return RoundTo(a, ib, precision(), result);
    case ops::Percent:
      return Fit(Percent(a, b, s), result);
    case ops::LessPercent:
      return Fit(WideInt{a} - Percent(a, b, s), result);
    case ops::Add:
      return Fit(WideInt{a} + b, result);
    case ops::Subtract:
      return Fit(WideInt{a} - b, result);
    case ops::Greater:
      *result = a > b ? s : 0;
      return 0;
    case ops::Less:
      *result = a < b ? s : 0;
      return 0;
    case ops::Equal:
      *result = a == b ? s : 0;
      return 0;
    case ops::GreaterEqual:
      *result = a >= b ? s : 0;
      return 0;
    case ops::LessEqual:
      *result = a <= b ? s : 0;
      return 0;
    case ops::NotEqual:
      *result = a != b ? s : 0;
      return 0;
    case ops::BitAnd:
      return Fit(WideInt{ia & ib} * s, result);
    case ops::Union:
    case ops::UnionLow:
      // Integer parts that share any bit give 0, not their union.
      if ((ia & ib) != 0) {
        *result = 0;
        return 0;
      }
      return Fit(WideInt{ia | ib} * s, result);
    case ops::And:
      *result = a != 0 && b != 0 ? s : 0;
      return 0;
    case ops::Or:
      *result = a != 0 || b != 0 ? s : 0;
      return 0;
    // True when at least one integer part is nonzero and the two share no bit.
    case ops::Xor:
      *result = (ia != 0 || ib != 0) && (ia & ib) == 0 ? s : 0;
      return 0;
    default:
      return err::SyntaxError;
  }
}

namespace {

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameIgnoringCase(const char* a, const char* b, uint16_t n) {
  for (uint16_t i = 0; i < n; i++) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

bool ContainsIgnoringCase(TextSlice t, TextSlice part) {
  if (part.len > t.len) return false;
  for (uint32_t i = 0; i + part.len <= t.len; i++) {
    if (SameIgnoringCase(t.ptr + i, part.ptr, part.len)) return true;
  }
  return false;
}

// g is the offset of r's first "*". A leading "*" makes the test a search for the text between it
// and the next "*": for "*bc*d" it looks for "bc". A later "*" makes it a prefix test: "AB*"
// matches "abc".
bool WildcardMatch(TextSlice l, TextSlice r) {
  const uint16_t g = FindChar(r, '*', true);
  if (g != 0) return l.len >= g && SameIgnoringCase(l.ptr, r.ptr, g);
  const TextSlice rest = SubText(r, 1, NotFound);
  const uint16_t end = FindChar(rest, '*', true);
  return ContainsIgnoringCase(l, SubText(rest, 0, end == NotFound ? rest.len : end));
}

}  // namespace

Code compareTexts(uint16_t op, TextSlice l, TextSlice r, bool* truth) {
  const int c = CompareText(l, r);
  switch (op) {
    case ops::Greater:
      *truth = c > 0;
      return 0;
    case ops::Less:
      *truth = c < 0;
      return 0;
    case ops::Equal:
      *truth = c == 0 || (!SysIntTest(sysvar::AuxStat, 0x80) &&
                          FindChar(r, '*', true) != NotFound && WildcardMatch(l, r));
      return 0;
    case ops::GreaterEqual:
      *truth = c >= 0;
      return 0;
    case ops::LessEqual:
      *truth = c <= 0;
      return 0;
    case ops::NotEqual:
      *truth = c != 0;
      return 0;
    default:
      return err::SyntaxError;
  }
}

}  // namespace rt
