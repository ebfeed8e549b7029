// Calls of built-in functions, NAME(arguments) with NAME in the function list.
#pragma once

#include "expr/scanner.h"

namespace rt {

// Runs the call the cursor stands on and leaves its result on top of the
// string area; codes of 128 and above are errors. Until the function library
// exists every call answers 148 (FEATUREREMOVED) with the function's name as
// error text, pushing nothing.
Code callFunction(const ExpCursor& call);

}  // namespace rt
