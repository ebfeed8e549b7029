#include "expr/arrays.h"

#include "foundation/error_latch.h"

namespace rt {

namespace {

Code NoArrays(const ExpCursor& element) {
  return SetErrorText(err::FeatureRemoved, tokenText(element), false);
}

}  // namespace

Code readElement(const ExpCursor& element) {
  return NoArrays(element);
}

Code writeElement(const ExpCursor& element) {
  return NoArrays(element);
}

}  // namespace rt
