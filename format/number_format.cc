#include "format/number_format.h"

namespace rt {

// Nothing formats values yet, so there is nothing to set up from slot (0,0).
Code NumberFormatInit() { return err::Ok; }

}  // namespace rt
