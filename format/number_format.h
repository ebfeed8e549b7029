// The number-format environment: separators, numeric-input characters,
// yes/no letters and words, and the month names, read from slot (0,0).
//
// Two sets of parameters exist: the user's, parsed by NumberFormatInit from
// slot (0,0) (messages 0019 and 0117 as the language file gives them), for
// what the user sees and types; and the built-in ones (the built-in message
// 0019), for values the runtime formats for itself. Until NumberFormatInit
// succeeds the user's parameters are the built-in ones. A part that the
// translated text lacks (fewer than two separator characters, an item that is
// missing or empty) is taken from the built-in text, so that a faulty
// language file never leaves numeric input without digits.
#pragma once

#include "foundation/codes.h"
#include "foundation/text_slice.h"

namespace rt {

// Views live until the next NumberFormatInit (the built-in ones for the run).
struct NumberFormat {
  char decimal = '.';
  char thousands = ',';
  TextSlice numeric_chars;   // accepted in numeric input: "0123456789.-D"
  TextSlice yes_no_letters;  // position 0 blank, 1 no, 2 yes: " NY"
  TextSlice yes_no_words;    // the same order as a comma list: "  ,NO,YES"
};

// Reads slot (0,0): message 0019, a NUL, message 0117, a NUL. 146 when the
// slot is longer than kNumberFormatText; the parameters are then unchanged.
Code NumberFormatInit();

// The built-in parameters when `builtin` is set, else the user's.
const NumberFormat& numberFormat(bool builtin);

// The month-name environment (message 0117 as slot (0,0) held it: the quoted
// month list and the long date pattern); the built-in message until
// NumberFormatInit finds one.
TextSlice monthNames();

}  // namespace rt
