/*
 * Expands %NAME% references in a text by looking each name up in two comma lists. A name in the
 * runtime list reads the group-0 slot at its position, except APNAME, which gives the application
 * prefix. A name in the database list picks the item at its position from the database slot, then
 * normalises it. Any other name becomes an empty text. The expansion works under a string-area
 * mark, so only its result survives.
 */
#include "shell/paths/runtime_names.h"

#include "foundation/env_slots.h"
#include "foundation/lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"

namespace rt {

namespace {

constexpr const char kRuntimeNames[] =
    "COMMANDLINE,APNAME,APDESCRIP,LANGMODULE,DOCPATH,DATAPATH,HELPPATH";
constexpr const char kDatabaseNames[] =
    "DATABASE_HOST,DATABASE_DBNAME,DATABASE_USER,DATABASE_PASSW";
constexpr uint16_t kApName = 2;

TextSlice RuntimeNameValue(TextSlice name) {
  uint16_t k = ListFind(T(kRuntimeNames), name, ',');
  if (k == kApName) return ApplicationPrefix();
  // The list position is also the slot number: DOCPATH is fifth, so it reads slot (0,5).
  if (k != 0) return EnvGet(0, k);
  k = ListFind(T(kDatabaseNames), name, ',');
  // DATABASE_USER is third, so it gives the third comma item of the database slot.
  if (k != 0) return NormalizeWord(ListItem(EnvGet(0, slot::kDatabase), ',', k));
  return T("");
}

}  // namespace

TextSlice ApplicationPrefix() {
  return SubText(ListItem(EnvGet(0, slot::kAppName), ':', 1), 0, 2);
}

// Each pass replaces one name everywhere; a pass that changes nothing (a name
// only inside quotes, a value that names itself) ends the expansion.
TextSlice ExpandRuntimeNames(TextSlice text) {
  if (text.is_error()) return text;
  AreaMark mark;
  for (;;) {
    TextSlice name = EnclosedPart(text, '%', true);
    if (name.empty()) break;
    TextSlice value = CopyText(RuntimeNameValue(name));
    TextSlice next = ReplaceText(text, Enclose(name, '%'), value, false);
    if (next.is_error()) return mark.Result(next);
    if (CompareText(next, text) == 0) break;
    text = next;
  }
  return mark.Result(text);
}

}  // namespace rt
