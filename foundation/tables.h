// Table registry: 24 numbered growable tables of fixed-size records, the
// system-variable accessors over tables 7 and 8, and the pointer lists.
//
// Record addresses stay valid until their table grows or shrinks. Linked
// records are kept by index, so a table's growth never leaves a link dangling.
#pragma once

#include <cstdint>

#include "foundation/codes.h"
#include "foundation/limits.h"

namespace rt {

// Set-up, used by the memory set-up (memory.h): the registry is a tag-15
// block. 176 when it cannot be made.
Code TablesInit();
// Frees every table and the registry.
void TablesFree();
// Drops the registry without freeing (its blocks were freed by a forced leak check).
void TablesForget();

// Creates table t with `size`-byte records when absent, grows it to i + 1
// records (zero-filled), copies `record` in (when not null). Null when the
// record size differs.
void* TableSet(uint16_t t, uint16_t i, const void* record, uint16_t size);
void* TableGet(uint16_t t, uint16_t i);
Code TableRemove(uint16_t t, uint16_t i);
// Mode 0 record count, mode 1 record size; 0 when the table does not exist.
uint16_t TableInfo(uint16_t t, int mode);
void TableFree(uint16_t t);

// Pointer lists: table t (0..11) may link up to p(t) of its records.
uint16_t TableLink(uint16_t t, uint16_t i, const void* record, uint16_t size);
void* LinkedRecord(uint16_t t, uint16_t i);
Code TableUnlink(uint16_t t, uint16_t i);

// 16-bit system variables (table 7) and 64-bit system values (table 8).
int16_t SysIntGet(uint16_t n);
int16_t SysIntSet(uint16_t n, int16_t value);
bool SysIntTest(uint16_t n, uint16_t bits);
bool SysIntSetBits(uint16_t n, uint16_t bits, bool on);
int64_t SysValueGet(uint16_t n);
int64_t SysValueSet(uint16_t n, int64_t value);

}  // namespace rt
