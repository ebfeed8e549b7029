/*
 * Creates the runtime's system variables at start-up. After installing releaseArrays as a
 * teardown, it walks kSystemVariables and then kSystemTexts in order and assigns each entry by
 * name, so each new name takes the next index.
 */
#include "expr/system_variables.h"

#include "expr/arrays.h"
#include "expr/numbers.h"
#include "expr/variables.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/text.h"

namespace rt {

namespace {

// Assigns one entry NAME or NAME=DEFAULT, the default converted to the
// name's kind.
Code DefineEntry(TextSlice entry) {
  AreaMark mark;
  const TextSlice name = ListItem(entry, '=', 1);
  const TextSlice value = ListItem(entry, '=', 2);
  // The default is pushed so that assign stores the value on top.
  const Code code = classify(name) == var::Text ? Push(value) : pushNumber(TextToInt(value));
  return code != 0 ? code : assign(name);
}

}  // namespace

Code defineSystemVariables() {
  if (Code code = AddTeardown(&releaseArrays)) return code;
  for (const char* list : {kSystemVariables, kSystemTexts}) {
    const TextSlice entries = T(list);
    const uint16_t count = ListCount(entries, ',');
    for (uint16_t i = 1; i <= count; i++) {
      if (Code code = DefineEntry(ListItem(entries, ',', i))) return code;
    }
  }
  return 0;
}

}  // namespace rt
