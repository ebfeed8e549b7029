/*
 * Builds the line grid of the current lines screen and moves values between the screen, the grid's
 * current line and the main file's record. CreateLineGrid sizes one column per screen field, then
 * one per LNASSIGN$ item. StoreLine and LineFromRecord fill the current line, LoadLine puts it
 * back on the screen, and LineToRecord writes a line into the record for the fields its columns
 * record.
 */
#include "maint/document_lines.h"

#include <algorithm>

#include "data/dictionary.h"
#include "data/record_buffers.h"
#include "expr/evaluate.h"
#include "foundation/lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "maint/document_grid.h"
#include "params/parameter_blocks.h"
#include "params/parameter_names.h"
#include "screens/field_lists.h"
#include "screens/field_values.h"
#include "screens/field_window.h"

namespace rt {

namespace {

FieldSite Site() {
  return SiteOf(FieldWindow());
}

TextSlice Parameter(const FieldSite& site, uint16_t number) {
  return ParameterValue(number, 0, BlockText(*site.screen));
}

// The LNASSIGN$ item of an item column.
TextSlice Item(const FieldSite& site, uint16_t item) {
  return TrimText(ListItem(Parameter(site, param::LnAssign), ',', item), 3);
}

// The main file's field an item names, 0 when it names none.
uint16_t ItemField(const FieldSite& site, TextSlice item, uint16_t* width) {
  FieldInfo info;
  // The width is set even when the field belongs to another file, and only the returned field
  // number is then 0; an empty or unresolved item leaves the width as it was.
  if (item.empty() || fieldReference(item, &info) != 0) return 0;
  *width = info.width;
  return info.file == site.screen->main_file ? info.field : 0;
}

uint16_t FieldCount(const FieldSite& site) {
  return static_cast<uint16_t>(site.screen->fields.size());
}

// The fields a new line leaves empty: those the UPDFIELDS$ items of the
// fields before the last name.
FieldList Dependants(const FieldSite& site) {
  FieldList all;
  const uint16_t n = FieldCount(site);
  // The last field's own UPDFIELDS$ is not read: with 4 fields only those of fields 1 to 3 count,
  // and a field named twice appears twice.
  for (uint16_t i = 1; i < n; i++) {
    const ScreenField& f = site.screen->fields[i - 1];
    const FieldList named =
        FieldsNamedIn(*site.screen, PartText(*site.screen, f.update_fields), ',');
    all.insert(all.end(), named.begin(), named.end());
  }
  return all;
}

}  // namespace

Code CreateLineGrid(int16_t* grid) {
  *grid = kNoGrid;
  const FieldSite site = Site();
  if (site.screen == nullptr) return err::ScreenStructError;
  AreaMark mark;
  const uint16_t n = FieldCount(site);
  const TextSlice items = TrimText(Parameter(site, param::LnAssign), 3);
  const uint16_t item_count = items.empty() ? 0 : ListCount(items, ',');
  const int16_t max_lines = ParameterInt(param::MaxLin, 0, BlockText(*site.screen));
  // The MODE$ name's position picks the mode: NAVIGATION, the third name, gives 4; an empty or
  // unknown name gives 2.
  const uint16_t mode_position =
      ListFind(T(kGridModeNames), TrimText(Parameter(site, param::GridMode), 3), ',');
  const int16_t mode =
      mode_position != 0 ? TextToInt(ListItem(T(kGridModes), ',', mode_position)) : 2;
  const int16_t made =
      GridCreate(static_cast<uint16_t>(n + item_count),
                 max_lines > 0 ? static_cast<uint16_t>(max_lines) : kDefaultMaxLines,
                 static_cast<uint8_t>(mode));
  if (made == kNoGrid) return err::OutOfMemory;
  Code code = 0;
  for (uint16_t i = 1; i <= n && code == 0; i++) {
    const ScreenField& f = site.screen->fields[i - 1];
    const bool main = f.file != 0 && f.file == site.screen->main_file;
    code = GridAddColumn(made, f.value_length, main ? f.field : 0);
  }
  for (uint16_t j = 1; j <= item_count && code == 0; j++) {
    AreaMark per_item;
    const TextSlice item = Item(site, j);
    uint16_t width = 0;
    const uint16_t field = ItemField(site, item, &width);
    // An item naming no field takes the width of its value now: an item giving "ABC" makes a
    // 3-wide column, and an evaluation error a 0-wide one.
    if (width == 0) {
      const TextSlice value = evaluateText(item);
      width = value.is_error() ? 0 : value.len;
    }
    code = GridAddColumn(made, width, field);
  }
  // A grid left partly built by a failing column is freed, so *grid stays kNoGrid.
  if (code != 0) {
    GridFree(made);
    return code;
  }
  *grid = made;
  return 0;
}

namespace {

// The grid's current line from the screen's fields (their values shown, or
// with `from_record` the record's through them) and the LNASSIGN$ items.
Code FillCurrentLine(int16_t grid, bool from_record) {
  const FieldSite site = Site();
  const Grid* g = GridAt(grid);
  if (site.screen == nullptr || g == nullptr) return err::ScreenStructError;
  const uint16_t n = FieldCount(site);
  for (uint16_t c = 1; c <= g->columns; c++) {
    AreaMark mark;
    TextSlice value;
    if (c > n) {
      value = evaluateText(Item(site, static_cast<uint16_t>(c - n)));
    } else {
      value = from_record ? FieldValue(valueflag::kLoad, c) : ValueView(site, c, false);
    }
    // Writing through kCurrentLine extends the used count when the line lies beyond it; an error
    // value stops the fill with its status.
    if (const Code code = GridSetCell(grid, kCurrentLine, c, value)) return code;
  }
  return 0;
}

}  // namespace

Code StoreLine(int16_t grid) {
  return FillCurrentLine(grid, false);
}

Code LoadLine(int16_t grid) {
  const FieldSite site = Site();
  const Grid* g = GridAt(grid);
  if (site.screen == nullptr || g == nullptr) return err::ScreenStructError;
  const uint16_t n = FieldCount(site);
  // A line within 1..count is reloaded from its cells; any other current line is new and is filled
  // from defaults, with the dependants worked out only then.
  const bool used_line = g->current >= 1 && g->current <= g->count;
  const FieldList dependants = used_line ? FieldList{} : Dependants(site);
  const uint16_t columns = g->columns;
  for (uint16_t c = 1; c <= columns; c++) {
    AreaMark mark;
    const bool item = c > n;
    TextSlice value;
    if (used_line) {
      value = CopyText(GridCell(grid, kCurrentLine, c));
    } else if (item) {
      value = evaluateText(Item(site, static_cast<uint16_t>(c - n)));
    } else if (std::find(dependants.begin(), dependants.end(), c) != dependants.end()) {
      value = T("");
    } else {
      value = FieldValue(valueflag::kAssign, c);
    }
    if (value.is_error()) return SliceStatus(value);
    Code code = 0;
    if (!item) {
      // A field column goes back into its screen field; an item column's value is kept only when
      // the item names a main-file field, and is otherwise dropped.
      code = StoreFieldValue(valueflag::kTyped, c, value);
    } else if (GridAt(grid)->fields[c - 1] != 0) {
      code = setField(site.screen->main_file, GridAt(grid)->fields[c - 1], value);
    }
    // Codes below err::FirstError do not stop the load, unlike LineToRecord, which stops on any
    // non-zero code.
    if (code >= err::FirstError) return code;
  }
  return 0;
}

Code LineFromRecord(int16_t grid) {
  return FillCurrentLine(grid, true);
}

Code LineToRecord(int16_t grid, uint16_t line) {
  const FieldSite site = Site();
  const Grid* g = GridAt(grid);
  if (site.screen == nullptr || g == nullptr) return err::ScreenStructError;
  for (uint16_t c = 1; c <= g->columns; c++) {
    // Columns with no main-file field are skipped.
    if (g->fields[c - 1] == 0) continue;
    AreaMark mark;
    const Code code = setField(site.screen->main_file, g->fields[c - 1], GridCell(grid, line, c));
    if (code != 0) return code;
  }
  return 0;
}

}  // namespace rt
