#include "expr/functions.h"

#include "foundation/error_latch.h"

namespace rt {

Code callFunction(const ExpCursor& call) {
  return SetErrorText(err::FeatureRemoved, tokenText(call), false);
}

}  // namespace rt
