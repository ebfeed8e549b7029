// Callback registry: 25 numbered function slots for the few calls that cross
// subsystem lines upward. Slot 0 is the field resolver, slot 1 the procedure
// runner; the others stay empty unless an application fills them.
#pragma once

#include <cstdint>

namespace rt {

using Callback = void (*)();
inline constexpr uint16_t kFieldResolverSlot = 0;
inline constexpr uint16_t kProcedureRunnerSlot = 1;
inline constexpr uint16_t kRelationRunSlot = 3;  // an application's own relation run

// Gives the slot, or 255 for a slot beyond 24.
uint16_t CallbackSet(Callback fn, uint16_t slot);
Callback CallbackGet(uint16_t slot);
void CallbacksClear();

// Typed access: callers store and fetch their own function type.
template <typename Fn>
uint16_t CallbackSetAs(Fn* fn, uint16_t slot) {
  return CallbackSet(reinterpret_cast<Callback>(fn), slot);
}
template <typename Fn>
Fn* CallbackGetAs(uint16_t slot) {
  return reinterpret_cast<Fn*>(CallbackGet(slot));
}

}  // namespace rt
