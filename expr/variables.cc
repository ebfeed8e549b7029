#include "expr/variables.h"

#include "data/dictionary.h"
#include "foundation/removed_feature.h"

namespace rt {

// Variables by name do not exist yet; with no files loaded there is nothing
// to register, and a loaded file cannot be registered.
Code defineFileVariables() {
  if (fileCount() == 0) return err::Ok;
  return FeatureRemoved("defineFileVariables");
}

}  // namespace rt
