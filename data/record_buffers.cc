// The pair of record buffers of each file.
#include "data/record_buffers.h"

#include <cstring>

#include "data/dictionary.h"
#include "foundation/env_slots.h"
#include "foundation/string_area.h"
#include "foundation/text.h"

namespace rt {

namespace {

// clearBuffers mode that marks buffer 1 deleted after the fill.
constexpr int kClearDeleted = 2;
// copyBuffer directions, as in the header.
constexpr int kWorkingToAsRead = 1;
constexpr int kAsReadToWorking = 2;

// Valid numbers run from 1 to fileCount; the environment slot is file - 1.
bool IsFile(uint16_t file) {
  return file >= 1 && file <= fileCount();
}

// The pair lives in the environment arena, which is writable; writes keep its
// length, so they move nothing.
char* Writable(TextSlice view) {
  return const_cast<char*>(view.ptr);
}

}  // namespace

Code createBuffers(uint16_t file) {
  if (!IsFile(file)) return err::FileOutBound;
  // Computed in 32 bits, so a record length of 40000 gives 80000 and fails the limit check instead
  // of wrapping.
  const uint32_t size = 2 * uint32_t{recordLength(file)};
  if (size > kMaxTextLength) return err::FileNotInit;
  AreaMark mark;
  char* spaces = PushBytesAddress(static_cast<uint16_t>(size), ' ');
  if (spaces == nullptr) return err::OutOfMemory;
  return EnvSet(kGroupRecordBuffers, static_cast<uint16_t>(file - 1), MakeText(spaces, size));
}

TextSlice recordBuffer(uint16_t file, uint16_t which) {
  if (!IsFile(file)) return ErrorText(err::FileOutBound);
  const uint16_t length = recordLength(file);
  const TextSlice pair = EnvGet(kGroupRecordBuffers, static_cast<uint16_t>(file - 1));
  // A length other than 2 x L means the pair was never made or the record length has changed since
  // it was made.
  if (pair.len != 2 * uint32_t{length}) return ErrorText(err::FileNotInit);
  switch (which) {
    case buffer::kWorking:
      // Buffer 1 occupies bytes [0, L) and buffer 2 occupies [L, 2L).
      return SubText(pair, 0, length);
    case buffer::kAsRead:
      return SubText(pair, length, length);
    case buffer::kPair:
      return pair;
    default:
      return ErrorText(err::BadInputData);
  }
}

TextSlice clearBuffers(uint16_t file, int mode) {
  const TextSlice pair = recordBuffer(file, buffer::kPair);
  if (pair.is_error()) return pair;
  std::memset(Writable(pair), ' ', pair.len);
  // A zero-length record has no byte to mark.
  if (mode == kClearDeleted && pair.len > 0) Writable(pair)[0] = kDeletedRecordMark;
  return pair;
}

Code setBuffer(uint16_t file, uint16_t which, TextSlice bytes) {
  const TextSlice target = recordBuffer(file, which);
  if (target.is_error()) return SliceStatus(target);
  // WriteAt cuts the bytes to the target's length.
  return WriteAt(target, 0, bytes);
}

Code copyBuffer(uint16_t file, int direction) {
  const TextSlice working = recordBuffer(file, buffer::kWorking);
  if (working.is_error()) return SliceStatus(working);
  const TextSlice as_read = recordBuffer(file, buffer::kAsRead);
  switch (direction) {
    case kWorkingToAsRead:
      return WriteAt(as_read, 0, working);
    case kAsReadToWorking:
      return WriteAt(working, 0, as_read);
    default:
      return err::BadInputData;
  }
}

bool isModified(uint16_t file) {
  const TextSlice working = recordBuffer(file, buffer::kWorking);
  const TextSlice as_read = recordBuffer(file, buffer::kAsRead);
  if (working.is_error() || as_read.is_error()) return false;
  // Both views are L bytes long, since any pair of another length already failed in recordBuffer.
  return std::memcmp(working.ptr, as_read.ptr, working.len) != 0;
}

}  // namespace rt
