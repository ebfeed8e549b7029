// The text toolkit: every operation on TextSlice texts.
//
// One include for callers; the operations live in four units by purpose:
//   text_build.h    producing texts on the string area, views and in-place writes
//   text_search.h   searching (plain or quote-aware) and comparing
//   text_shape.h    trimming, quoting, brackets, filtering and replacing
//   text_convert.h  texts <-> integers and 64-bit decimal arithmetic
#pragma once

#include "foundation/text_build.h"
#include "foundation/text_convert.h"
#include "foundation/text_search.h"
#include "foundation/text_shape.h"
#include "foundation/text_slice.h"
