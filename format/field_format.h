// Values shaped to a field's type letter and width.
//
// Text types ("A", "B", "C", "P") are left-aligned and padded with spaces or
// cut. Date types ("D", "F") are text too, except that an 8-character value
// in a 6-wide field keeps its last 6 characters (YYYYMMDD stored as YYMMDD).
// Numeric types ("N", "L", "1".."9") are trimmed and right-aligned when
// shorter than the width; a value as long as the width or longer is written
// into the field's number mask with the built-in separators, so that its
// extra decimals are rounded away. The number mask of width w is w digit
// positions "#"; a digit type d puts the decimal point at position w - d
// (counting from 1, at least 1), so that d positions follow it. "V" and every
// other letter give spaces.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// "N", "L" and "1".."9": the types whose text an operand reads as a number.
bool isNumericType(char type);
// "A", "B", "C", "D" and "F": the types whose value an operand reads as text.
bool isTextType(char type);

// The value shaped to exactly `width` bytes, one new string-area entry; an
// error value passes as it is. 168 (DATAOUTBOUND) for a numeric value that
// the field's mask cannot hold without losing integer digits or its sign, or
// that is not a number at all: a field never receives another number than the
// one written.
TextSlice formatForField(char type, TextSlice value, uint16_t width);

}  // namespace rt
