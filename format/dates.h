// Dates as stored (eight-digit texts YYYYMMDD) and as integers (year x 10000
// + month x 100 + day), and the date arithmetic behind the date letters
// "DMYV" of FN#VALN.
//
// The parts of a date text are taken by position from its ends: the day is
// the last two characters, the month the two before them, the year the first
// four; each is read with TextToInt, and an error value has no parts (0).
// Texts come back as one new string-area entry; error values pass through.
// An invalid date is never an error here.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// Parts of a date, and units of DateShift: D, M, Y and V of FN#VALN.
namespace dateunit {
inline constexpr uint16_t Day = 1;
inline constexpr uint16_t Month = 2;
inline constexpr uint16_t Year = 4;
inline constexpr uint16_t Whole = 15;
}  // namespace dateunit

// A DateShift amount of this or more is a date (a difference is asked for).
inline constexpr int32_t kFirstDateNumber = 10001;

// The day, month or year of the text; Whole gives the date number. Other
// flag sets give the last part read, year before month before day (so any
// set with Day gives the day); none gives 0.
int32_t DatePart(TextSlice text, uint16_t parts);

// The eight-digit text of a valid date number, else the empty text.
TextSlice DateFromNumber(int32_t date);

// The text when it is not empty; else today's date text, unless bit 64 of
// _AUXSTAT is set, when the empty text stays. A copy either way.
TextSlice DateOrToday(TextSlice text);

// With `amount` kFirstDateNumber or more, the difference between the date of
// `text` and the date number `amount`: in whole years, in months (years x 12
// plus months), or in exact days (Gregorian calendar); 0 for Whole. Otherwise
// `text`'s date shifted by `amount` (negative goes back) days, months or
// years, or not at all for Whole, as a date number: a month shift cuts the
// day to the length of the month reached, a year shift from February 29 of a
// leap year gives March 1; a day or month out of range in the text is carried
// into the next or previous month. A result before year 0 or after 9999 is 0.
int32_t DateShift(TextSlice text, int32_t amount, uint16_t unit);

}  // namespace rt
