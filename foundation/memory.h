// Memory set-up and teardown: block table, string area, environment slots and
// table registry, created once at start-up and freed with a leak check.
#pragma once

#include <cstdint>

#include "foundation/codes.h"

namespace rt {

// Sizes used by MemoryInit; 65535 keeps the current value.
void MemoryConfigure(uint16_t string_area_kb, uint16_t block_capacity);
// 124 when memory already exists; 145, 65535, 159 or 176 on failure.
Code MemoryInit();
// Runs the teardown hooks, frees tables and the registry, then runs the leak
// check. Gives the tag of the last leaked block, or 0.
uint16_t MemoryShutdown();
// Counts blocks still held; with none, or forced, frees everything. Gives the
// tag of the highest-indexed block still held (0 when none).
uint16_t LeakCheck(bool force);
bool MemoryReady();

// A teardown hook frees the blocks its layer owns (the accumulators'
// buffers, sorted lists) before the leak check. Hooks run at the next
// MemoryShutdown, latest first, and are then forgotten; adding one that is
// already there keeps one. 145 when the hooks are full.
using TeardownHook = void (*)();
Code AddTeardown(TeardownHook hook);

}  // namespace rt
