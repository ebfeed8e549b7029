// Time texts: TIME$ and the milliseconds since midnight behind it.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// TIME$ of a text value (the caller gives 128 for a numeric one; no value is
// the empty text). The empty text is the time of day (clock.h); with format
// bit 128 the value names a file whose last-write time is used (FileTime's
// code, as ErrorText, when it cannot be read); any other text is a time text:
// "[[H:]M:]S[.fff]", the fraction's first 1..3 digits scaled to milliseconds
// (".5" is 500); with more than three ":" items only the fraction counts.
// The milliseconds are written "HHMMSS.mmm", hours, minutes and seconds at
// least two digits each, with ":" between them under bit 1; the result is the
// text's first 4 characters (5 with bit 1), 2 more (3) under bit 2 and 4 more
// under bit 4: 12:34:56.789 gives "1234" with format 0, "12:34" with 1,
// "12:34:56" with 3, "12:34:56.789" with 7, and "123456.7" with 4.
TextSlice TimeText(TextSlice value, uint16_t format);

}  // namespace rt
