// The stream table: opening, closing, positions and writing.
#include "data/streams.h"

#include <string_view>

#include "data/stream_table.h"
#include "foundation/error_latch.h"
#include "platform/native_file.h"

namespace rt {

namespace {

using platform::OpenMode;

// Only these low bits are compared for "CON": flags 0x82 still give stream 1, while flags 3 give
// stream 0.
constexpr uint16_t kModeBits = 0x1F;  // the flags that choose how to open

// Indexed by stream number; a slot is in use while its file is non-null, which both StreamAt and
// the free-slot search in streamOpen test.
StreamSlot g_slots[kStreamSlots];
bool g_consoles_set = false;

// Every slot access goes through here, so the three console slots are filled before the first
// lookup or free-slot search, and streamOpen never hands out slots 0..2.
StreamSlot* Slots() {
  if (!g_consoles_set) {
    g_slots[0].file = stdin;
    g_slots[1].file = stdout;
    g_slots[2].file = stderr;
    g_consoles_set = true;
  }
  return g_slots;
}

bool IsConsole(int stream) {
  return stream < kConsoleStreams;
}

// Opens with `first`, closes, and opens again for reading and writing: the
// native layer's creating modes cannot read.
std::FILE* ReopenForUpdate(std::string_view path, OpenMode first) {
  std::FILE* made = platform::OpenFile(path, first);
  if (made == nullptr || std::fclose(made) != 0) return nullptr;
  return platform::OpenFile(path, OpenMode::ReadWrite);
}

// kCreate is tested before kAppend. kReadWrite itself is never tested: any flags without kReadOnly
// open for update, and the creating modes then go through ReopenForUpdate so the stream can also
// be read.
std::FILE* OpenWithFlags(std::string_view path, uint16_t flags, bool* appends) {
  bool update = !(flags & openflag::kReadOnly);
  if (flags & openflag::kCreate) {
    return update ? ReopenForUpdate(path, OpenMode::Write)
                  : platform::OpenFile(path, OpenMode::Write);
  }
  // Set before the open is attempted; OpenFileStream only stores it together with a file that
  // opened.
  if (flags & openflag::kAppend) {
    *appends = true;
    return update ? ReopenForUpdate(path, OpenMode::Append)
                  : platform::OpenFile(path, OpenMode::Append);
  }
  return platform::OpenFile(path, update ? OpenMode::ReadWrite : OpenMode::Read);
}

// Opens a file into a free slot. A missing file is created (without
// truncating, should it appear meanwhile) unless read-only; a file that
// exists is never touched when its opening failed.
Code OpenFileStream(TextSlice name, uint16_t flags, int slot) {
  std::string_view path(name.ptr, name.len);
  bool appends = false;
  std::FILE* file = OpenWithFlags(path, flags, &appends);
  if (file == nullptr && !(flags & openflag::kReadOnly) && !platform::Exists(path)) {
    if (std::FILE* made = platform::OpenFile(path, OpenMode::Append)) {
      std::fclose(made);
      file = OpenWithFlags(path, flags, &appends);
    }
  }
  if (file == nullptr) return platform::Exists(path) ? err::FileOpening : err::FileNotFound;
  Slots()[slot] = StreamSlot{file, appends};
  // On success the slot number itself is the result; callers tell it from an error by comparing it
  // with err::FirstError.
  return static_cast<Code>(slot);
}

}  // namespace

// The range check comes first, so Slots() is only indexed within 0..kStreamSlots-1.
StreamSlot* StreamAt(int stream) {
  if (stream < 0 || stream >= kStreamSlots) return nullptr;
  StreamSlot* slot = &Slots()[stream];
  return slot->file != nullptr ? slot : nullptr;
}

Code streamOpen(TextSlice name, uint16_t flags) {
  Code code;
  // Ends at the lowest empty slot, or at kStreamSlots when the table is full.
  int slot = 0;
  while (slot < kStreamSlots && Slots()[slot].file != nullptr) slot++;
  // The name checks come before the full-table check, so a bad name gives 163 even when no slot is
  // free.
  if (name.is_error() || name.empty() || name.len >= kMaxPath) {
    code = err::BadInputData;
  } else if (slot == kStreamSlots) {
    code = err::DataOutBound;
  } else if (name.len == 3 && std::string_view(name.ptr, 3) == "CON") {
    return (flags & kModeBits) == openflag::kCreate ? 1 : 0;
  } else {
    code = OpenFileStream(name, flags, slot);
  }
  // Stream numbers lie below err::FirstError, so only real errors are latched.
  if (code >= err::FirstError && !(flags & openflag::kQuiet)) {
    SetErrorText(code, name, true);
    LatchError(1, mod::Streams, code, code);
  }
  return code;
}

Code streamClose(int stream) {
  StreamSlot* slot = StreamAt(stream);
  if (slot == nullptr) return err::BadFileNumber;
  // Consoles answer 0 without being closed, so their slots stay filled.
  if (IsConsole(stream)) return err::Ok;
  int closed = std::fclose(slot->file);
  *slot = StreamSlot{};
  return closed == 0 ? err::Ok : err::FileIO;
}

Code streamCheck(int stream) {
  return StreamAt(stream) != nullptr ? err::Ok : err::BadFileNumber;
}

uint32_t streamSize(int stream) {
  StreamSlot* slot = StreamAt(stream);
  if (slot == nullptr) return kStreamFailed;
  if (IsConsole(stream)) return kConsoleSize;
  long here = std::ftell(slot->file);
  // Measures by seeking to the end and back to the saved position; a failure of either seek gives
  // kStreamFailed.
  if (here < 0 || std::fseek(slot->file, 0, SEEK_END) != 0) return kStreamFailed;
  long end = std::ftell(slot->file);
  if (std::fseek(slot->file, here, SEEK_SET) != 0 || end < 0) return kStreamFailed;
  return static_cast<uint32_t>(end);
}

uint32_t streamTell(int stream) {
  StreamSlot* slot = StreamAt(stream);
  if (slot == nullptr) return kStreamFailed;
  if (stream == 0) return 0;
  long here = std::ftell(slot->file);
  return here < 0 ? kStreamFailed : static_cast<uint32_t>(here);
}

Code streamSeek(int stream, uint32_t position) {
  StreamSlot* slot = StreamAt(stream);
  if (slot == nullptr) return err::BadFileNumber;
  return std::fseek(slot->file, static_cast<long>(position), SEEK_SET) == 0 ? err::Ok : err::DiskIO;
}

// Consoles rely on the end-of-file indicator, which is set only after a read has reached the end;
// files compare the position with the size.
bool streamAtEnd(int stream) {
  StreamSlot* slot = StreamAt(stream);
  if (slot == nullptr) return true;
  if (IsConsole(stream)) return std::feof(slot->file) != 0;
  uint32_t here = streamTell(stream);
  uint32_t size = streamSize(stream);
  return here == kStreamFailed || size == kStreamFailed || here >= size;
}

uint32_t streamWrite(int stream, uint32_t position, TextSlice bytes) {
  StreamSlot* slot = StreamAt(stream);
  if (slot == nullptr || bytes.is_error()) return kStreamFailed;
  std::FILE* f = slot->file;
  if (!IsConsole(stream)) {
    // Here kStreamHere means the end of the file, unlike streamRead, where it means the current
    // position.
    bool to_end = position == kStreamHere || slot->appends;
    int moved =
        to_end ? std::fseek(f, 0, SEEK_END) : std::fseek(f, static_cast<long>(position), SEEK_SET);
    if (moved != 0) return kStreamFailed;
  }
  bool whole = std::fwrite(bytes.ptr, 1, bytes.len, f) == bytes.len;
  // Buffered bytes that cannot be written must fail this call, not a later one.
  whole = std::fflush(f) == 0 && whole;
  return whole ? bytes.len : kStreamFailed;
}

Code streamWriteAll(int stream, uint32_t position, TextSlice bytes) {
  // Checked here because streamWrite gives kStreamFailed both for an error-value text and for a
  // bad number, and the two need different codes.
  if (bytes.is_error()) return err::BadInputData;
  if (StreamAt(stream) == nullptr) return err::BadFileNumber;
  return streamWrite(stream, position, bytes) == bytes.len ? err::Ok : err::FileIO;
}

}  // namespace rt
