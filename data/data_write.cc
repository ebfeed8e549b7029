// Inserting, updating and deleting records. Each operation first finds every
// position it will change, then writes the record, and only when the write
// succeeded changes the index: a failed write leaves the index as it was.
#include <cstring>
#include <string>
#include <vector>

#include "data/data_file_state.h"
#include "data/data_files.h"
#include "data/native_files.h"
#include "data/record_buffers.h"
#include "foundation/text.h"

namespace rt {

namespace {

constexpr char kLineField[] = "N_LINE";
constexpr uint16_t kNoField = 65535;

// Where one key's entry of a record goes.
struct EntryMove {
  bool changed = false;
  uint32_t from = 0;  // the entry's position now
  uint32_t to = 0;    // its position once the entry is out of the order
};

void AddRecordNumber(DataFile& d) {
  d.records++;
  for (KeyIndex& key : d.keys) {
    key.values.resize(key.values.size() + key.length);
    // A key without stamps yet gets them all at its first need.
    if (!key.stamps.empty()) key.stamps.push_back(0);
  }
  d.known.push_back(0);
}

// Status kRepeatedKey when the new record, at `position` of the current
// key, follows another of the same value; files with line numbers expect
// repeats.
Code RepeatStatus(uint16_t file, DataFile& d, uint32_t record, uint32_t position) {
  if (position == 0 || fieldNumber(file, T(kLineField)) != kNoField) return filestatus::kFound;
  const uint16_t k = d.current_key;
  const KeyIndex& key = d.keys[k - 1];
  const uint32_t before = orderAt(key.order, position - 1);
  return std::memcmp(heldKeyValue(d, k, before), heldKeyValue(d, k, record), key.length) == 0
             ? filestatus::kRepeatedKey
             : filestatus::kFound;
}

// The state of a file open with its index that may take a change: an index
// found damaged takes none while the file is open (130), as its free list
// and keys cannot be trusted.
DataFile* ChangeState(uint16_t file, Code* code) {
  DataFile* d = openState(file, true, code);
  if (d != nullptr && !d->damage.empty()) {
    *code = fileError(err::DiskIO, d->damage);
    return nullptr;
  }
  return d;
}

// A free record is marked deleted. One that is not is live, and reusing it
// would overwrite it: the free list is damaged.
Code CheckFreeRecord(DataFile& d, uint32_t record) {
  if (Code code = readRecordBytes(d, record, d.record.data())) return code;
  if (d.record[0] == kDeletedRecordMark) return err::Ok;
  return indexDamage(d, "the free list names the live record " + std::to_string(record));
}

Code NoCurrentRecord(DataFile& d) {
  d.status = filestatus::kEndOfFile;
  return d.status;
}

}  // namespace

namespace native {

Code insertRecord(uint16_t file) {
  Code code;
  DataFile* d = ChangeState(file, &code);
  if (d == nullptr) return code;
  const TextSlice working = recordBuffer(file, buffer::kWorking);
  if (Code bad = SliceStatus(working)) return bad;
  const uint32_t record = d->free.empty() ? d->records : d->free.back();
  if (record != d->records) {
    if (Code damaged = CheckFreeRecord(*d, record)) return damaged;
  }
  std::vector<uint32_t> to(d->keys.size());
  std::vector<char> value;
  d->read_fault = 0;
  for (uint16_t k = 1; k <= d->keys.size(); k++) {
    const KeyIndex& key = d->keys[k - 1];
    value.resize(key.length);
    buildKeyValue(key, working.ptr, value.data());
    to[k - 1] = upperBoundValue(*d, k, value.data());
  }
  if (d->read_fault) return d->read_fault;
  if (Code failed = writeRecordBytes(*d, record, working.ptr)) return failed;
  if (record == d->records) {
    AddRecordNumber(*d);
  } else {
    d->free.pop_back();
  }
  holdKeyValues(*d, record, working.ptr);
  for (size_t k = 0; k < d->keys.size(); k++) {
    keyStamps(*d, static_cast<uint16_t>(k + 1))[record] = d->next_stamp;
    orderInsert(d->keys[k].order, to[k], record);
  }
  d->next_stamp++;
  d->modified = true;
  copyBuffer(file, 1);
  d->current = record;
  d->position = to[d->current_key - 1];
  d->status = RepeatStatus(file, *d, record, d->position);
  return d->status;
}

Code updateRecord(uint16_t file) {
  Code code;
  DataFile* d = ChangeState(file, &code);
  if (d == nullptr) return code;
  if (d->current == kNoRecord) return NoCurrentRecord(*d);
  if (!isModified(file)) return err::Ok;
  const TextSlice working = recordBuffer(file, buffer::kWorking);
  if (Code bad = SliceStatus(working)) return bad;
  const uint32_t record = d->current;
  std::vector<EntryMove> moves(d->keys.size());
  std::vector<char> value;
  d->read_fault = 0;
  for (uint16_t k = 1; k <= d->keys.size(); k++) {
    const KeyIndex& key = d->keys[k - 1];
    value.resize(key.length);
    buildKeyValue(key, working.ptr, value.data());
    if (std::memcmp(heldKeyValue(*d, k, record), value.data(), key.length) == 0) continue;
    EntryMove& move = moves[k - 1];
    move.changed = true;
    if (Code missing = locateEntry(*d, k, record, &move.from)) return missing;
    move.to = upperBoundValue(*d, k, value.data());
    if (move.to > move.from) move.to--;
  }
  if (d->read_fault) return d->read_fault;
  if (Code failed = writeRecordBytes(*d, record, working.ptr)) return failed;
  holdKeyValues(*d, record, working.ptr);
  for (size_t k = 0; k < d->keys.size(); k++) {
    if (!moves[k].changed) continue;
    keyStamps(*d, static_cast<uint16_t>(k + 1))[record] = d->next_stamp;
    KeyIndex& key = d->keys[k];
    orderErase(key.order, moves[k].from);
    orderInsert(key.order, moves[k].to, record);
    d->modified = true;
  }
  d->next_stamp++;
  copyBuffer(file, 1);
  d->position = currentPosition(*d, d->position);
  d->status = filestatus::kFound;
  return d->status;
}

Code deleteRecord(uint16_t file, uint16_t flags) {
  Code code;
  DataFile* d = ChangeState(file, &code);
  if (d == nullptr) return code;
  if (d->current == kNoRecord) return NoCurrentRecord(*d);
  const TextSlice working = recordBuffer(file, buffer::kWorking);
  if (Code bad = SliceStatus(working)) return bad;
  const uint32_t record = d->current;
  std::vector<uint32_t> at(d->keys.size());
  d->read_fault = 0;
  for (uint16_t k = 1; k <= d->keys.size(); k++) {
    if (Code missing = locateEntry(*d, k, record, &at[k - 1])) return missing;
  }
  if (d->read_fault) return d->read_fault;
  std::vector<char> deleted(working.ptr, working.ptr + working.len);
  deleted[0] = kDeletedRecordMark;
  if (Code failed = writeRecordBytes(*d, record, deleted.data())) return failed;
  const KeyIndex& current = currentKey(*d);
  const char* held = heldKeyValue(*d, d->current_key, record);
  const std::vector<char> followed(held, held + current.length);
  for (size_t k = 0; k < d->keys.size(); k++) orderErase(d->keys[k].order, at[k]);
  d->free.push_back(record);
  d->modified = true;
  setBuffer(file, buffer::kWorking, MakeText(deleted.data(), d->record_length));
  d->current = kNoRecord;
  d->position = at[d->current_key - 1];
  d->status = filestatus::kFound;
  if (!(flags & kDeleteReadNext)) return d->status;
  return native::readByKey(file, kCurrentKeyNumber,
                           MakeText(followed.data(), static_cast<uint32_t>(followed.size())),
                           findflag::kNextGreater);
}

}  // namespace native
}  // namespace rt
