// The engine's per-file state, key values and record reads and writes.
#include "data/data_file_state.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "data/record_buffers.h"
#include "data/stream_table.h"
#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "platform/file_positions.h"

namespace rt {

namespace {

constexpr uint16_t kKindData = 2;
constexpr uint16_t kKindIndex = 3;
constexpr uint16_t kNoFieldCheck = 65535;

DataFile g_files[kMaxFiles];

std::FILE* DataStream(const DataFile& d) {
  StreamSlot* slot = StreamAt(d.stream);
  return slot == nullptr ? nullptr : slot->file;
}

// Bytes of a cache block: a walk along a key reads the records of a block
// with one system call, and a wide record still fits one block.
constexpr uint32_t kCacheBlockBytes = 64 * 1024;

// 64-bit: record r x L passes 4 GB long before r runs out.
uint64_t RecordOffset(const DataFile& d, uint32_t record) {
  return uint64_t{record} * d.record_length;
}

// The cache's place for record r, which it covers; its block is made when
// first reached.
char* CacheSlot(DataFile& d, uint32_t record) {
  RecordCache& cache = d.cache;
  std::unique_ptr<char[]>& block = cache.blocks[record / cache.block_records];
  if (block == nullptr) {
    block = std::make_unique_for_overwrite<char[]>(size_t{cache.block_records} * d.record_length);
  }
  return block.get() + size_t{record % cache.block_records} * d.record_length;
}

// True when the cache covers record r: the record numbers the index counts,
// which only grow while the file is open.
bool CacheCovers(DataFile& d, uint32_t record) {
  if (record >= d.records) return false;
  RecordCache& cache = d.cache;
  if (cache.block_records == 0) {
    cache.block_records = std::max<uint32_t>(1, kCacheBlockBytes / d.record_length);
  }
  if (cache.held.size() < d.records) {
    cache.held.resize(d.records, 0);
    cache.blocks.resize((size_t{d.records} + cache.block_records - 1) / cache.block_records);
  }
  return true;
}

// Reads record r and the records around it in its block that the cache
// does not hold yet, with one read; those held keep their bytes.
void FillCache(DataFile& d, std::FILE* f, uint32_t record) {
  RecordCache& cache = d.cache;
  const uint32_t first = record - record % cache.block_records;
  const uint32_t end = std::min(first + cache.block_records, d.records);
  uint32_t from = record, to = record + 1;
  while (from > first && !cache.held[from - 1]) from--;
  while (to < end && !cache.held[to]) to++;
  const size_t got = platform::ReadUpTo(f, RecordOffset(d, from), CacheSlot(d, from),
                                        size_t{to - from} * d.record_length);
  const uint32_t whole = static_cast<uint32_t>(got / d.record_length);
  std::fill(cache.held.begin() + from, cache.held.begin() + from + whole, 1);
}

// A key lists a record marked deleted, which is never taken for a live one.
// The index is damaged, unless another process held the lock when it was
// read: that process may have deleted the record since.
Code DeletedRecordListed(DataFile& d, uint16_t k, uint32_t record) {
  std::string what =
      "key " + std::to_string(k) + " lists the deleted record " + std::to_string(record);
  if (d.locked_elsewhere) what += ", which the process using the file may have deleted since";
  return indexDamage(d, what);
}

}  // namespace

DataFile* fileSlot(uint16_t file) {
  return file >= 1 && file <= kMaxFiles ? &g_files[file - 1] : nullptr;
}

DataFile* fileState(uint16_t file) {
  return file <= fileCount() ? fileSlot(file) : nullptr;
}

DataFile* openState(uint16_t file, bool indexed, Code* code) {
  DataFile* d = fileState(file);
  *code = d == nullptr             ? err::InternalError
          : d->stream < 0          ? err::FileNotInit
          : indexed && !d->indexed ? err::IndexCmdError
                                   : err::Ok;
  return *code == err::Ok ? d : nullptr;
}

Code fileLayout(uint16_t file, std::string* data_path, std::string* index_path,
                std::vector<KeyIndex>* keys) {
  if (Code code = checkField(file, kNoFieldCheck)) return code;
  AreaMark mark;
  const TextSlice data = filePath(file, kKindData);
  const TextSlice index = filePath(file, kKindIndex);
  if (Code code = SliceStatus(data)) return code;
  if (Code code = SliceStatus(index)) return code;
  data_path->assign(data.ptr, data.len);
  index_path->assign(index.ptr, index.len);
  const uint16_t count = keyCount(file);
  keys->assign(std::max<uint16_t>(count, 1), KeyIndex{});
  for (uint16_t k = 1; k <= count; k++) {
    if (Code code = keyParts(file, k, &(*keys)[k - 1].parts)) return code;
    (*keys)[k - 1].length = keyLength(file, k, 0);
  }
  return err::Ok;
}

void buildKeyValue(const KeyIndex& key, const char* record, char* out) {
  for (uint8_t i = 0; i < key.parts.count; i++) {
    std::memcpy(out, record + key.parts.part[i].offset, key.parts.part[i].length);
    out += key.parts.part[i].length;
  }
}

void holdKeyValues(DataFile& d, uint32_t record, const char* bytes) {
  for (KeyIndex& key : d.keys) {
    buildKeyValue(key, bytes, key.values.data() + size_t{record} * key.length);
  }
  d.known[record] = 1;
}

const char* heldKeyValue(DataFile& d, uint16_t k, uint32_t record) {
  if (!d.known[record]) {
    Code code = readRecordBytes(d, record, d.record.data());
    if (code != err::Ok) {
      std::memset(d.record.data(), ' ', d.record.size());
    } else if (d.record[0] == kDeletedRecordMark) {
      code = DeletedRecordListed(d, k, record);
    }
    holdKeyValues(d, record, d.record.data());
    // A value that could not be read is not kept: the next search tries again.
    if (code != err::Ok) {
      d.known[record] = 0;
      d.read_fault = code;
    }
  }
  const KeyIndex& key = d.keys[k - 1];
  return key.values.data() + size_t{record} * key.length;
}

uint32_t lowerBoundPrefix(DataFile& d, uint16_t k, const char* text, uint16_t length) {
  return orderPartition(d.keys[k - 1].order, [&](uint32_t r) {
    return std::memcmp(heldKeyValue(d, k, r), text, length) < 0;
  });
}

uint32_t upperBoundValue(DataFile& d, uint16_t k, const char* value) {
  const uint16_t length = d.keys[k - 1].length;
  return orderPartition(d.keys[k - 1].order, [&](uint32_t r) {
    return std::memcmp(heldKeyValue(d, k, r), value, length) <= 0;
  });
}

std::vector<uint64_t>& keyStamps(DataFile& d, uint16_t k) {
  KeyIndex& key = d.keys[k - 1];
  if (key.stamps.size() < d.records) {
    key.stamps.assign(d.records, 0);
    uint64_t at = 0;
    for (const std::vector<uint32_t>& chunk : key.order.chunks) {
      for (uint32_t r : chunk) key.stamps[r] = at++;
    }
  }
  return key.stamps;
}

Code locateEntry(DataFile& d, uint16_t k, uint32_t record, uint32_t* position) {
  KeyIndex& key = d.keys[k - 1];
  const char* value = heldKeyValue(d, k, record);
  const std::vector<uint64_t>& stamps = keyStamps(d, k);
  const uint64_t stamp = stamps[record];
  uint32_t at = orderPartition(key.order, [&](uint32_t r) {
    int c = std::memcmp(heldKeyValue(d, k, r), value, key.length);
    return c < 0 || (c == 0 && stamps[r] < stamp);
  });
  if (at < key.order.size && orderAt(key.order, at) == record) {
    *position = at;
    return err::Ok;
  }
  // The order and the values disagree (another process changed records):
  // the entry is found by its record number.
  at = 0;
  for (const std::vector<uint32_t>& chunk : key.order.chunks) {
    for (uint32_t r : chunk) {
      if (r == record) {
        *position = at;
        return err::Ok;
      }
      at++;
    }
  }
  return err::InternalError;
}

uint32_t currentPosition(DataFile& d, uint32_t fallback) {
  uint32_t at = fallback;
  if (d.current != kNoRecord && locateEntry(d, d.current_key, d.current, &at) != err::Ok) {
    at = fallback;
  }
  return at;
}

Code readRecordBytes(DataFile& d, uint32_t record, char* out) {
  std::FILE* f = DataStream(d);
  if (f == nullptr) return err::DiskReadError;
  if (!CacheCovers(d, record)) {
    return platform::ReadAt(f, RecordOffset(d, record), out, d.record_length) ? err::Ok
                                                                              : err::DiskReadError;
  }
  if (!d.cache.held[record]) FillCache(d, f, record);
  if (!d.cache.held[record]) return err::DiskReadError;
  std::memcpy(out, CacheSlot(d, record), d.record_length);
  return err::Ok;
}

Code writeRecordBytes(DataFile& d, uint32_t record, const char* bytes) {
  std::FILE* f = DataStream(d);
  // The write reaches the file now, so a failure is known before the index
  // records the record.
  if (f == nullptr || !platform::WriteAt(f, RecordOffset(d, record), bytes, d.record_length)) {
    return fileError(err::DiskWriteError, d.data_path);
  }
  if (CacheCovers(d, record)) {
    std::memcpy(CacheSlot(d, record), bytes, d.record_length);
    d.cache.held[record] = 1;
  }
  return err::Ok;
}

Code fileError(Code code, const std::string& path) {
  SetErrorText(code, TextOf(path), false);
  LatchError(1, mod::DataFile, code, code);
  return code;
}

Code indexDamage(DataFile& d, const std::string& what) {
  const std::string text = d.index_path + ": " + what;
  if (d.damage.empty()) d.damage = text;
  return fileError(err::DiskIO, text);
}

Code takeRecord(uint16_t file, DataFile& d, uint32_t record) {
  d.current = kNoRecord;
  if (Code code = readRecordBytes(d, record, d.record.data())) return code;
  if (d.record[0] == kDeletedRecordMark) return DeletedRecordListed(d, d.current_key, record);
  Code code = setBuffer(file, buffer::kWorking, MakeText(d.record.data(), d.record_length));
  if (code == err::Ok) code = copyBuffer(file, 1);
  if (code != err::Ok) return code;
  if (!d.known[record]) holdKeyValues(d, record, d.record.data());
  d.current = record;
  return err::Ok;
}

}  // namespace rt
