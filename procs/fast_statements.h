// Statements of two plain shapes that a run takes without the evaluator,
// with the evaluator's own arithmetic and so its results: a condition that
// compares a variable with a number literal ("I#<1000", "N>=3"), and a
// numeric variable stepped by a literal ("I#=I#+1"). The shape is found
// when compiling; a text of any other shape, or a variable that does not
// exist yet, goes to the evaluator.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

namespace fastshape {
inline constexpr uint8_t kNone = 0;
inline constexpr uint8_t kCompare = 1;  // NAME op LITERAL
inline constexpr uint8_t kStep = 2;     // NAME#=NAME#+LITERAL or -LITERAL
}  // namespace fastshape

struct FastForm {
  uint8_t shape = fastshape::kNone;
  uint8_t op = 0;  // the operator's number
  uint8_t name_length = 0;
  uint8_t op_length = 0;
};

// The shape of a statement's text as written.
FastForm fastFormOf(TextSlice text);

inline constexpr Code kNotFast = 0xFFFF;  // the evaluator must take the statement

// A kCompare condition: 1 true, 0 false, or kNotFast.
Code fastCondition(TextSlice text, FastForm f);
// A kStep statement: 0 with the value assigned, or kNotFast.
Code fastStep(TextSlice text, FastForm f, int64_t* value);

}  // namespace rt
