// Operators of the expression language: their numbers, texts and precedences.
//
// An operator's number is its 1-based position in kOperatorList; 0 means no
// operator (a separator, an unknown operator text or the end of the text).
// A higher precedence binds tighter; "=" has 0 and binds loosest of all.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// The characters that end an operand. 0xF7 is the Windows-1252 division sign.
inline constexpr const char kDelimiters[] = "*/!%\xF7+-(;,:)=><&@|";
// The second characters that make a two-character operator text.
inline constexpr const char kOperatorSeconds[] = "=><&@|";
inline constexpr const char kOperatorList[] = "*,/,!,%,\xF7,+,-,=,>,<,==,>=,<=,<>,&,|,@,&&,||,@@";

namespace ops {
inline constexpr uint16_t None = 0;
inline constexpr uint16_t Multiply = 1;
inline constexpr uint16_t Divide = 2;
inline constexpr uint16_t Round = 3;        // round to n decimals
inline constexpr uint16_t Percent = 4;      // percentage of
inline constexpr uint16_t LessPercent = 5;  // less a percentage
inline constexpr uint16_t Add = 6;
inline constexpr uint16_t Subtract = 7;
inline constexpr uint16_t Assign = 8;
inline constexpr uint16_t Greater = 9;
inline constexpr uint16_t Less = 10;
inline constexpr uint16_t Equal = 11;
inline constexpr uint16_t GreaterEqual = 12;
inline constexpr uint16_t LessEqual = 13;
inline constexpr uint16_t NotEqual = 14;
inline constexpr uint16_t BitAnd = 15;
inline constexpr uint16_t Union = 16;     // disjoint union, binds tightest
inline constexpr uint16_t UnionLow = 17;  // the same at precedence 1
inline constexpr uint16_t And = 18;
inline constexpr uint16_t Or = 19;
inline constexpr uint16_t Xor = 20;
inline constexpr uint16_t Count = 20;
}  // namespace ops

// The number of a one- or two-byte operator text, 0 when it is none.
uint16_t operatorNumber(const char* text, uint16_t length);
// The precedence of operator `op`; 0 for 0 and for numbers beyond the list.
uint16_t operatorPrecedence(uint16_t op);

}  // namespace rt
