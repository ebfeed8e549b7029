// The operators of the expression language on two numbers and on two texts.
//
// Numbers are scaled values (numbers.h). Every result is exact or refused:
// products, quotients and sums are worked in 128 bits and a result that does
// not fit 64 bits is 155 (EXPCALCERROR), never a wrapped value. Comparisons
// and logical operators give the number 1 or 0 (the scale or 0).
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// a op b for two numbers, a on the left. "*" and "/" round half away from
// zero at the last decimal (a zero quotient is never rounded; "/" by 0 gives
// 0); "!" rounds a to int(b) decimals (negative: to tens, hundreds, ...;
// above _PRECIS it multiplies by the power of ten; a rounding unit of 10^19
// or more gives 0); "%" is b percent of a, "÷" a less b percent of a; "&",
// "|", "@" and "@@" act on the integer parts ("|" and "@" give 0 when the
// parts share a bit). 147 for an operator that is not numeric.
Code applyNumbers(uint16_t op, int64_t a, int64_t b, int64_t* result);

// l op r for two texts, giving the truth of a comparison: byte-wise over the
// shorter length, the longer text greater when they agree. "==" that finds a
// difference takes a "*" in r as a wildcard unless bit 0x80 of _AUXSTAT is
// set: with the first "*" at g > 0, whether l has at least g bytes and its
// first g agree with r's ignoring case; with r beginning with "*", whether l
// holds, ignoring case, the text up to the next "*" (an empty one always
// matches). 147 for "+" (which the caller concatenates) and for operators
// that are no comparison.
Code compareTexts(uint16_t op, TextSlice l, TextSlice r, bool* truth);

}  // namespace rt
