// Number masks: a number text written into a mask of digit positions.
//
// Mask characters: "#" a digit position shown blank when the number has no
// digit for it, "0" one shown as "0", "." the decimal point (the first one;
// written with the decimal separator), "," a thousands separator (written with
// the thousands separator, or blank while no digit stands to its left); every
// other character is copied. The number's digits after its "." go to the
// digit positions after the mask's point, rounded half away from zero or
// padded with zeros; its integer digits, without leading zeros, fill the
// positions before the point from the right; a "-" goes into the blank
// position just left of the first digit shown. The number text is read as the
// evaluator reads numbers: an optional "-", digits (commas among the integer
// digits are skipped), an optional "." and fraction digits, and an optional
// "D" whose digits k stand for k zeros appended ("5D3" is 5000); spaces and
// tabs around it are ignored. A zero result has no sign.
//
// Results are one new entry on the string area, exactly as long as the mask;
// 146 or 145 when it cannot be built.
#pragma once

#include "foundation/text_slice.h"

namespace rt {

// For display: integer digits or a sign that find no room are dropped, and
// reading stops at the first character that does not belong to a number.
// `builtin` chooses the built-in separators, else the user's.
TextSlice formatNumber(TextSlice mask, TextSlice number, bool builtin);

// For storing: as formatNumber, but 168 (DATAOUTBOUND) instead of a result
// that lost integer digits or the sign, or when the text is not wholly a
// number.
TextSlice formatNumberToFit(TextSlice mask, TextSlice number, bool builtin);

}  // namespace rt
