/*
 * Saves and restores a native file's place. SavePlace copies the open file's key, status,
 * position, current record and record-buffer pair into a FilePlace. RestorePlace writes them back
 * into the same file's state, so work done between the two calls leaves the file as it found it.
 */
#include "data/file_place.h"

#include <algorithm>

#include "data/data_file_state.h"
#include "data/native_files.h"
#include "data/record_buffers.h"

namespace rt {

namespace native {

Code SavePlace(uint16_t file, FilePlace* place) {
  Code code;
  const DataFile* d = openState(file, true, &code);
  if (d == nullptr) return code;
  const TextSlice pair = recordBuffer(file, buffer::kPair);
  if (Code bad = SliceStatus(pair)) return bad;
  place->key = d->current_key;
  place->status = d->status;
  place->position = d->position;
  place->current = d->current;
  place->buffers.assign(pair.ptr, pair.len);
  return err::Ok;
}

void RestorePlace(uint16_t file, const FilePlace& place) {
  Code code;
  DataFile* d = openState(file, true, &code);
  if (d == nullptr) return;
  d->current_key = place.key;
  d->status = place.status;
  d->current = place.current;
  d->read_fault = 0;
  // The kept position is capped at the live record count, so a file that has lost records is not
  // placed past its end. A kept 10 with 7 live gives 7.
  d->position = currentPosition(*d, std::min(place.position, liveCount(*d)));
  setBuffer(file, buffer::kPair, TextOf(place.buffers));
}

}  // namespace native
}  // namespace rt
