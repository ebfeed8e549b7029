/*
 * Numbered slots hold function pointers. A set returns the slot number, or 255 when the number is
 * past 24. A get returns null for empty and out-of-range slots, and CallbacksClear empties them
 * all.
 */
#include "foundation/callbacks.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

int Resolve(int x) {
  return x + 1;
}
void Noop() {}

TEST(CallbacksTest, SlotsHoldFunctions) {
  // CallbackSetAs and CallbackGetAs store and call a function with its own signature.
  EXPECT_EQ(CallbackSetAs(&Resolve, kFieldResolverSlot), kFieldResolverSlot);
  EXPECT_EQ(CallbackSet(&Noop, 24), 24);
  EXPECT_EQ(CallbackSet(&Noop, 25), 255);
  EXPECT_EQ(CallbackGetAs<int(int)>(kFieldResolverSlot)(1), 2);
  EXPECT_EQ(CallbackGet(24), &Noop);
  EXPECT_EQ(CallbackGet(1), nullptr);
  EXPECT_EQ(CallbackGet(25), nullptr);
  CallbacksClear();
  EXPECT_EQ(CallbackGet(0), nullptr);
  EXPECT_EQ(CallbackGet(24), nullptr);
}

}  // namespace
}  // namespace rt
