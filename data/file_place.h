// A data file's place: its current key, position, record, last status and
// record buffers, kept across work that reads or writes the file, so that
// the caller finds the file as it left it.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/text_slice.h"

namespace rt {

struct FilePlace {
  uint16_t key = 1;
  Code status = 0;
  uint32_t position = 0;
  uint32_t current = 0;
  std::string buffers;  // the pair, buffer 1 first
  // Where a back end that places by key keeps the position: the entry's key
  // text and stamp (position holds its record number); empty past the end.
  std::string point;
  int64_t stamp = 0;
};

// Keeps the open file's place; the engine's error for a file that is not
// open or not indexed.
Code SavePlace(uint16_t file, FilePlace* place);
// Puts the place back; the position follows the kept record, which may have
// moved in its key's order since.
void RestorePlace(uint16_t file, const FilePlace& place);

}  // namespace rt
