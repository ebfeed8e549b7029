#include "expr/variables.h"

namespace rt {

// Named variables come with the variable layer; until then expressions
// cannot name a file by its own name, and registering has nothing to do.
Code defineFileVariables() { return err::Ok; }

}  // namespace rt
