// Entry points of the expression evaluator.
//
// Each takes an expression text: a statement list whose statements are
// separated by ";" or ",", the last one giving the value. Values are numbers
// (fixed point with _PRECIS decimals, numbers.h) or texts. The text must stay
// where it is while it is evaluated: a text taken from an environment slot is
// copied first, since assignments move the slots. The first error of 128 or
// more is latched for the "ExpExec" module, and the error text gets the
// failing token and the rest of the statement list from the failing
// statement on.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

struct KeptExpression;

// 0 when the result is a number, 1 when it is text, otherwise the code (a
// status below 128, or an error); the value is left on top of the string
// area, or nothing after an error of 128 or more. An empty text is the
// number 0.
Code evaluate(TextSlice expression);
// The same for a kept expression, which must not move or change while it is
// evaluated.
Code evaluate(const KeptExpression& expression);
// For expressions evaluated for their effect: the error when 128 or more,
// else 0. Leaves the string area as it found it.
Code execute(TextSlice expression);
// 1 for an empty text or a nonzero number, 0 for zero, a text or a status
// below 122, else the code. Leaves the string area as it found it.
Code evaluateCondition(TextSlice expression);
Code evaluateCondition(const KeptExpression& expression);
// The number rounded to an integer, in 16 bits; 0 for a text or an error,
// silently. Leaves the string area as it found it.
int16_t evaluateInteger(TextSlice expression);
// The result as text, a number written with _PRECIS decimals (zero is the
// empty text), on top of the string area; or an error value with the code.
TextSlice evaluateText(TextSlice expression);
// The evaluated text when the expression yields text (yieldsText), else the
// expression itself, unevaluated; an error value for a code of 128 or more.
TextSlice textIfTextual(TextSlice expression);

// Runs the file's lines as one statement list (each line break becomes ";").
// The name may hold %NAME% references and is looked for in the data folders
// of slot (0,5). A missing or empty file is 0, or 164 with the name as error
// text when bit 1 of `flags` is set; 146 for a file over 65535 bytes.
Code runExpressionFile(TextSlice name, uint16_t flags);
// Where runExpressionFile finds the file: its path, or an empty text.
TextSlice findExpressionFile(TextSlice name);

// Assigns a value the user typed to a variable: for a numeric or integer
// variable the input is cleaned as numeric input and read as a number unless
// `raw` is set; a text variable takes the input as it is. Types are checked
// as for "=" (128 when they differ). Leaves the string area as it found it.
Code assignFromInput(TextSlice name, TextSlice input, bool raw);

}  // namespace rt
