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
// array. _PRECIS takes only 0..kMaxPrecision: another value is 168
// (DATAOUTBOUND) and the variable keeps its value. Codes of 128 and above
// are latched for the "VARNMASSIGN" module.
Code assign(TextSlice name);

// Integer variables by index (the system variables by their sysvar number).
// An index past the table reads as 0; a write there grows the table.
int16_t getInteger(uint16_t index);
void setInteger(uint16_t index, int16_t value);
// Whether any bit of `mask` is set.
bool testBits(uint16_t index, uint16_t mask);
// Sets or clears the bits of `mask`; whether any of them is set afterwards.
bool changeBits(uint16_t index, uint16_t mask, bool set);
// Numeric variables by index: the scaled 64-bit value.
int64_t getNumber(uint16_t index);
void setNumber(uint16_t index, int64_t value);
// Text variables by index. getText views the slot (valid until the next
// slot change); setText takes an index up to the number of text slots, that
// number appending one, and answers 168 (DATAOUTBOUND) beyond it.
TextSlice getText(uint16_t index);
Code setText(uint16_t index, TextSlice text);

// The sizes of the variable store, saved before a procedure makes its
// local variables and restored after.
struct VariableSnapshot {
  uint16_t list_lengths[4] = {0, 0, 0, 0};  // bytes of each kind's name list
  uint16_t integers = 0;
  uint16_t numbers = 0;
  uint16_t arrays = 0;
  uint16_t texts = 0;
};
VariableSnapshot snapshot();
// Forgets every variable made since the snapshot: the name lists are cut
// back, the records above the saved counts removed (with their arrays'
// element blocks) and the text slots above the saved count dropped. 141
// (INTERNALERROR) when a list is already shorter than saved; nothing is
// changed then.
Code restore(const VariableSnapshot& saved);

// The screen field a report or screen names through the text variable
// "_V" n "$": its first character and the integer value of the rest. 181
// (Variable ScreenField) when that variable does not exist.
struct ScreenFieldRef {
  char letter = 0;
  int16_t number = 0;
  Code code = 0;
};
ScreenFieldRef screenFieldVariable(uint16_t n);

// For each data file i of the dictionary, an integer variable named after
// the file in lower case holds i. Stops at the first error.
Code defineFileVariables();

}  // namespace rt
