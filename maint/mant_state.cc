/*
 * Keeps one MantState per screen window index in a fixed table, with one spare entry for
 * out-of-range indexes.
 */
#include "maint/mant_state.h"

#include <array>

#include "foundation/limits.h"
#include "screens/field_window.h"

namespace rt {

namespace {

std::array<MantState, kMaxWindows + 1> g_states;

}  // namespace

MantState& MantStateOf(uint16_t window) {
  return g_states[window < kMaxWindows ? window : kMaxWindows];
}

MantState& CurrentMant() {
  return MantStateOf(FieldWindow());
}

}  // namespace rt
