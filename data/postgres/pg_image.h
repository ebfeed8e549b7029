// A data file with its index, in memory, between native files and tables:
// read from and written to either, keeping record numbers, each key's order
// among equal key texts and the free list with its records' bytes.
#pragma once

#include <cstdint>
#include <string>

#include "data/index_image.h"
#include "data/postgres/pg_table.h"
#include "foundation/codes.h"

namespace rt::pg {

struct FileImage {
  uint32_t records = 0;  // live and deleted
  std::string data;      // the records one after the other, deleted ones marked
  IndexImage index;      // the free list and the key orders of the live records
};

// Called after every kProgressEvery records copied.
inline constexpr uint64_t kProgressEvery = 10000;
using Progress = void (*)(uint16_t file, uint64_t records);

// Reads the data file and its index at these paths. A data file that is
// missing or empty reads as an empty file. 130 naming the file when the data
// file is not a whole number of records, or when the index is damaged or
// does not count every record of the data file.
Code readFiles(const Table& table, const std::string& data_path, const std::string& index_path,
               FileImage* image);
// Writes the data file and the index at these paths anew, each written
// beside its place and put there only when whole. 137 (data) or 130 (index)
// naming the file when a write fails; the file is then as it was.
Code writeFiles(const Table& table, const FileImage& image, const std::string& data_path,
                const std::string& index_path);

// Reads the table and its free list. Numbers below the highest that have
// no row (a new record whose transaction was taken back) come back as
// deleted records. Run it in a transaction of its own that reads one
// snapshot (kBeginSnapshot), so that rows, free list and orders agree.
Code readTable(const Table& table, FileImage* image);
// Makes the table anew from the image, in the caller's transaction: its
// rows, the stamps that keep each key's order, the free list and the
// sequences. 175 naming the table while another process has the file open
// to write. Gives the count of live records.
Code fillTable(const Table& table, const FileImage& image, Progress progress, uint64_t* count);

}  // namespace rt::pg
