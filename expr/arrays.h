// Arrays and accumulators: NAME(i;j) elements of integers, numbers or
// fixed-length texts.
//
// An array is named as written before its parentheses ("T#" for T#(1;2));
// its name is listed with the "(" in the array group of the variables, and
// its descriptor lives in table kTableArrays at the same index. The element
// kind follows the name: "$" texts of one fixed length, "#" numbers,
// otherwise 16-bit integers. An array of upper bounds u1..un (n at most
// kMaxDimensions) has (u1 + 1) x ... x (un + 1) elements, the last index
// varying fastest, held in one block of tag kTagAccumulators. Element counts
// are 16-bit: a definition whose count does not fit, or with a negative
// bound, is refused before anything is allocated. Every index must lie in
// 0..65535 and the element it picks below the count, else 168
// (DATAOUTBOUND). Reports keep their totals in the numeric work array "_#".
#pragma once

#include <cstdint>

#include "expr/scanner.h"
#include "foundation/text_slice.h"

namespace rt {

// Defines (or redefines, dropping the old elements) the array: numbers and
// integers start at 0, texts as `fill`, whose length is the element size.
// 128 for a name of no array kind, 149 (DIMSTRUCERROR) for more than
// kMaxDimensions bounds, 168 for a negative bound or a count past 16 bits or
// elements past kMaxArrayBytes, 147 for a count of 1 or a size of 0, 157
// when the name cannot be listed, 145 on no memory.
Code defineArray(TextSlice name, const int64_t* bounds, uint16_t count, TextSlice fill);

// Pushes an element: an integer as a number, a number, or the element's
// fixed-length text. An undefined array is first defined with the indexes as
// its upper bounds (a text array with elements of one blank). More indexes
// than the array has dimensions are 149; missing ones are 0.
Code pushElement(TextSlice name, const int64_t* indexes, uint16_t count);
// pushElement with the cursor's indexed operand: each index expression is
// evaluated and rounded to an integer.
Code readElement(const ExpCursor& element);
// Writes the value on top of the string area, which stays there, into the
// cursor's element: an integer element takes the number truncated toward
// zero, in 16 bits; a text element the text cut or padded with blanks to
// its size. The caller has checked the value's type. 149 when the array is
// not defined.
Code writeElement(const ExpCursor& element);

// Adds the scaled value to a numeric element: 155 (EXPCALCERROR) when the
// sum passes 64 bits, leaving the element as it was; 147 for an array of
// another kind; 149 when undefined.
Code accumulate(TextSlice name, const int64_t* indexes, uint16_t count, int64_t value);
// Replaces a numeric or integer element with the scaled value (an integer
// element as for writeElement); 147 for a text array, 149 when undefined.
Code setElement(TextSlice name, const int64_t* indexes, uint16_t count, int64_t value);
// setElement for the elements numbered first up to, not including, end,
// never past the last element.
Code fillElements(TextSlice name, int64_t value, uint16_t first, uint16_t end);

// Frees the element blocks of the arrays from index `first` on and drops
// their descriptors; the variable layer cuts their names when it restores.
void releaseArraysFrom(uint16_t first);
// Frees every array and empties the list of array names: the teardown of
// the end of the run (installed as the memory's accumulator teardown).
void releaseArrays();

}  // namespace rt
