/*
 * Keeps a fixed table of line grids, each a single blank-filled block of max_lines rows whose
 * columns are fixed-width slices given by offset and width. GridCreate claims a free slot,
 * GridAddColumn lays out the columns and allocates the block when the last one is added, and only
 * then can cells be read, written or lines shifted. The used count grows as cells are written or
 * lines inserted and shrinks on delete or trim; GridFree returns the block and resets the slot for
 * reuse.
 */
#include "maint/document_grid.h"

#include <cstring>

#include "foundation/blocks.h"
#include "foundation/codes.h"
#include "foundation/limits.h"

namespace rt {

namespace {

std::array<Grid, kMaxGrids> g_grids;

char* LineStart(const Grid& g, uint16_t line) {
  return g.lines + static_cast<size_t>(line - 1) * g.line_width;
}

// The line a cell call names: the current one for kCurrentLine; 0 when it is
// outside 1..max lines.
uint16_t LineOf(const Grid& g, int32_t line) {
  if (line == kCurrentLine) line = g.current;
  return line >= 1 && line <= g.max_lines ? static_cast<uint16_t>(line) : 0;
}

void BlankLines(Grid& g, uint16_t first, uint16_t last) {
  if (first > last) return;
  std::memset(LineStart(g, first), ' ', static_cast<size_t>(last - first + 1) * g.line_width);
}

}  // namespace

int16_t GridCreate(uint16_t capacity, uint16_t max_lines, uint8_t mode) {
  for (size_t i = 0; i < g_grids.size(); i++) {
    Grid& g = g_grids[i];
    if (g.used) continue;
    // The slot is reset whole before use, so nothing of a grid freed earlier remains.
    g = Grid{};
    g.used = true;
    g.capacity = capacity;
    g.offsets.resize(capacity);
    g.widths.resize(capacity);
    g.fields.resize(capacity);
    g.max_lines = max_lines;
    g.mode = mode;
    return static_cast<int16_t>(i);
  }
  return kNoGrid;
}

Grid* GridAt(int16_t grid) {
  if (grid < 0 || static_cast<size_t>(grid) >= g_grids.size()) return nullptr;
  Grid& g = g_grids[static_cast<size_t>(grid)];
  return g.used ? &g : nullptr;
}

Code GridAddColumn(int16_t grid, uint16_t width, uint16_t field) {
  Grid* g = GridAt(grid);
  if (g == nullptr) return err::BadInputData;
  // The line width must stay within 16 bits: a 600-wide column after 65000 bytes is refused.
  if (g->columns >= g->capacity || g->line_width + uint32_t{width} > 0xFFFF) {
    return g->error = err::DataOutBound;
  }
  g->offsets[g->columns] = g->line_width;
  g->widths[g->columns] = width;
  g->fields[g->columns] = field;
  g->columns++;
  g->line_width = static_cast<uint16_t>(g->line_width + width);
  if (g->columns < g->capacity) return 0;
  // Allocated only once the column count reaches the capacity: 100 lines of 80 bytes take 8000
  // bytes, all blanks.
  g->lines = BlockAlloc(kTagDocuments, uint32_t{g->max_lines} * g->line_width, ' ');
  if (g->lines != nullptr) return 0;
  return g->error = err::MemoryAllocError;
}

void GridFree(int16_t grid) {
  Grid* g = GridAt(grid);
  if (g == nullptr) return;
  if (g->lines != nullptr) BlockFree(kTagDocuments, g->lines);
  *g = Grid{};
}

void GridFreeAll() {
  for (size_t i = 0; i < g_grids.size(); i++) GridFree(static_cast<int16_t>(i));
}

TextSlice GridCell(int16_t grid, int32_t line, uint16_t column) {
  const Grid* g = GridAt(grid);
  if (g == nullptr || g->lines == nullptr || column < 1 || column > g->columns) return T("");
  const uint16_t n = LineOf(*g, line);
  if (n == 0) return T("");
  return MakeText(LineStart(*g, n) + g->offsets[column - 1], g->widths[column - 1]);
}

Code GridSetCell(int16_t grid, int32_t line, uint16_t column, TextSlice text) {
  Grid* g = GridAt(grid);
  if (g == nullptr || g->lines == nullptr) return err::BadInputData;
  if (text.is_error()) return SliceStatus(text);
  const uint16_t n = LineOf(*g, line);
  if (n == 0 || column < 1 || column > g->columns) return err::DataOutBound;
  char* cell = LineStart(*g, n) + g->offsets[column - 1];
  const uint16_t width = g->widths[column - 1];
  // A 5-wide cell given "ABCDEFG" keeps "ABCDE"; given "AB" it holds "AB" and three blanks.
  const uint16_t len = text.len < width ? text.len : width;
  std::memmove(cell, text.ptr, len);
  std::memset(cell + len, ' ', width - len);
  if (n > g->count) g->count = n;  // the lines between were blank already
  g->flags |= kGridChanged;
  return 0;
}

Code GridShift(int16_t grid, int16_t direction) {
  Grid* g = GridAt(grid);
  if (g == nullptr || g->lines == nullptr || direction == 0) return err::BadInputData;
  const uint16_t at = LineOf(*g, g->current);
  if (at == 0) return err::BadInputData;
  const size_t width = g->line_width;
  if (direction > 0) {
    const uint16_t last =
        g->count < g->max_lines ? g->count : static_cast<uint16_t>(g->max_lines - 1);
    if (last >= at) std::memmove(LineStart(*g, at + 1), LineStart(*g, at), (last - at + 1) * width);
    BlankLines(*g, at, at);
    const uint16_t grown = g->count >= at ? static_cast<uint16_t>(g->count + 1) : at;
    g->count = grown < g->max_lines ? grown : g->max_lines;
  } else {
    if (at > g->count) return err::BadInputData;
    if (at < g->count)
      std::memmove(LineStart(*g, at), LineStart(*g, at + 1), (g->count - at) * width);
    BlankLines(*g, g->count, g->count);
    g->count--;
  }
  g->flags |= kGridChanged;
  return 0;
}

bool GridLineBlank(int16_t grid, uint16_t line) {
  const Grid* g = GridAt(grid);
  if (g == nullptr || g->lines == nullptr || LineOf(*g, line) == 0) return true;
  const char* p = LineStart(*g, line);
  for (uint16_t i = 0; i < g->line_width; i++) {
    if (p[i] != ' ') return false;
  }
  return true;
}

void GridTrim(int16_t grid) {
  Grid* g = GridAt(grid);
  if (g == nullptr) return;
  while (g->count > 1 && GridLineBlank(grid, g->count)) g->count--;
  g->current = g->count;
}

}  // namespace rt
