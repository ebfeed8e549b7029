// Opening and closing data files: the locks, the data stream and the index
// loaded into memory and written back.
//
// Between processes, an opening that may write the data file, and an
// exclusive one, locks it (platform/file_lock.h) until it is closed: one
// such opening per file at a time, and the lock goes with its process,
// however that ends. A read-only opening takes no lock; while another
// process holds one it reads the records its index knows, as the index on
// disk counts only what that process had when it last wrote it.
#include <algorithm>
#include <cerrno>
#include <string>

#include "data/data_file_state.h"
#include "data/data_files.h"
#include "data/index_image.h"
#include "data/native_files.h"
#include "data/record_buffers.h"
#include "data/streams.h"
#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "paths/file_system.h"
#include "paths/path_parts.h"
#include "platform/exclusive_file.h"
#include "platform/file_lock.h"
#include "platform/native_file.h"

namespace rt {

namespace {

constexpr uint16_t kKindBase = 1;
constexpr uint16_t kKindData = 2;
constexpr uint16_t kNoFieldCheck = 65535;
constexpr char kLockExtension[] = "lock";
constexpr char kLockContent[] = " ";
constexpr char kInUse[] = ": another process is using the file";
constexpr char kLeftOver[] =
    ": left over by a process that has ended; no process is using the file, so the lock "
    "file may be removed";

std::string PathOf(uint16_t file, uint16_t kind) {
  AreaMark mark;
  return StringOf(filePath(file, kind));
}

// True when an opening with these flags locks the data file: one that may
// write it, and an exclusive one.
bool LocksData(uint16_t flags) {
  return !(flags & fileopen::kReadOnly) || (flags & fileopen::kExclusive);
}

// Resets the file's state, but for the locks.
void ResetState(DataFile& d) {
  FileLocks locks = std::move(d.locks);
  d = DataFile{};
  d.locks = std::move(locks);
}

// The stored paths and the key layout of a file about to be opened.
Code Describe(uint16_t file, DataFile& d) {
  if (Code code = fileLayout(file, &d.data_path, &d.index_path, &d.keys)) return code;
  d.record_length = recordLength(file);
  d.record.assign(d.record_length, ' ');
  return err::Ok;
}

// Opens the data file read-write, creating it, and its folder when that is
// missing: a new application's data folder is made on first use.
Code OpenCreating(TextSlice path) {
  const Code s = streamOpen(path, openflag::kReadWrite | openflag::kQuiet);
  if (s < err::FirstError) return s;
  AreaMark mark;
  TextSlice folder = PathParts(path, part::DriveFolder);
  if (folder.empty() || FileExists(folder)) return s;
  // A folder named from the current one ("DATA") is made inside it.
  if (PathParts(folder, part::Drive).empty() && folder.ptr[0] != '\\') {
    folder = JoinPath(CurrentFolder(), folder);
  }
  if (MakeFolders(folder) != 0) return s;
  return streamOpen(path, openflag::kReadWrite | openflag::kQuiet);
}

Code OpenDataStream(const DataFile& d, uint16_t flags) {
  const TextSlice path = TextOf(d.data_path);
  if (!(flags & fileopen::kReadOnly)) return OpenCreating(path);
  Code s = streamOpen(path, openflag::kReadOnly | openflag::kQuiet);
  if (s >= err::FirstError) {
    // A read-only opening of a file never written finds it empty.
    Code made = OpenCreating(path);
    if (made < err::FirstError) streamClose(made);
    s = streamOpen(path, openflag::kReadOnly | openflag::kQuiet);
  }
  return s;
}

// Takes the index image into memory: per key its order. Key values and
// stamps are made when first needed.
void TakeImage(DataFile& d, IndexImage& image) {
  const uint32_t live = image.live;
  d.records = live + static_cast<uint32_t>(image.free.size());
  d.free = std::move(image.free);
  for (size_t k = 0; k < d.keys.size(); k++) {
    KeyIndex& key = d.keys[k];
    const uint32_t* entries = image.arrays.data() + k * live;
    orderAssign(key.order, entries, live);
    key.values.resize(size_t{d.records} * key.length);
  }
  d.known.assign(d.records, 0);
  d.next_stamp = live;
}

Code IndexUnusable(const DataFile& d, const char* why) {
  return fileError(err::DiskIO, d.index_path + ": " + why);
}

// Loads the index, which must account for exactly the records of the data
// file: one that does not is stale or damaged, and using it would put new
// records over live ones. Only while another process holds the data file's
// lock may the data file hold more: records added since its index was
// written.
Code LoadIndex(DataFile& d, bool read_only) {
  d.locked_elsewhere = d.locks.data_lock < 0 && platform::FileLocked(d.data_path);
  // A new index beside the old one is the lock holder's to settle: it may
  // be one still being written.
  if (!d.locked_elsewhere) settleIndex(d.index_path);
  auto status = platform::StatFile(d.data_path);
  const uint64_t size = status ? static_cast<uint64_t>(status->size) : 0;
  if (size % d.record_length != 0 && !d.locked_elsewhere) {
    return fileError(err::DiskIO, d.data_path + ": the data file is not a whole number of records");
  }
  const uint64_t data_records = size / d.record_length;
  IndexImage image;
  IndexFault fault = readIndexImage(d.index_path, static_cast<uint16_t>(d.keys.size()), &image);
  if (fault == IndexFault::Missing || fault == IndexFault::Empty) {
    if (data_records != 0 && !d.locked_elsewhere) return IndexUnusable(d, indexFaultText(fault));
    // A new file: its index is written at the close.
    d.modified = !read_only;
  } else if (fault != IndexFault::None) {
    return IndexUnusable(d, indexFaultText(fault));
  }
  const uint64_t counted = image.live + uint64_t{image.free.size()};
  if (counted < data_records && !d.locked_elsewhere) {
    return IndexUnusable(d, "the data file holds records the index does not count");
  }
  if (counted > data_records) {
    return IndexUnusable(d, "the index counts records the data file does not hold");
  }
  TakeImage(d, image);
  d.indexed = true;
  return err::Ok;
}

// Locks the data file for an opening with these flags, unless it is locked
// already; 175 when another opening holds a lock on it.
Code LockData(DataFile& d, uint16_t flags) {
  if (!LocksData(flags) || d.locks.data_lock >= 0) return err::Ok;
  const auto kind =
      (flags & fileopen::kReadOnly) ? platform::LockKind::Read : platform::LockKind::Write;
  d.locks.data_lock = platform::LockFile(d.data_path, kind);
  if (d.locks.data_lock >= 0) return err::Ok;
  return fileError(err::PermissionDenied,
                   d.data_path + (errno == EAGAIN ? kInUse : ": the file cannot be locked"));
}

// Opens the data stream, locks the data file and, unless kDataOnly, loads
// the index; nothing stays open on failure. The locks are the caller's.
Code OpenState(uint16_t file, uint16_t flags, DataFile& d) {
  ResetState(d);
  if (Code code = Describe(file, d)) return code;
  if (d.record_length == 0) return err::DataOutBound;
  Code s = OpenDataStream(d, flags);
  if (s >= err::FirstError) {
    SetErrorText(err::Any, TextOf(d.data_path), false);
    return err::Any;
  }
  d.stream = s;
  d.flags = flags;
  Code code = LockData(d, flags);
  if (code == err::Ok && !(flags & fileopen::kDataOnly)) {
    code = LoadIndex(d, flags & fileopen::kReadOnly);
  }
  if (code != err::Ok) {
    streamClose(d.stream);
    d.stream = -1;
  }
  return code;
}

// The key orders, chunk by chunk, as the index file lists them.
std::vector<IndexRun> RunsOf(const DataFile& d) {
  std::vector<IndexRun> runs;
  for (const KeyIndex& key : d.keys) {
    for (const std::vector<uint32_t>& chunk : key.order.chunks) {
      runs.push_back(IndexRun{chunk.data(), chunk.size()});
    }
  }
  return runs;
}

// Gives up the locks an opening with these flags does not hold.
void DropLocks(DataFile& d, uint16_t flags) {
  FileLocks& locks = d.locks;
  if (locks.lock_file && !(flags & fileopen::kExclusive)) {
    platform::RemoveFile(locks.lock_path);
    locks.lock_file = false;
  }
  if (locks.data_lock >= 0 && !LocksData(flags)) {
    platform::UnlockFile(locks.data_lock);
    locks.data_lock = -1;
  }
}

// Gives up every lock.
void DropLocks(DataFile& d) {
  DropLocks(d, fileopen::kReadOnly);
}

// Writes the index when it changed and closes the data stream; the file's
// state is reset, and its locks given up unless `keep_locks`. The lock goes
// after the index is written, so whoever finds the file unlocked finds its
// index whole.
Code CloseState(DataFile& d, bool keep_locks) {
  Code code = err::Ok;
  if (d.indexed && d.modified &&
      writeIndexImage(d.index_path, liveCount(d), d.free, RunsOf(d)) != err::Ok) {
    code = fileError(err::DiskIO, d.index_path);
  }
  streamClose(d.stream);
  if (!keep_locks) DropLocks(d);
  ResetState(d);
  return code;
}

// Makes the lock file of an exclusive opening: this process's own lock file
// stays. One made by another opening refuses it (175); the error text tells
// whether that opening is still using the file or ended without removing it.
Code TakeLockFile(uint16_t file, DataFile& d) {
  if (d.locks.lock_file) return err::Ok;
  const std::string path = PathOf(file, kKindBase) + "." + kLockExtension;
  if (!platform::CreateNewFile(path, kLockContent)) {
    std::string text = path;
    if (errno == EEXIST) text += platform::FileLocked(PathOf(file, kKindData)) ? kInUse : kLeftOver;
    return fileError(err::PermissionDenied, text);
  }
  d.locks.lock_path = path;
  d.locks.lock_file = true;
  return err::Ok;
}

}  // namespace

namespace native {

Code openFile(uint16_t file, uint16_t flags) {
  if (flags & fileopen::kMakeCurrent) setCurrentFile(file);
  if (Code code = checkField(file, kNoFieldCheck)) return code;
  DataFile& d = *fileState(file);
  const uint16_t mode = flags & static_cast<uint16_t>(~fileopen::kMakeCurrent);
  if (d.stream >= 0 && d.flags == mode) return err::Ok;
  if (recordBuffer(file, buffer::kPair).is_error()) {
    if (Code code = createBuffers(file)) return code;
  }
  if (mode & fileopen::kExclusive) {
    if (Code code = TakeLockFile(file, d)) return code;
  }
  // Opening again with other flags keeps the locks held, so no other process
  // comes between.
  Code code = d.stream >= 0 ? CloseState(d, true) : err::Ok;
  if (code == err::Ok) code = OpenState(file, mode, d);
  if (code != err::Ok) {
    DropLocks(d);
    return code;
  }
  DropLocks(d, mode);
  // The opening ends on the first record. One that cannot be read there is
  // reported by the reads that reach it; the opening leaves no record.
  if (d.indexed && moveTo(file, moveflag::kTop) >= err::FirstError) {
    moveTo(file, moveflag::kClear);
  }
  return err::Ok;
}

Code closeFile(uint16_t file) {
  DataFile* d = fileState(file);
  if (d == nullptr) return err::InternalError;
  return d->stream >= 0 ? CloseState(*d, false) : err::Ok;
}

Code reopenFile(uint16_t file) {
  Code code;
  DataFile* d = openState(file, false, &code);
  if (d == nullptr) return code;
  const uint16_t flags = d->flags, key = d->current_key;
  const uint32_t current = d->current, position = d->position;
  const Code last = d->status;
  code = CloseState(*d, true);
  if (code == err::Ok) code = OpenState(file, flags, *d);
  if (code != err::Ok) {
    DropLocks(*d);
    return code == err::Any ? err::FileIO : code;
  }
  d->current_key = key;
  d->status = last;
  d->current = current;
  if (d->indexed) {
    d->position = std::min(position, liveCount(*d));
    if (current != kNoRecord &&
        (current >= d->records || locateEntry(*d, key, current, &d->position) != err::Ok)) {
      d->current = kNoRecord;
    }
  }
  return err::Ok;
}

bool fileIsOpen(uint16_t file) {
  const DataFile* d = fileState(file);
  return d != nullptr && d->stream >= 0;
}

Code closeAllFiles() {
  Code first = err::Ok;
  for (uint16_t f = 1; f <= kMaxFiles; f++) {
    DataFile& d = *fileSlot(f);
    if (d.stream < 0) continue;
    Code code = CloseState(d, false);
    if (first == err::Ok) first = code;
  }
  return first;
}

}  // namespace native
}  // namespace rt
