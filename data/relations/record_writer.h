// The record writer: inserts, updates or deletes a record of a data file
// together with its relational updates, the definitions of
// relation_definitions.h run with _SGN -1 over the old values and 1 over
// the new ones.
//
// Nothing is undone: when a relational update fails after its record was
// written, the record stays written, the statements run before the failing
// one keep their writes, and the writer's result is the error.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// The write bits. The write itself is chosen by add, remove and write
// alone: add + write inserts, add + remove + write updates, remove + write
// deletes; other bits a caller's word carries are ignored.
namespace writebit {
inline constexpr uint16_t kAdd = 256;     // relational update over the new values
inline constexpr uint16_t kRemove = 512;  // relational update over the old values
inline constexpr uint16_t kWrite = 1024;
inline constexpr uint16_t kCheck = 2048;  // the record check first
inline constexpr uint16_t kNoRelations = 4096;
inline constexpr uint16_t kInsert = kAdd | kWrite;
inline constexpr uint16_t kUpdate = kAdd | kRemove | kWrite;
inline constexpr uint16_t kDelete = kRemove | kWrite;
}  // namespace writebit

// The record check refused the record: key 1 blank, a check expression that
// does not depend on the record, or (an insert) key 1 taken.
inline constexpr Code kBadKey = 5;

// _UPSTAT bits the writer reads.
inline constexpr uint16_t kUpStatRelations = 1;  // relational updates run
inline constexpr uint16_t kUpStatAnyKey = 64;    // an insert may repeat key 1

// Runs the expressions over the file's record with _SGN 1 (`sign`
// writebit::kAdd: buffer 1) or -1 (writebit::kRemove: buffer 2, the old
// values, in buffer 1 for the run), with the file current and bit 32 of
// _UPSTAT set when bit 2048 of _AUXSTAT is. Afterwards _SGN is 0, the bit
// cleared, and the file's buffers, key, position and status are as before.
// 0 without running when bit 1 of _UPSTAT is clear; else the expressions'
// error, or the engine's for a file that is not open.
Code RunRelations(uint16_t sign, uint16_t file, TextSlice expressions);

// Writes buffer 1 of the file as the bits say, with the relation selector
// (relation_definitions.h; "NONE" runs no relational update) and an
// optional check expression, whose results over the record and over a
// blanked buffer 1 must differ for the check to pass.
//  1. With writebit::kCheck: the check; for an insert without bit 64 of
//     _UPSTAT, also no record may have the record's key 1. A refusal is
//     kBadKey: nothing is written and nothing runs.
//  2. Unless relations are off, the file's definitions are loaded when they
//     are not, and the selector is evaluated: an error stops the write.
//  3. The write: insertRecord, updateRecord, or deleteRecord without moving
//     on. An error, or a status other than 0 and kRepeatedKey, ends the
//     call with it: nothing was written.
//  4. The relational updates: an update or a delete runs -1 over the record
//     as it was, an insert or an update then 1 over the record as written.
//     An insert with kRepeatedKey is written, so its updates run too.
// The whole run is one unit of work (beginFileWork): on a back end that can
// take changes back, an error part way leaves nothing of the run written.
// Gives the first error, else the write's status. The file's buffers and
// position are left on the written record (a deleted one: none current).
Code RecordWriter(uint16_t bits, uint16_t file, TextSlice selector, TextSlice check);

}  // namespace rt
