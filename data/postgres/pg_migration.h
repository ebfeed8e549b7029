// Copying data files between native files and their tables on the server,
// both ways, keeping record numbers, each key's order among equal key texts
// and the free list.
#pragma once

#include <cstdint>
#include <string>

#include "data/postgres/pg_image.h"
#include "foundation/codes.h"

namespace rt::pg {

// Makes the file's table anew from its native data and index files, in one
// transaction (a failure leaves the table as it was). The native file is
// closed first; 130 naming the file when its data file and index do not
// agree; 175 while another process has the table's file open to write.
// Gives the count of records copied.
Code exportFile(uint16_t file, Progress progress, uint64_t* count);
// Writes the file's native data and index files anew from its table, read
// in one snapshot: each row at its record number, numbers without a row as
// deleted records (on the free list). An empty table leaves a missing data
// file missing; a missing table is 162 with message 0054. 175 while another
// process uses the native file. Gives the count of records.
Code importFile(uint16_t file, uint64_t* count);

// Writes every dictionary file's table, as native data and index files, to
// the folder (a runtime path that exists), all read in one snapshot: the
// same files a native backup holds, so either restore takes them. All or
// nothing: the files go to the work folder "~WORK" inside it first and into
// place only when every one is whole. A file without a table is left out,
// as a native backup leaves out a file never written; with no table at all
// the backup is 162 with message 0054 naming the first. A failed write gives
// its code naming the file.
Code backupTables(const std::string& folder);
// Makes the table of every dictionary file whose data file the folder holds
// anew from that file and its index, all in one transaction: a failure
// changes no table. Tables the folder has no file for are left alone. 175
// naming the table while another process has that file open to write; 130
// naming the file when a data file and its index do not agree.
Code restoreTables(const std::string& folder);

}  // namespace rt::pg
