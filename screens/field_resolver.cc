#include "screens/field_resolver.h"

namespace rt {

// No screen is open until the screen layer exists, so no name is a field.
TextSlice ScreenFieldHook(TextSlice, uint16_t) {
  return ErrorText(err::BadInputData);
}

}  // namespace rt
