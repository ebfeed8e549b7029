// Line grids: the lines of a document while they are edited, one
// fixed-width row of columns per line, in a table of grids addressed by
// number (a screen window carries its document's grid number).
//
// Columns are added one by one; adding the last one of the capacity
// allocates the lines block, max lines x line width bytes, blank-filled.
// Lines are numbered from 1; the current line is 0 for none and kPastEnd
// once the document has gone on to its summary. The used count never
// passes max lines.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/text_slice.h"

namespace rt {

inline constexpr int16_t kNoGrid = -1;
inline constexpr uint16_t kPastEnd = 65535;
inline constexpr int32_t kCurrentLine = -1;  // a cell of the current line

// Grid flags: the lines changed since they were read or saved.
inline constexpr uint16_t kGridChanged = 3;

struct Grid {
  bool used = false;
  uint16_t capacity = 0;  // columns the grid takes
  uint16_t columns = 0;   // columns added so far
  std::vector<uint16_t> offsets, widths, fields;
  uint16_t line_width = 0;
  char* lines = nullptr;  // null until the last column is added
  uint16_t max_lines = 0;
  uint16_t current = 0;
  uint16_t count = 0;  // lines used
  Code error = 0;      // 168 too many columns, 154 no lines block
  uint16_t flags = 0;
  uint8_t mode = 0;  // from MODE$; kept, not acted on
};

// A free grid for `capacity` columns and `max_lines` lines: its number, or
// kNoGrid when the table is full.
int16_t GridCreate(uint16_t capacity, uint16_t max_lines, uint8_t mode);
// The grid, or null for kNoGrid or a number not in use.
Grid* GridAt(int16_t grid);
// Adds a column `width` wide; `field` is the main file's field it is written
// into, 0 for none. 168 past the capacity, 154 when the lines block cannot
// be allocated (either is also kept as the grid's error).
Code GridAddColumn(int16_t grid, uint16_t width, uint16_t field);
// Frees the grid and its lines; nothing for kNoGrid.
void GridFree(int16_t grid);
// Frees every grid (end of run, tests).
void GridFreeAll();

// A view of the cell (line 1.., or kCurrentLine), valid until the grid is
// freed; empty for a line outside 1..max lines, a column not added, or a
// grid without lines.
TextSlice GridCell(int16_t grid, int32_t line, uint16_t column);
// Writes the text into the cell, cut or blank-padded to the column's width;
// a line beyond the used ones extends them with blank lines and marks the
// grid changed. 168 for a line outside 1..max lines or a column not added,
// 163 for a grid without lines.
Code GridSetCell(int16_t grid, int32_t line, uint16_t column, TextSlice text);
// Direction 1 inserts a blank line at the current line (it and those below
// move down; in a full grid the last line is lost). Direction -1 deletes
// the current line (those below move up, the last used line becomes blank).
// 163 without a lines block, for direction 0, with no current line, or when
// deleting a line beyond the used ones.
Code GridShift(int16_t grid, int16_t direction);
// Drops the blank lines at the end, keeping line 1; the current line
// becomes the last line.
void GridTrim(int16_t grid);
// True when every cell of the line is blank.
bool GridLineBlank(int16_t grid, uint16_t line);

}  // namespace rt
