// Relation runs: from the current record of one file, find the record of
// another file that a dictionary relation points at, and read, update,
// create or delete it. The work behind the expression function FILEREL.
//
// A relation of file a towards file b is two entries of a's relation text
// (dictionary.h): "<b>R<k>K<n>" gives, for relation k, the key n of file b,
// and the named parameter of that name holds the expression R that builds
// the key value from a's fields. One REL.DAT line holds both, as in
// "61:2R1K1=CLIENT{1}"; an expression with spaces, ":", "/" or "&" is
// quoted: "61:2R4K1='FN$MIDS(CLIENT{1}; 1; 2)'".
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// RelationRun flags; bits 1 and 2 are the read flags of readByKey
// (findflag::kPrepare, findflag::kNextGreater).
namespace relflag {
inline constexpr uint16_t kInsert = 4;    // create the related record when missing
inline constexpr uint16_t kOnlyRead = 8;  // never write; with kInsert: delete
inline constexpr uint16_t kDelete = kInsert | kOnlyRead;
}  // namespace relflag

// _UPSTAT bits a relation run reads.
inline constexpr uint16_t kUpStatOwnRelationRun = 4;  // FILEREL calls the application's run
inline constexpr uint16_t kUpStatPrefixRun = 32;      // update every record under the key

// The type of an application's own relation run (callback slot
// kRelationRunSlot).
using RelationRunner = Code (*)(uint16_t file_a, uint16_t file_b, uint16_t key, uint16_t flags,
                                TextSlice expressions);

// Runs relation `key` of file a towards file b with the expression list X
// (`expressions`) and gives the last status (below 128) or the first error.
// V, the value of R as text, is looked for under key n of b; the records of
// a are not touched.
//  - Normal mode: reads b by key n with V (flags & 3 as read flags; flag 2
//    only when V is not blank or bit 64 of _SCRSTAT is set). Found with
//    relflag::kDelete: deletes it, _RELRES 12. Otherwise, without kOnlyRead:
//    found and X not empty, or not found with kInsert, runs X over b's buffers
//    and updates the record or inserts a new one made from V (_RELRES 4 when
//    the read gave kEndOfFile). Then, with flag 2 and bit 64 of _SCRSTAT,
//    moves on (backward when _LASTKEY is 23), with kOnlyRead until X as a
//    condition holds; _RELRES becomes 2 and bit 64 of _SCRSTAT is cleared.
//  - Prefix mode (bit 32 of _UPSTAT, flags without kDelete): runs X over
//    and updates every record of b whose key n begins with V, first
//    inserting one made from V when there is none and kInsert is set.
// When X fails nothing is written and b's buffer 1 goes back to the record
// as read. 163 with the error text "Relation:<name>" when the relation or
// its expression is missing or V is empty; 168 for a or b not a file, or a
// key n that b lacks; 169 when b is not open; R's own error when it fails.
Code RelationRun(uint16_t file_a, uint16_t file_b, uint16_t key, uint16_t flags,
                 TextSlice expressions);

// Makes FILEREL (file b [; key k [; flags [; X]]]) run relations from the
// current file: b a number or a file name (161 for an unknown name, absent
// the current file), k 1 and flags 0 by default. With bit 4 of _UPSTAT and a
// function in slot kRelationRunSlot, that function runs instead. FILEREL
// yields the status as a number; errors are its code.
void InstallRelationRun();

}  // namespace rt
