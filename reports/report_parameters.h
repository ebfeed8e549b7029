// The report action's parameters: read from the current screen's block
// (reportcall::kFromScreen) or from the block on top of the parameter stack.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// Parameter `number` as it is written (a raw parameter). One new
// string-area entry; empty when absent.
TextSlice rawReportParameter(uint16_t number, uint16_t flags);
// The same, replaced by its value when it is an expression that yields
// text; an error value when that evaluation fails.
TextSlice reportParameter(uint16_t number, uint16_t flags);
// ACBOUND$ with its brackets expanded: the limits dialog's field text, empty
// for no dialog, or the expansion's error value.
TextSlice limitsDialogFields(uint16_t flags);

}  // namespace rt
