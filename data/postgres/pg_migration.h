// Copying data files between native files and their tables on the server,
// both ways, keeping record numbers, each key's order among equal key texts
// and the free list.
#pragma once

#include <cstdint>

#include "foundation/codes.h"

namespace rt::pg {

inline constexpr uint64_t kProgressEvery = 10000;

// Called after every kProgressEvery records copied.
using Progress = void (*)(uint16_t file, uint64_t records);

// Makes the file's table anew from its native data and index files, in one
// transaction (a failure leaves the table as it was). The native file is
// closed first. Gives the count of records copied.
Code exportFile(uint16_t file, Progress progress, uint64_t* count);
// Writes the file's native data and index files anew from its table: each
// row at its record number, numbers without a row as deleted records (on
// the free list). An empty table leaves a missing data file missing. Gives
// the count of records.
Code importFile(uint16_t file, uint64_t* count);

}  // namespace rt::pg
