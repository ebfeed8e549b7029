// Memory set-up and teardown over the block table, the string area, the
// environment slots and the table registry.
#include "foundation/memory.h"

#include <array>

#include "foundation/blocks.h"
#include "foundation/callbacks.h"
#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/limits.h"
#include "foundation/string_area.h"
#include "foundation/tables.h"

namespace rt {
namespace {

struct MemorySettings {
  uint16_t string_area_kb = kDefaultStringAreaKb;
  uint16_t block_capacity = static_cast<uint16_t>(kDefaultBlockCapacity);
};

MemorySettings g_settings;
std::array<TeardownHook, 8> g_teardowns = {};
size_t g_teardown_count = 0;

// The stores whose blocks a forced leak check has just freed must not keep
// their addresses.
void ForgetStores() {
  TablesForget();
  EnvForget();
  StringAreaForget();
}

}  // namespace

void MemoryConfigure(uint16_t string_area_kb, uint16_t block_capacity) {
  if (string_area_kb != kKeepSetting) g_settings.string_area_kb = string_area_kb;
  if (block_capacity != kKeepSetting) g_settings.block_capacity = block_capacity;
}

Code MemoryInit() {
  if (BlockTableExists()) return err::UndefWarning;
  if (Code c = BlockTableCreate(g_settings.block_capacity)) return c;
  Code c = StringAreaCreate(g_settings.string_area_kb);
  if (c == 0) c = EnvInit();
  if (c == 0) c = TablesInit();
  if (c != 0) {
    // Leave nothing half made, so a later MemoryInit can succeed.
    LeakCheck(true);
    return c;
  }
  LatchError(2, mod::None, err::Ok, 0);
  return err::Ok;
}

uint16_t MemoryShutdown() {
  if (!BlockTableExists()) return 0;
  while (g_teardown_count > 0) g_teardowns[--g_teardown_count]();
  TablesFree();
  CallbacksClear();
  uint16_t tag = LeakCheck(false);
  if (tag == kTagEnvSlots) {
    EnvFree();
    StringAreaFree();
    tag = LeakCheck(true);
  }
  return tag;
}

uint16_t LeakCheck(bool force) {
  uint16_t tag = BlockTableCheck(force);
  if (!BlockTableExists()) ForgetStores();
  return tag;
}

bool MemoryReady() {
  return BlockTableExists();
}

Code AddTeardown(TeardownHook hook) {
  for (size_t i = 0; i < g_teardown_count; i++) {
    if (g_teardowns[i] == hook) return err::Ok;
  }
  if (g_teardown_count == g_teardowns.size()) return err::OutOfMemory;
  g_teardowns[g_teardown_count++] = hook;
  return err::Ok;
}

}  // namespace rt
