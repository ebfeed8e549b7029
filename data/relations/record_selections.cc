/*
 * Keeps a stack of record selections for each file. SelectRecords walks a key from a start text,
 * appends each matching record number to a free slot in a pool shared by all files, and pushes
 * that slot onto the file's stack. SelectionCount and ReadSelected work on the top selection, and
 * ReleaseSelection pops it so the one below becomes current. ReleaseSelections is registered as a
 * teardown and frees every slot. A failed selection frees its slot and restores the file's saved
 * place before returning.
 */
#include "data/relations/record_selections.h"

#include <array>
#include <cstring>
#include <string>

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/file_place.h"
#include "data/record_buffers.h"
#include "data/relations/walk_matching.h"
#include "foundation/blocks.h"
#include "foundation/env_slots.h"
#include "foundation/limits.h"
#include "foundation/memory.h"
#include "foundation/string_area.h"
#include "foundation/text.h"

namespace rt {

namespace {

constexpr uint16_t kSearchCondition = 11;  // slot (9,11): the last search's condition
constexpr uint16_t kNoField = 65535;
constexpr uint16_t kFirstStep = moveflag::kNext;
constexpr uint16_t kLaterStep = kWalkMoveFirst | moveflag::kNext;
constexpr unsigned char kHighestByte = 255;

struct Slot {
  bool used = false;
  uint16_t count = 0;
  uint32_t capacity = 0;
  // Packed 4 bytes per number and read through memcpy, so no alignment is needed.
  char* numbers = nullptr;  // 32-bit record numbers, unaligned
};

// A file's selections, the current one last.
struct Stack {
  uint16_t depth = 0;
  // Indexes into g_slots; the top is slot[depth - 1].
  std::array<uint16_t, kSelectionDepth> slot{};
};

std::array<Slot, kSelectionSlots> g_slots;
std::array<Stack, kMaxFiles + 1> g_files;

void FreeSlot(Slot& s) {
  if (s.numbers != nullptr) BlockFree(kTagDataFiles, s.numbers);
  // Resetting clears used, count and capacity, so the slot can be taken again.
  s = Slot{};
}

void ReleaseSelections() {
  for (Slot& s : g_slots) FreeSlot(s);
  g_files.fill(Stack{});
}

uint32_t NumberAt(const Slot& s, uint16_t i) {
  uint32_t record;
  std::memcpy(&record, s.numbers + 4 * uint32_t{i}, 4);
  return record;
}

Code Append(Slot& s, uint32_t record) {
  // kSelectionMost numbers is the limit; growth stops there with OutOfMemory.
  if (s.count == kSelectionMost) return err::OutOfMemory;
  if (s.count == s.capacity) {
    // Grows by kSelectionGrowth numbers at a time, and the sizes passed are in bytes, 4 per
    // number.
    const uint32_t capacity = s.capacity + kSelectionGrowth;
    char* grown = BlockResize(kTagDataFiles, s.numbers, 4 * s.capacity, 4 * capacity);
    if (grown == nullptr) return err::OutOfMemory;
    s.numbers = grown;
    s.capacity = capacity;
  }
  std::memcpy(s.numbers + 4 * uint32_t{s.count}, &record, 4);
  s.count++;
  return err::Ok;
}

// The key from which a walk passes every key that begins with `from`: the
// last byte raised, trailing bytes 255 dropped first (they cannot be
// raised). Empty when nothing is left to raise: no key lies after them.
std::string KeyAfter(TextSlice from) {
  // An empty start counts as one space. "AB" followed by two 255 bytes loses both and becomes
  // "AC".
  std::string key = from.empty() ? std::string(" ") : std::string(from.ptr, from.len);
  while (!key.empty() && static_cast<unsigned char>(key.back()) == kHighestByte) key.pop_back();
  if (!key.empty()) key.back() = static_cast<char>(static_cast<unsigned char>(key.back()) + 1);
  return key;
}

// Walks and appends what matches to the slot; the walk's last status, or
// the first error.
Code Walk(uint16_t file, Slot& s, TextSlice from, TextSlice bound, uint16_t most, uint16_t mode,
          TextSlice condition) {
  Code status;
  if (mode == kSelectAfter) {
    const std::string after = KeyAfter(from);
    // A start made entirely of 255 bytes has no key after it, so the walk ends at once.
    if (after.empty()) return filestatus::kEndOfFile;
    // kSelectAfter starts after every key that begins with from; other modes start at from itself.
    status = readByKey(file, kCurrentKeyNumber, TextOf(after), findflag::kNextGreater);
  } else {
    status = readByKey(file, kCurrentKeyNumber, from, findflag::kNextGreater);
  }
  // Runs until the walk stops or most numbers are held; kSelectAll removes the limit.
  for (uint16_t step = kFirstStep;
       status < filestatus::kEndOfFile && (most == kSelectAll || s.count < most);
       step = kLaterStep) {
    status = WalkMatching(file, step, condition, bound, nullptr);
    // Anything but kFound, such as leaving the bound or the file's end, stops the walk.
    if (status != filestatus::kFound) break;
    if (Code code = Append(s, currentRecordNumber(file))) return code;
  }
  return status;
}

}  // namespace

Code SelectRecords(uint16_t file, uint16_t key, TextSlice from, TextSlice bound, uint16_t most,
                   uint16_t mode, TextSlice condition) {
  if (Code code = checkField(file, kNoField)) return code;
  // Any key error is reported as BadInputData.
  if (checkKey(file, key) != err::Ok) return err::BadInputData;
  FilePlace place;
  if (Code code = SavePlace(file, &place)) return code;
  Stack& stack = g_files[file];
  // A full stack for this file, or no free slot in the pool, gives DataOutBound.
  if (stack.depth == kSelectionDepth) return err::DataOutBound;
  uint16_t at = 0;
  while (at < kSelectionSlots && g_slots[at].used) at++;
  if (at == kSelectionSlots) return err::DataOutBound;
  if (Code code = AddTeardown(&ReleaseSelections)) return code;
  Slot& s = g_slots[at];
  // Marked used before the walk; every failure below frees it again.
  s.used = true;
  AreaMark mark;
  // The texts may be views into the environment, which the walk changes.
  const TextSlice start = CopyText(from);
  const TextSlice end = CopyText(bound);
  const TextSlice test = CopyText(condition);
  // The copies are checked in order (condition, start, bound), and the first failing code is kept.
  Code status = SliceStatus(test);
  if (status == err::Ok) status = SliceStatus(start);
  if (status == err::Ok) status = SliceStatus(end);
  if (status == err::Ok) status = EnvSet(slot::kMessagesGroup, kSearchCondition, test);
  if (status == err::Ok) status = setCurrentKey(file, key);
  if (status == err::Ok) status = Walk(file, s, start, end, most, mode, test);
  // A status below UserCanceled, end statuses included, means the walk finished: Ok when anything
  // was selected, kEndOfFile otherwise. Higher codes pass through.
  if (status < err::UserCanceled) status = s.count > 0 ? err::Ok : filestatus::kEndOfFile;
  // On success the place is not restored, so the file stays where the walk left it.
  if (status != err::Ok) {
    FreeSlot(s);
    RestorePlace(file, place);
    return status;
  }
  stack.slot[stack.depth++] = at;
  return err::Ok;
}

uint16_t SelectionCount(uint16_t file) {
  // Numbers past kMaxFiles give 0 instead of indexing past g_files.
  if (file > kMaxFiles || g_files[file].depth == 0) return 0;
  const Stack& stack = g_files[file];
  return g_slots[stack.slot[stack.depth - 1]].count;
}

Code ReadSelected(uint16_t file, uint16_t which, uint16_t position) {
  // Positions count from 0, and an empty stack has count 0, so every position is rejected.
  if (position >= SelectionCount(file)) return err::DataOutBound;
  const Stack& stack = g_files[file];
  const uint32_t record = NumberAt(g_slots[stack.slot[stack.depth - 1]], position);
  const TextSlice pair = recordBuffer(file, buffer::kPair);
  if (Code code = SliceStatus(pair)) return code;
  // The whole pair is kept so it can be put back if the record is now deleted.
  const std::string kept(pair.ptr, pair.len);
  if (Code code = readRecord(file, record, which)) return code;
  // which 2 reads into buffer 2 and anything else into buffer 1, so that buffer is the one
  // checked.
  const uint16_t read_into = which == buffer::kAsRead ? buffer::kAsRead : buffer::kWorking;
  const TextSlice bytes = recordBuffer(file, read_into);
  // A record deleted since it was selected restores the pair and gives kEndOfFile.
  if (!bytes.empty() && bytes.ptr[0] == kDeletedRecordMark) {
    setBuffer(file, buffer::kPair, TextOf(kept));
    return filestatus::kEndOfFile;
  }
  return err::Ok;
}

void ReleaseSelection(uint16_t file) {
  if (file > kMaxFiles || g_files[file].depth == 0) return;
  Stack& stack = g_files[file];
  // Pops and frees the top slot, and the selection below becomes current.
  FreeSlot(g_slots[stack.slot[--stack.depth]]);
}

}  // namespace rt
