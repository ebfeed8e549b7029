// Stored-field forms: how a few field types are held in the record apart
// from their values.
//
// Under bit 4 of _COMPAT a six-wide "F" date is stored without its century:
// the tens of the year carry it (a digit for the 1900s, that digit raised by
// 17 to a letter for the 2000s), and a "0" in the tens of the month or of the
// day is stored as a blank. An "N" field stored as "D" followed by digits
// holds those digits' value exclusive-or 10. Every other field is stored as
// it stands.
#pragma once

#include "foundation/text_slice.h"

namespace rt {

// The value of a field's stored bytes, one new string-area entry. A field of
// blanks only stays as it is.
TextSlice valueOfStored(char type, TextSlice stored);

// The stored form of `shaped`, the value `text` already shaped to the field's
// width: `shaped` itself, or a new string-area entry. Only a date whose first
// character is a digit takes the short form, so that a blank date stays blank
// and a date already in stored form is not shifted again. An eight-character
// date of the 1900s keeps its digit, one of the 2000s (or a six-character
// date, whose century is not given) takes the letter, and one of another
// century, which the short form cannot hold, is 168 (DATAOUTBOUND).
TextSlice storedOfValue(char type, TextSlice text, TextSlice shaped);

}  // namespace rt
