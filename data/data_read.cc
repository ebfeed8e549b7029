// Reading by key, moving along a key, and the record-level reads and writes.
#include <algorithm>
#include <cstring>

#include "data/data_file_state.h"
#include "data/data_files.h"
#include "data/record_buffers.h"

namespace rt {

namespace {

// Clears both buffers: no record is current.
void Clear(uint16_t file, DataFile& d) {
  // kNoRecord means no record is current; updateRecord and deleteRecord stop with end of file when
  // they find it.
  clearBuffers(file, 1);
  d.current = kNoRecord;
}

// The status is kept on the file so that lastStatus and prefixCheck can read it later; returning
// it lets each caller finish with one statement.
Code Store(DataFile& d, Code status) {
  d.status = status;
  return status;
}

}  // namespace

Code readByKey(uint16_t file, uint16_t key, TextSlice text, uint16_t flags) {
  Code code;
  DataFile* d = openState(file, true, &code);
  if (d == nullptr) return code;
  if (Code bad = SliceStatus(text)) return bad;
  // Any key other than kCurrentKeyNumber is checked and becomes the current key, even when the
  // search that follows finds nothing.
  if (key != kCurrentKeyNumber) {
    if (Code bad = checkKey(file, key)) return bad;
    d->current_key = key;
  }
  if (text.empty()) text = T(" ");
  const uint16_t k = d->current_key;
  // At most the key's length is compared: a 10-byte text on a 6-byte key compares 6 bytes, and a
  // 3-byte text compares 3, so it works as a prefix.
  const uint16_t length = std::min(text.len, d->keys[k - 1].length);
  // The search reports a read failure through read_fault rather than its result, so the field is
  // cleared first and only this search's failure is returned.
  d->read_fault = 0;
  const uint32_t at = lowerBoundPrefix(*d, k, text.ptr, length);
  if (d->read_fault) return d->read_fault;
  Code status = filestatus::kNotFound;
  // A position equal to the live count lies past the last entry of the key's order.
  if (at == liveCount(*d)) {
    status = filestatus::kEndOfFile;
  } else if (std::memcmp(heldKeyValue(*d, k, orderAt(d->keys[k - 1].order, at)), text.ptr,
                         length) == 0) {
    status = filestatus::kFound;
  }
  // The position is kept even when nothing matched, so a later moveTo goes on from where the
  // search stopped.
  d->position = at;
  d->current = kNoRecord;
  // With kNextGreater, a kNotFound search still takes the record at that position, and the status
  // stays kNotFound.
  if (status == filestatus::kFound ||
      (status == filestatus::kNotFound && (flags & findflag::kNextGreater))) {
    if (Code failed = takeRecord(file, *d, orderAt(d->keys[k - 1].order, at))) return failed;
  } else if (flags & findflag::kPrepare) {
    code = prepareByKey(file, k, MakeText(text.ptr, length), findflag::kPrepare);
    if (code >= err::FirstError) return code;
  }
  return Store(*d, status);
}

Code moveTo(uint16_t file, uint16_t flags) {
  Code code;
  DataFile* d = openState(file, true, &code);
  if (d == nullptr) return code;
  if (flags & moveflag::kClear) {
    Clear(file, *d);
    return Store(*d, filestatus::kCleared);
  }
  const uint32_t live = liveCount(*d);
  // An empty file clears the buffers and resets the position whatever direction was asked.
  if (live == 0) {
    Clear(file, *d);
    d->position = 0;
    return Store(*d, filestatus::kEndOfFile);
  }
  int64_t to;
  switch (flags & moveflag::kDirection) {
    case moveflag::kTop:
      to = 0;
      break;
    case moveflag::kBottom:
      to = int64_t{live} - 1;
      break;
    case moveflag::kPrevious:
      to = int64_t{d->position} - 1;
      break;
    default:
      to = int64_t{d->position} + 1;
      break;
  }
  Code status = filestatus::kFound;
  // Out-of-range moves are clamped. From position 0, kPrevious gives -1, which stays at 0 with
  // kNotFound. From position live, kPrevious gives live-1 with kFound, and the default move gives
  // live+1, clamped to live-1 with kEndOfFile.
  if (to < 0) {
    to = 0;
    status = filestatus::kNotFound;
  } else if (to >= live) {
    to = int64_t{live} - 1;
    status = filestatus::kEndOfFile;
  }
  d->position = static_cast<uint32_t>(to);
  // kAccept takes the top record after a kNotFound move; end of file always clears the buffers.
  if (status == filestatus::kFound ||
      (status == filestatus::kNotFound && (flags & moveflag::kAccept))) {
    if (Code failed = takeRecord(file, *d, orderAt(currentKey(*d).order, d->position))) {
      return failed;
    }
  } else {
    Clear(file, *d);
  }
  return Store(*d, status);
}

Code prefixCheck(uint16_t file, uint16_t flags, TextSlice prefix) {
  Code code;
  DataFile* d = openState(file, true, &code);
  if (d == nullptr) return code;
  if (Code bad = SliceStatus(prefix)) return bad;
  // A stored status above kNotFound is returned unchanged.
  if (d->status > filestatus::kNotFound) return d->status;
  if (prefix.empty()) return filestatus::kFound;
  if (d->position >= liveCount(*d)) return filestatus::kEndOfFile;
  const uint16_t k = d->current_key;
  const uint16_t length = std::min(prefix.len, d->keys[k - 1].length);
  d->read_fault = 0;
  const char* value = heldKeyValue(*d, k, orderAt(d->keys[k - 1].order, d->position));
  if (d->read_fault) return d->read_fault;
  const int c = std::memcmp(value, prefix.ptr, length);
  // Going forward, a current value above the prefix means the entries with that prefix are passed.
  // Going backward, a value below it means the same.
  const bool past = (flags & kPrefixBackward) ? c < 0 : c > 0;
  return past ? filestatus::kEndOfFile : d->status;
}

Code moveAndCheck(uint16_t file, uint16_t flags, TextSlice prefix) {
  Code status = moveTo(file, flags);
  if (status >= err::FirstError) return status;
  status = prefixCheck(file, flags, prefix);
  if (status >= err::FirstError) return status;
  // The prefix result is stored so that lastStatus reports it, not the move's status.
  return Store(*fileState(file), status);
}

Code readRecord(uint16_t file, uint32_t record, uint16_t which) {
  Code code;
  DataFile* d = openState(file, false, &code);
  if (d == nullptr) return code;
  // which must lie in the range kWorking..kPair.
  if (which < buffer::kWorking || which > buffer::kPair) return err::BadInputData;
  if (Code failed = readRecordBytes(*d, record, d->record.data())) return failed;
  const TextSlice bytes = MakeText(d->record.data(), d->record_length);
  // The record is read by record number, not by key position; kAsRead fills only that buffer.
  if (which == buffer::kAsRead) return setBuffer(file, buffer::kAsRead, bytes);
  code = setBuffer(file, buffer::kWorking, bytes);
  // For kPair, the working buffer is filled and then copyBuffer(file, 1) copies it.
  if (code == err::Ok && which == buffer::kPair) code = copyBuffer(file, 1);
  return code;
}

Code writeRecord(uint16_t file, uint32_t record) {
  Code code;
  DataFile* d = openState(file, false, &code);
  if (d == nullptr) return code;
  const TextSlice working = recordBuffer(file, buffer::kWorking);
  if (Code bad = SliceStatus(working)) return bad;
  // The working buffer's bytes go to the record number as they are; no key order, current record
  // or status changes here.
  return writeRecordBytes(*d, record, working.ptr);
}

uint32_t currentRecordNumber(uint16_t file) {
  Code code;
  DataFile* d = openState(file, true, &code);
  if (d == nullptr || d->position >= liveCount(*d)) return kNoRecord;
  // The position is turned into a record number through the current key's order.
  return orderAt(currentKey(*d).order, d->position);
}

Code lastStatus(uint16_t file) {
  Code code;
  const DataFile* d = openState(file, false, &code);
  return d != nullptr ? d->status : filestatus::kEndOfFile;
}

uint16_t currentKeyNumber(uint16_t file) {
  Code code;
  const DataFile* d = openState(file, true, &code);
  return d != nullptr ? d->current_key : 0;
}

Code setCurrentKey(uint16_t file, uint16_t key) {
  Code code;
  DataFile* d = openState(file, true, &code);
  if (d == nullptr) return code;
  // kCurrentKeyNumber leaves everything as it is.
  if (key == kCurrentKeyNumber) return err::Ok;
  if (Code bad = checkKey(file, key)) return bad;
  d->current_key = key;
  d->read_fault = 0;
  // The old position is capped at the live count, then currentPosition finds the matching position
  // in the new key's order.
  d->position = currentPosition(*d, std::min(d->position, liveCount(*d)));
  return d->read_fault;
}

}  // namespace rt
