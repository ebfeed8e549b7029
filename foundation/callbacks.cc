// Callback registry: 25 numbered function slots.
#include "foundation/callbacks.h"

#include "foundation/limits.h"

namespace rt {
namespace {

Callback g_slots[kCallbackSlots] = {};

}  // namespace

uint16_t CallbackSet(Callback fn, uint16_t slot) {
  // An out-of-range slot stores nothing and returns 255; otherwise the slot number itself comes
  // back.
  if (slot >= kCallbackSlots) return 255;
  g_slots[slot] = fn;
  return slot;
}

Callback CallbackGet(uint16_t slot) {
  // Out-of-range slots read as no callback.
  return slot < kCallbackSlots ? g_slots[slot] : nullptr;
}

void CallbacksClear() {
  for (Callback& fn : g_slots) fn = nullptr;
}

}  // namespace rt
