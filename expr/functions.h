// Calls of built-in functions, NAME(arguments) with NAME in the function list.
//
// A call checks its argument count (147 outside the function's range, or
// past 16 arguments), evaluates the arguments its function wants evaluated
// from left to right, runs the function and leaves its result on top of the
// string area: a text for names holding "$", else a number. Codes of 128 and
// above are errors and leave nothing; below 128 the call succeeded. A number
// where a text is due, or a text where a number is due, is 128; an integer
// argument is the number rounded; stream numbers outside 0..39 or of a slot
// the function may not use, and buffer numbers outside 1..3, are 168.
#pragma once

#include "expr/scanner.h"
#include "foundation/text_slice.h"

namespace rt {

// The procedure runner of callback slot 1, as EXEC$ calls it: runs the
// procedure with the argument text and answers the text it returns, or an
// error value with the code.
using ProcedureRunner = TextSlice (*)(TextSlice procedure, TextSlice arguments);

Code callFunction(const ExpCursor& call);

}  // namespace rt
