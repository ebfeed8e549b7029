#include "expr/system_variables.h"

#include "foundation/env_slots.h"
#include "foundation/lists.h"
#include "foundation/tables.h"
#include "foundation/text.h"

namespace rt {

// Until the variable layer exists the integer values go straight to their
// records; the names are listed in group 12 as the variable layer keeps them.
Code defineSystemVariables() {
  AreaMark mark;
  TextSlice list = T(kSystemVariables);
  TextSlice names = T("");
  uint16_t count = ListCount(list, ',');
  for (uint16_t i = 0; i < count; i++) {
    TextSlice entry = ListItem(list, ',', static_cast<uint16_t>(i + 1));
    TextSlice name = ListItem(entry, '=', 1);
    int16_t value = TextToInt(ListItem(entry, '=', 2));
    if (TableSet(kTableSysInt, i, &value, sizeof value) == nullptr) return err::StructMemError;
    names = JoinText(names, T(","), name);
    if (names.is_error()) return SliceStatus(names);
  }
  return EnvSet(12, 0, names);
}

}  // namespace rt
