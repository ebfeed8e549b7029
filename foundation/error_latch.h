// The error latch (first serious error and its module) and the error text of
// slot (9,9).
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// Mode 0 nothing (gives 0); mode 1 records when empty and code >= 128;
// mode 2 records whatever the latch holds. Modes 1 and 2 give `value`.
uint16_t LatchError(int mode, uint16_t module, Code code, uint16_t value);
// module x 65536 + code.
uint32_t LatchedError();
// ErrorText(code) when LatchError(mode, module, code, code) is non-zero, else t.
TextSlice LatchOrText(int mode, uint16_t module, Code code, TextSlice t);
// Sets (or, with `append`, adds a line to) the error text; gives `code`.
Code SetErrorText(Code code, TextSlice t, bool append);
// Empties the latch and the error text.
void ClearErrors();

}  // namespace rt
