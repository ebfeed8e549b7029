// Separated lists, named parameters and small arrays: one include for callers.
//
// The operations live in units by purpose:
//   separated_lists.h  items of separated lists, keyword codes, ranges
//   params.h           named parameters NAME:value and NAME=value
//   small_arrays.h     arrays of words, views and records held in texts
//   bounded_buffer.h   a fixed-capacity buffer that keeps its first failure
#pragma once

#include "foundation/bounded_buffer.h"
#include "foundation/params.h"
#include "foundation/separated_lists.h"
#include "foundation/small_arrays.h"
