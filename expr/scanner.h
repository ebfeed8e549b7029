// Expression scanner: walks an expression text one operand at a time.
//
// An expression stays text and is re-scanned at every evaluation, unless it
// is a kept expression (kept_expression.h). The unit of work is one operand
// together with the operator or separator after it; the evaluator drives the
// cursor with precedence climbing. The cursor is a small value copied in and
// out of every step: scanning never touches the string area, never
// evaluates, and reads only inside [0, length) of the cursor's text.
#pragma once

#include <cstdint>

#include "expr/operators.h"
#include "foundation/text_slice.h"

namespace rt {

struct KeptExpression;

// Operand kinds. Bit Text means the operand yields text.
namespace kinds {
inline constexpr uint16_t Number = 0;          // number literal, named constant, empty
inline constexpr uint16_t Text = 1;            // text literal; the text bit of every kind
inline constexpr uint16_t Integer = 2;         // integer variable
inline constexpr uint16_t TextVariable = 3;    // name holding "$"
inline constexpr uint16_t NumberVariable = 6;  // name holding "#"
inline constexpr uint16_t Field = 8;           // FIELD{FILE} of a numeric field, or {FILE}
inline constexpr uint16_t TextField = 9;       // FIELD{FILE} of a text field (type in "ABCDF")
inline constexpr uint16_t Indexed = 0x10;      // added: NAME( that is no built-in function
inline constexpr uint16_t Call = 0x20;         // added: NAME( that is a built-in function
inline constexpr uint16_t Group = 0x40;        // "(" with nothing before it
}  // namespace kinds

struct ExpCursor {
  const char* text = "";  // the (pre-processed) expression; not owned
  uint16_t length = 0;
  uint16_t op = ops::None;    // operator after the last operand; 0 after a separator or the end
  uint16_t kind = 0;          // kinds:: of the last operand
  uint16_t token_start = 0;   // offset of the last operand's text
  uint16_t token_length = 0;  // its name or literal, without a "(" group
  uint16_t position = 0;      // where the next scan starts
  uint16_t group_length = 0;  // length inside the parentheses after the name, 0 if none
  uint16_t precedence = 0;    // of op
  uint16_t function = 0;      // built-in function number of a call, else 0
  Code error = 0;             // 0, or a code of 128 or more
  // A field operand as its scan resolved it: the file, the field (0 for
  // {FILE}) and its type.
  uint8_t field_file = 0;
  char field_type = 0;
  uint16_t field = 0;
  // The kept expression whose pre-processed text this is, or null: scans
  // are taken from it and new ones stored in it.
  const KeptExpression* kept = nullptr;
};

// A cursor at position 0 over `text` after validating and pre-processing it.
// Validation of the text as given: unbalanced parentheses outside quotes are
// 129 with the whole text as error text; a run of spaces outside quotes that
// touches an operand character and no delimiter is 147 with the rest of the
// text after the run as error text. Then spaces outside quotes are removed
// and the input macros _ACCEPT#(x) and _ACCEPT$(x) expanded (147 for one
// without a first argument, without its ")" or with more than six
// arguments; 146 when the text would pass 65535 bytes). A text that needs
// rewriting is pushed as one string-area entry that the cursor points into,
// so the caller marks before and releases after; a text that needs none is
// used in place and must outlive the cursor. A null text gives an empty
// cursor carrying its code.
ExpCursor init(TextSlice text);

// Scans the operand at the cursor's position and the operator or separator
// after it, which is consumed. A separator (";", ",", ":", ")" or an unknown
// operator text such as "=<") leaves op 0. A name followed by "(" takes the
// group up to its matching ")" (or to the end of the text), and anything
// between that ")" and the next delimiter is 147. A field reference is
// resolved through the dictionary: 147 or 161 when it is malformed or names
// no file; a resolved one is left in field_file, field and field_type. An
// error leaves kind 0. An empty operand (an operator or
// separator right at the position, or the end of the text) has token length
// 0 and kind 0: the evaluator's unary-minus marker. Nothing is pushed, so the
// string area is left as it was found.
ExpCursor scan(ExpCursor c);
// Scans until the error is not 0 or an operand is followed by no operator,
// so that the cursor stands after the next separator.
ExpCursor skipArgument(ExpCursor c);
// A cursor over the text inside the parentheses of the current operand, at
// their start; kind, function and error are kept.
ExpCursor groupCursor(ExpCursor c);

// Views into the cursor's text: the last operand's name or literal, and the
// text inside its parentheses.
TextSlice tokenText(const ExpCursor& c);
TextSlice groupText(const ExpCursor& c);

// View of the name or literal of the operand that starts at `offset` of a
// text as it stands (not validated or pre-processed); empty past the end.
TextSlice tokenAt(TextSlice text, uint16_t offset);

// Predicts without evaluating whether an expression yields text: 1 for text,
// 0 for a number, or the error code of 128 or more that init or a scan met.
// The operand that decides is the first one followed by an operator (or the
// last one); when it yields text but the operator is neither "+" nor "=",
// the expression is a comparison and yields a number. A group decides by
// what is inside it. Leaves the string area as it found it.
uint16_t yieldsText(TextSlice text);

}  // namespace rt
