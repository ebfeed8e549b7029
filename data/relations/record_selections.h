// Record selections: the record numbers a walk through one key of a data
// file found, kept so that the records can be read again by their position
// in the selection, in the order the walk found them.
//
// Selections take one of kSelectionSlots slots shared by all files; each
// file holds up to kSelectionDepth of them, the newest current, the others
// saved until it is released. Record numbers are 32-bit, in a block of tag
// kTagDataFiles that grows by kSelectionGrowth entries. Selections are not
// kept with the file: they live until released, or until the memory's
// teardown frees what is left.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// SelectRecords mode: the walk starts after the records whose key begins
// with the from-key, not at them.
inline constexpr uint16_t kSelectAfter = 2;
// SelectRecords maximum: no limit.
inline constexpr uint16_t kSelectAll = 65535;

// Makes `key` the file's current key, reads from the from-key on (the next
// greater key accepted; with kSelectAfter from the key just above every key
// that begins with it) and selects, up to `most` records, those whose key
// is within the bound (prefixCheck; empty: to the end) and for which the
// condition holds (WalkMatching). 0 when records were selected: the new
// selection is current and the older ones are saved. Otherwise the file's
// selections and record buffers are as before the call: 2 when none was
// found; 163 for a key the file lacks; 168 when the file holds
// kSelectionDepth selections or no slot is free; 145 when the array cannot
// grow or a selection would pass kSelectionMost records; the walk's error
// (a condition's code of 122 or more, the engine's).
Code SelectRecords(uint16_t file, uint16_t key, TextSlice from, TextSlice bound, uint16_t most,
                   uint16_t mode, TextSlice condition);
// The number of records of the file's current selection; 0 without one.
uint16_t SelectionCount(uint16_t file);
// Reads the record at `position` (0-based) of the file's current selection
// into buffer 1, 2 or both (buffer::*, as readRecord). 168 without a
// current selection or for a position not below the count; kEndOfFile,
// with the buffers as they were, when the record was deleted since.
Code ReadSelected(uint16_t file, uint16_t which, uint16_t position);
// Frees the file's current selection; the newest saved one becomes current.
void ReleaseSelection(uint16_t file);

}  // namespace rt
