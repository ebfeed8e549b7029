// Variables by name: kinds, lookup, creation, reading and assignment.
//
// A variable's kind follows its name: "(" an array, "$" text, "#" a number,
// none of these a 16-bit integer; a name holding "@", or an empty one, is no
// variable. Names are case-sensitive. Each kind keeps a comma list of its
// names in environment group kGroupVariableNames (slot = kind), and a
// variable's index is its position there: integers live in table 7, numbers
// in table 8 (8 bytes), texts in environment group kGroupTextValues, by
// index. The system variables are the first integers, so their numbers are
// their indexes. Reading never creates a variable; assigning does.
//
// Names beginning with "_" go first to the variable hook in callback slot 0
// (mode 1 read, 5 assign), which answers 163 (BADINPUTDATA) for names it does
// not handle.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

namespace var {
inline constexpr uint16_t Integer = 0;
inline constexpr uint16_t Number = 1;
inline constexpr uint16_t Text = 2;
inline constexpr uint16_t Array = 3;
inline constexpr uint16_t None = 0xFFFF;
}  // namespace var

// The hook of callback slot 0: a text, a null text carrying a code, or 163.
using VariableHook = TextSlice (*)(TextSlice name, uint16_t mode);

struct VariableRef {
  uint16_t kind = var::None;
  uint16_t index = NotFound;  // NotFound when the name is not listed
};

uint16_t classify(TextSlice name);
VariableRef lookup(TextSlice name);
// Appends the name to its kind's list with a zero value; its index, or
// NotFound when the list or the value cannot take it.
uint16_t create(TextSlice name, uint16_t kind);

// Pushes the value: an integer as a number, an unknown variable as 0 or the
// empty text; ".lf$", ".tab$", ".pchr$" and ".null$" are the text constants.
// 147 for a name of no kind or an array.
Code read(TextSlice name);
// Assigns the value on top of the string area, which stays there: an integer
// takes it rounded to an integer, in 16 bits; a number its 8 bytes; a text
// its bytes. The caller has checked the value's type. 157 (VARNAMEERROR)
// when the variable cannot be created, 147 for a name of no kind or an
// array; codes of 128 and above are latched for the "VARNMASSIGN" module.
Code assign(TextSlice name);

// For each data file i of the dictionary, an integer variable named after
// the file in lower case holds i. Stops at the first error.
Code defineFileVariables();

}  // namespace rt
