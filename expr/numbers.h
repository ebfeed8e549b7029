// Numbers of the expression language: fixed-point values and their
// conversions to and from texts and integers.
//
// A number is a signed 64-bit integer holding the value times the scale,
// 10 to the power _PRECIS (default 2: 12.34 is held as 1234). The scale is
// always computed from _PRECIS taken within 0..kMaxPrecision, whatever the
// variable holds, so it is never 0 and never wraps. On the string area a
// number is an entry of exactly 8 bytes; values are told from texts by their
// kind, never by their length. Changing _PRECIS re-reads every stored number.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// _PRECIS within 0..kMaxPrecision, and 10 to that power.
int precision();
int64_t scale();

// The number an entry holds: its 8 bytes, 0 for an empty entry, -1 for any
// other length (which no number has); never reads past the entry.
int64_t valueOf(TextSlice entry);
// Pushes the value as an 8-byte entry; 145 when the area is full.
Code pushValue(int64_t value);

// The 16-bit integer times the scale.
int64_t integerToNumber(int16_t integer);
// pushValue (integerToNumber (integer)).
Code pushNumber(int16_t integer);
// The top entry's number rounded half away from zero to an integer (a
// quotient of 0 is not rounded); callers that store 16 bits truncate.
int64_t topToInteger();

// The value written with `decimals` decimals, one new string-area entry: no
// padding of the integer part, trailing fraction zeros dropped, so 0.05 is
// ".05", -0.5 is "-.5", 12.00 is "12", and zero is the empty text unless
// decimals is 0 (then "0").
TextSlice numberToText(int64_t value, int decimals);
// numberToText of the top entry with precision() decimals.
TextSlice topToText();

// Reads a number text: spaces and tabs around it are dropped; a "D" and the
// digits after it move the decimal point right by that many places ("5D3" is
// 5000, "1.5D3" 1500); the integer part keeps its sign and stops at its first
// non-digit ("12abc" is 12 units, .12 at two decimals); precision() decimals
// are kept, rounded half away from zero at the next one. 155 (EXPCALCERROR),
// with the text as error text, when the integer part would be longer than
// kNumberIntegerChars characters or the value does not fit 64 bits.
Code textToNumber(TextSlice text, int64_t* value);

}  // namespace rt
