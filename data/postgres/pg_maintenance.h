// Checking, rebuilding and reorganising a data file's table on the server,
// as check, rebuild and reorganise do for native files (index_check.h,
// data_maintenance.h). Each works in one transaction; a missing table is 162
// with message 0054. Rebuild and reorganise are refused (175 naming the
// table) while another process has the file open to write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/codes.h"

namespace rt::pg {

// Appends one line per fault of the table, as checkIndex does: a row whose
// field columns are not of the fields' widths or whose record number is out
// of range or held by another row too, a key column that is not the key text of its row's record,
// two rows of one key sharing a stamp (their order is then undefined), a free list that lists a
// live record or a number twice, and a sequence that would give a record number or stamp already
// taken.
Code checkTable(uint16_t file, std::vector<std::string>* faults);

// Makes each key column anew from the dictionary's key and the record
// bytes, numbers each key's stamps afresh in the order they give (ties by
// record number), drops from the free list what is not free, and sets the
// sequences past every number taken. A row that is not of the record's
// length, or whose number is out of range or held twice, refuses it (130
// naming the record); nothing is changed then.
Code rebuildTable(uint16_t file);

// As a native reorganise: the live records numbered from 0 in their order,
// the free list emptied, the key columns made anew, and equal keys in record
// order. Refused as rebuildTable is.
Code reorganiseTable(uint16_t file);

}  // namespace rt::pg
