// Checking an index against its data file, and writing an index from the
// data file alone. Both read the files on disk, not an open file's memory:
// use them on files no one has open.
//
// The data file is the truth: a record whose first byte is 27 is deleted,
// every other record is live.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/codes.h"

namespace rt {

// Appends one line per fault of the file's index: counts that do not match
// the data file's size, a key array that misses a live record or lists a
// deleted one or is out of key order, a free list that differs from the
// deleted records. Nothing appended means the index is sound. 0, or the
// dictionary's error for a number that is not a file.
Code checkIndex(uint16_t file, std::vector<std::string>* faults);

// Appends a fault line to a check's list; past 50 lines one more says that
// further faults are not listed, and the rest are dropped.
void addFault(std::vector<std::string>* faults, const std::string& line);

// Writes a new index from the data file: the deleted records as the free
// list in record-number order, each key's live records in key order, equal
// values in record-number order. 0; 130 with `problem` set when the data file
// cannot be read or is not a whole number of records, or the index cannot be
// written (nothing is changed then); the dictionary's error for a number
// that is not a file.
Code rebuildIndex(uint16_t file, std::string* problem);

}  // namespace rt
