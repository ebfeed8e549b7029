// Dates shown to the user: the display types 0..4 of FN$DATE.
//
// Numeric forms follow the language of slot (0,4): day first for ES, FR and
// IT, month first otherwise. Month names and the long pattern come from the
// month-name environment (monthNames, number_format.h). Texts come back as
// one new string-area entry; error values pass through.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// The date text (empty for today, DateOrToday) shown as type 0 (the text as
// given), 1 (DD-MM-YY or MM-DD-YY), 2 (the same with four-digit years), 3
// ("Mar 2024") or 4 (the long pattern, "March 05,2024" in English). An
// invalid date gives 8 spaces for type 1, 10 for type 2, an empty text for
// the others; a type above 4 gives the empty text.
TextSlice DateDisplay(TextSlice text, uint16_t type);

// FN$DATE of a text value (a number is first written as text by the caller;
// no value is the empty text): with format bit 128 the value names a file
// whose last-write date is shown (FileTime's code, as ErrorText, when it
// cannot be read); a text holding "-", "." or "/" is read as a typed date
// (readDate) first. Then DateDisplay with the format's low 7 bits.
TextSlice ShowDate(TextSlice value, uint16_t format);

}  // namespace rt
