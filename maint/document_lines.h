// The lines screen and the line grid: the grid made from the screen's
// fields and LNASSIGN$, and lines moved between the grid and the screen.
//
// Column i is screen field i for i up to the field count n, and LNASSIGN$
// item i - n beyond. All calls work on the current screen window and its
// screen, the lines screen of a document.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// MODE$ names and the grid modes they give; DOCUMENT by default.
inline constexpr char kGridModeNames[] = "ALONE,DOCUMENT,NAVIGATION";
inline constexpr char kGridModes[] = "1,2,4";
inline constexpr uint16_t kDefaultMaxLines = 100;

// Makes the grid of the current screen: a column per field, as wide as its
// value, then one per LNASSIGN$ item, as wide as the data field it names or
// as its value now. A column whose field (or item's field) is the main
// file's records that field's number. MAXLIN% lines (100 when not above 0).
// The grid's number in `grid`; 145 when the grid table is full, or the
// grid's error (the grid is then freed).
Code CreateLineGrid(int16_t* grid);

// Stores the screen into the grid's current line, column by column,
// stopping at the first error: a field's current value, an item's value
// evaluated as text.
Code StoreLine(int16_t grid);
// Loads the current line into the screen: a used line's cells; for a new
// line, empty for the dependants (fields named by an UPDFIELDS$ item), the
// item's value for an item column, the ASSIGN$ value for the other fields.
// Field columns are stored with value flags 118; an item column naming a
// field of the main file writes into that field of the record.
Code LoadLine(int16_t grid);
// Fills the grid's current line from the record in buffer 1: a field column
// takes the field's value read with value flags 6, an item column its
// item's value.
Code LineFromRecord(int16_t grid);
// Puts the grid's line into the main file's record: each column that
// records a field number is written into that field.
Code LineToRecord(int16_t grid, uint16_t line);

}  // namespace rt
