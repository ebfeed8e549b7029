// Limits and tunables of the runtime, named once.
#pragma once

#include <cstdint>

namespace rt {

// Texts and positions are 16-bit.
inline constexpr uint32_t kMaxTextLength = 65535;
inline constexpr uint16_t NotFound = 0xFFFF;

// Block table.
inline constexpr int16_t kDefaultBlockCapacity = 64;
inline constexpr uint16_t kDefaultStringAreaKb = 128;
inline constexpr uint16_t kKeepSetting = 65535;  // configure: keep current value

// Block tags: the owner's number, compared when a block is freed.
inline constexpr uint16_t kTagEnvSlots = 1;
inline constexpr uint16_t kTagProcedures = 7;
inline constexpr uint16_t kTagStringArea = 9;
inline constexpr uint16_t kTagAccumulators = 10;
inline constexpr uint16_t kTagReports = 12;
inline constexpr uint16_t kTagTables = 15;
inline constexpr uint16_t kTagDataFiles = 19;
inline constexpr uint16_t kTagUtility = 21;

// Table registry and callbacks.
inline constexpr int kTableCount = 24;
inline constexpr int kOwnedTables = 12;  // tables 12..23 are pointer lists of 0..11
inline constexpr int kCallbackSlots = 25;
inline constexpr uint16_t kTableSysInt = 7;
inline constexpr uint16_t kTableSysValue = 8;

// Environment slots: one arena of 39 groups and 2048 slots.
inline constexpr uint32_t kEnvArenaSize = 65535;
inline constexpr uint16_t kEnvGroups = 39;
inline constexpr uint16_t kEnvSlots = 2048;
inline constexpr uint16_t kEnvFirstQueue = 37;  // groups 37 and 38 are queues
inline constexpr uint32_t kEnvTextBytes = kEnvArenaSize - 2 * (kEnvGroups + kEnvSlots);

// Longest folder name the runtime takes from the system.
inline constexpr uint16_t kMaxPath = 384;

}  // namespace rt
