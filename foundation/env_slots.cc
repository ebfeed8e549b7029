// Environment slots: one arena of group counts, slot lengths and slot texts.
//
// Layout (all of one tag-1 block of 65535 bytes):
//   39 x 16-bit group counts | 2048 x 16-bit slot lengths | 61361 text bytes
// Slots are numbered flat, group after group; texts lie back to back in that
// order, so a write moves every text after it. Beside the block, each group's
// first flat number and each slot's text offset are kept up to date with
// every change, so that a read finds its slot without summing.
#include "foundation/env_slots.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "foundation/blocks.h"
#include "foundation/error_latch.h"
#include "foundation/string_area.h"

namespace rt {
namespace {

constexpr uint32_t kLayoutBytes = 2 * (uint32_t{kEnvGroups} + kEnvSlots);
constexpr uint16_t kLastStack = kEnvFirstQueue - 1;
constexpr uint16_t kFirstShared = 30;  // EnvCount(39) totals groups 30..38

struct Arena {
  char* block = nullptr;
  uint16_t* counts = nullptr;   // kEnvGroups
  uint16_t* lengths = nullptr;  // kEnvSlots
  char* texts = nullptr;        // kEnvTextBytes
  uint32_t slots_used = 0;
  uint32_t bytes_used = 0;
  std::array<uint16_t, kEnvGroups + 1> firsts{};  // flat number of each group's slot 0
  std::array<uint16_t, kEnvSlots + 1> offsets{};  // [slots_used] is bytes_used
};

Arena g_env;

bool ValidGroup(uint16_t g) {
  return g_env.block != nullptr && g < kEnvGroups;
}

uint32_t FirstFlat(uint16_t g) {
  return g_env.firsts[g];
}

uint32_t TextOffset(uint32_t flat) {
  return g_env.offsets[flat];
}

// Groups after `g` begin `delta` slots later.
void ShiftFirsts(uint16_t g, int32_t delta) {
  for (uint16_t k = static_cast<uint16_t>(g + 1); k <= kEnvGroups; ++k) {
    g_env.firsts[k] = static_cast<uint16_t>(g_env.firsts[k] + delta);
  }
}

Code BadAddress() {
  LatchError(1, mod::DynStrings, err::StrOutBound, 0);
  return err::StrOutBound;
}

// Sets the length of slot `flat` from `old` to `n`, moving the texts after it.
void Resize(uint32_t flat, uint32_t offset, uint16_t old, uint16_t n) {
  char* at = g_env.texts + offset;
  std::memmove(at + n, at + old, g_env.bytes_used - offset - old);
  g_env.lengths[flat] = n;
  g_env.bytes_used = g_env.bytes_used + n - old;
  const int32_t delta = int32_t{n} - old;
  for (uint32_t k = flat + 1; k <= g_env.slots_used; ++k) {
    g_env.offsets[k] = static_cast<uint16_t>(g_env.offsets[k] + delta);
  }
}

Code Assign(uint16_t g, uint16_t i, TextSlice t) {
  if (g >= kEnvGroups || g_env.block == nullptr) return BadAddress();
  const uint32_t first = FirstFlat(g);
  const uint32_t flat = first + i;
  if (flat >= kEnvSlots) return BadAddress();
  const uint16_t c = g_env.counts[g];
  const int32_t add = int32_t{i} - c + 1;
  const uint16_t old = add <= 0 ? g_env.lengths[flat] : 0;
  const uint32_t grow = add > 0 ? static_cast<uint32_t>(add) : 0;
  if (g_env.slots_used + grow >= kEnvSlots) return err::StrOutBound;
  if (g_env.bytes_used + t.len - old >= kEnvTextBytes) return err::StrOutBound;
  if (i >= c) {
    // New empty slots at the end of the group: lengths of higher groups move up.
    const uint32_t end_flat = first + c;
    const uint32_t after = g_env.slots_used - end_flat;
    uint16_t* end = g_env.lengths + end_flat;
    std::memmove(end + grow, end, after * sizeof(uint16_t));
    std::memset(end, 0, grow * sizeof(uint16_t));
    uint16_t* offsets = g_env.offsets.data() + end_flat;
    std::memmove(offsets + grow, offsets, (after + 1) * sizeof(uint16_t));
    std::fill(offsets, offsets + grow, offsets[grow]);
    g_env.slots_used += grow;
    g_env.counts[g] = static_cast<uint16_t>(i + 1);
    ShiftFirsts(g, static_cast<int32_t>(grow));
  }
  const uint32_t offset = TextOffset(flat);
  Resize(flat, offset, old, t.len);
  std::memcpy(g_env.texts + offset, t.ptr, t.len);
  return err::Ok;
}

}  // namespace

Code EnvInit() {
  if (g_env.block != nullptr) return err::UndefWarning;
  if (kLayoutBytes >= kEnvArenaSize) return err::StrOutBound;
  char* block = BlockAlloc(kTagEnvSlots, kEnvArenaSize, 0);
  if (block == nullptr) return err::OutOfMemory;
  g_env.block = block;
  g_env.counts = reinterpret_cast<uint16_t*>(block);
  g_env.lengths = g_env.counts + kEnvGroups;
  g_env.texts = block + kLayoutBytes;
  g_env.slots_used = 0;
  g_env.bytes_used = 0;
  g_env.firsts.fill(0);
  g_env.offsets.fill(0);
  return err::Ok;
}

void EnvFree() {
  if (g_env.block != nullptr) BlockFree(kTagEnvSlots, g_env.block);
  EnvForget();
}

void EnvForget() {
  g_env = Arena{};
}

TextSlice EnvGet(uint16_t g, uint16_t i) {
  if (!ValidGroup(g)) {
    BadAddress();
    return TextSlice{};
  }
  if (i >= g_env.counts[g]) return TextSlice{};
  const uint32_t flat = FirstFlat(g) + i;
  return MakeText(g_env.texts + TextOffset(flat), g_env.lengths[flat]);
}

Code EnvSet(uint16_t g, uint16_t i, TextSlice t) {
  if (Code c = SliceStatus(t)) return c;
  // The text may lie in the arena, which moves while the slot is written.
  const uint16_t mark = Mark();
  Code c = Push(t);
  if (c == 0) c = Assign(g, i, Top());
  Release(mark);
  if (c != 0) LatchError(1, mod::StringAssign, err::LoadStrError, 0);
  return c;
}

Code EnvRemove(uint16_t g, uint16_t i) {
  if (!ValidGroup(g)) return BadAddress();
  const uint16_t c = g_env.counts[g];
  // An empty group, or a slot it does not have, leaves nothing to remove.
  if (i >= c) return err::Ok;
  const uint32_t flat = FirstFlat(g) + i;
  Resize(flat, TextOffset(flat), g_env.lengths[flat], 0);
  uint16_t* at = g_env.lengths + flat;
  std::memmove(at, at + 1, (g_env.slots_used - flat - 1) * sizeof(uint16_t));
  // The removed slot is empty now: its offset equals the next one's.
  uint16_t* offset = g_env.offsets.data() + flat;
  std::memmove(offset, offset + 1, (g_env.slots_used - flat) * sizeof(uint16_t));
  g_env.lengths[--g_env.slots_used] = 0;
  g_env.counts[g] = static_cast<uint16_t>(c - 1);
  ShiftFirsts(g, -1);
  return err::Ok;
}

Code EnvPush(uint16_t g, TextSlice t) {
  return EnvSet(g, EnvCount(g), t);
}

TextSlice EnvTop(uint16_t g) {
  if (!ValidGroup(g)) return EnvGet(g, 0);  // latches the bad group
  const uint16_t c = g_env.counts[g];
  if (c == 0) return TextSlice{};
  return EnvGet(g, g > kLastStack ? 0 : static_cast<uint16_t>(c - 1));
}

Code EnvPop(uint16_t g) {
  if (!ValidGroup(g)) return BadAddress();
  const uint16_t c = g_env.counts[g];
  if (c == 0) return err::Ok;
  return EnvRemove(g, g > kLastStack ? 0 : static_cast<uint16_t>(c - 1));
}

TextSlice EnvTake(uint16_t g) {
  const uint16_t mark = Mark();
  if (Code c = Push(EnvTop(g))) return ErrorText(c);
  if (Code c = EnvPop(g)) {
    Release(mark);
    return ErrorText(c);
  }
  return Top();
}

Code EnvTruncate(uint16_t g, uint16_t n) {
  if (!ValidGroup(g)) return BadAddress();
  while (g_env.counts[g] > n) {
    if (Code c = EnvPop(g)) return c;
  }
  return err::Ok;
}

uint16_t EnvCount(uint16_t g) {
  if (g_env.block == nullptr) return 0;
  if (g < kEnvGroups) return g_env.counts[g];
  if (g != kEnvGroups) return 0;
  uint32_t total = 0;
  for (uint16_t k = kFirstShared; k < kEnvGroups; ++k) total += g_env.counts[k];
  return static_cast<uint16_t>(total);
}

}  // namespace rt
