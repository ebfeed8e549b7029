// A removed feature keeps its place in the call chain: it stores its own name
// as the error text and answers 148 (FEATUREREMOVED); each caller decides
// whether that stops it.
#pragma once

#include "foundation/error_latch.h"

namespace rt {

inline Code FeatureRemoved(const char* name) {
  return SetErrorText(err::FeatureRemoved, T(name), false);
}

}  // namespace rt
