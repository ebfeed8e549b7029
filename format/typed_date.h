// Dates typed by the user, in the language's order, turned into YYYYMMDD.
#pragma once

#include "foundation/text_slice.h"

namespace rt {

// The trimmed text is split at the first of "-", "." or "/" it holds into
// three parts of 1 to 4 digits: day, month and year when the language of
// slot (0,4) is one of "ES,FR,IT", else month, day and year. Six characters
// without a separator are DDMMYY in every language. A year of one or two
// digits y is y + _BYEAR when below _BKYEAR, else y + _BYEAR - 100. A valid
// date (calendar.h) gives its eight digits, anything else the empty text;
// either is one new string-area entry.
TextSlice readDate(TextSlice text);

}  // namespace rt
