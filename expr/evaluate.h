// Entry points of the expression evaluator.
//
// Each takes an expression text and leaves its result on top of the string
// area unless said otherwise.
#pragma once

#include "foundation/text_slice.h"

namespace rt {

// 0 when the result is a number, 1 when it is text, otherwise the error code.
Code evaluate(TextSlice expression);
// For expressions evaluated for their effect: the error when 128 or more, else 0.
Code execute(TextSlice expression);

}  // namespace rt
