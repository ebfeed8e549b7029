// Environment slots: one arena of group counts, slot lengths and slot texts.
//
// Layout (all of one tag-1 block of 65535 bytes):
//   39 x 16-bit group counts | 2048 x 16-bit slot lengths | 61361 text bytes
// Slots are numbered flat, group after group; texts lie back to back in that
// order, so a write moves every text after it.
#include "foundation/env_slots.h"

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
};

Arena g_env;

bool ValidGroup(uint16_t g) {
  return g_env.block != nullptr && g < kEnvGroups;
}

uint32_t FirstFlat(uint16_t g) {
  uint32_t f = 0;
  for (uint16_t k = 0; k < g; ++k) f += g_env.counts[k];
  return f;
}

uint32_t TextOffset(uint32_t flat) {
  uint32_t o = 0;
  for (uint32_t k = 0; k < flat; ++k) o += g_env.lengths[k];
  return o;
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
    uint16_t* end = g_env.lengths + first + c;
    std::memmove(end + grow, end, (g_env.slots_used - first - c) * sizeof(uint16_t));
    std::memset(end, 0, grow * sizeof(uint16_t));
    g_env.slots_used += grow;
    g_env.counts[g] = static_cast<uint16_t>(i + 1);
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
  g_env.lengths[--g_env.slots_used] = 0;
  g_env.counts[g] = static_cast<uint16_t>(c - 1);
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
