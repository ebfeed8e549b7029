// ExpExec: the evaluator's steps, driving the scanner by precedence climbing.
//
// Every step leaves exactly one value on top of the string area, its result,
// and releases what else it pushed; its kind says whether the value is a
// number (an 8-byte entry, numbers.h) or a text. An error of 128 or more in
// the cursor stops everything; the area above the step's entry is then the
// caller's to release. Steps nest (groups, unary minus, calls that evaluate),
// and past kMaxExpressionDepth levels give 180 (Memory Overflow) instead of
// exhausting the machine stack.
#pragma once

#include <cstdint>

#include "expr/scanner.h"

namespace rt {

// Callback slot of the application's handler for indexed names beginning
// with "_": it gets the name and the index values as texts and answers with
// a text, which becomes the operand's value (converted to a number for a
// name without "$"). With the slot empty the operand is an empty value:
// 0, or the empty text.
inline constexpr uint16_t kIndexedNameSlot = 2;
using IndexedNameHandler = TextSlice (*)(TextSlice name, const TextSlice* values, uint16_t count);

// Scans one operand and pushes its value. An operand followed by "=" is an
// assignment target and pushes nothing. An empty operand pushes 0 and
// answers 123 (the unary-minus marker). A field of a type outside
// "NL123456789" is a text operand.
ExpCursor operand(ExpCursor c);
// Applies operators to the value on top while their precedence is at least
// `minimum`, equal precedences to the left; the result replaces that value.
ExpCursor climb(ExpCursor c, uint16_t minimum);

// The outcome of a statement list.
struct Statements {
  Code error = 0;      // 0, a status below 128, or an error
  uint16_t kind = 0;   // 1 for a text result
  uint16_t start = 0;  // offset of the statement that ended the list
};
// Evaluates the statements from the cursor's position to its length; the
// last one's value is left on top when the error is below 128, else
// nothing. A text result with 125 (Type Warning) becomes the empty text.
Statements runStatements(ExpCursor c);

}  // namespace rt
