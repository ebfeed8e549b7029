/*
 * Splits a window definition's comma list into a WindowDefinition. Item 1 is split again at ";"
 * into file and key name, both trimmed. Unsigned numeric items pass through Number, so zero and
 * negative items read as 0.
 */
#include "screens/window_definition.h"

#include "foundation/lists.h"
#include "foundation/text.h"

namespace rt {

namespace {

// Clamps ListItemInt's result: an item of -3 reads as 0 instead of wrapping to 65533 in the
// unsigned field.
uint16_t Number(TextSlice list, uint16_t n) {
  const int16_t value = ListItemInt(list, ',', n);
  return value > 0 ? static_cast<uint16_t>(value) : 0;
}

}  // namespace

WindowDefinition ReadWindowDefinition(TextSlice definition) {
  WindowDefinition d;
  // An error text gives the default definition, with empty views and zero numbers.
  if (definition.is_error()) return d;
  const TextSlice first = TrimText(ListItem(definition, ',', 1), 3);
  d.file = TrimText(ListItem(first, ';', 1), 3);
  d.key_name = TrimText(ListItem(first, ';', 2), 3);
  d.screen = Number(definition, 2);
  d.columns = Number(definition, 3);
  d.rows = Number(definition, 4);
  d.main_file = Number(definition, 5);
  // Items 6 and 7 keep their sign, unlike the fields read through Number.
  d.options = ListItemInt(definition, ',', 6);
  d.mode = ListItemInt(definition, ',', 7);
  d.return_assignment = TrimText(ListItem(definition, ',', 8), 3);
  d.text = TrimText(ListItem(definition, ',', 9), 3);
  d.max_rows = Number(definition, 10);
  return d;
}

}  // namespace rt
