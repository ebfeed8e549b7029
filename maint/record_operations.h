// The record operations behind a maintenance window's buttons and keys:
// write the record being edited when it changed, move to another record,
// start a new one, delete after confirmation, cancel with a data-loss
// warning. They work on the field window (field_window.h) and its main file.
//
// A window writes, updates or deletes only the record its fields show: one
// read by a move, a find or a search and loaded since the fields were last
// cleared. Clearing the fields also clears the main file's buffers (its
// position stays), so that what is typed next is a new record.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// Loads every field from the main file's current record with `flags` and
// keeps the values as saved values; the fields then show that record.
Code LoadRecordFields(uint16_t flags);
// Clears every field and the main file's buffers; no record is shown.
Code ClearRecordFields();

// The write-and-position step of word `word` (operation_words.h):
//  1. a delete without a record shown does nothing (0); otherwise it asks
//     message 0025 (default No): No gives 122;
//  2. a changed key 1 of the record shown shows 0024 and goes on with
//     word 0, the record as read back in buffer 1;
//  3. the values are kept as saved values;
//  4. the write, through RecordWriter with the screen's relation selector
//     and IK$(1) item 1 as check: an update or delete without a record
//     shown inserts when the word allows, else is status 5; an insert and
//     update word writes only a changed record;
//  5. after a write the file is reopened and SAVED$ runs;
//  6. positioning: a new record, a move (inside the key range IK$(1)), the
//     record after a deleted one, or none (buffer 2 becomes buffer 1);
//  7. a new record runs SET$ item 2;
//  8. a status with a text of message 0023 is shown as information;
//  9. a successful move loads the fields (230), anything else clears them.
// 0, a file status below 122, 122, or a runtime error.
Code CommitRecord(uint16_t word);

// Runs action `action` (its position in kActionWords) in the field window:
// SVE without a record is NEW; VOIDMODE% masks the word (without its
// insert bit a word still updates the record shown, else is Bad Key); a move writes
// nothing unless the fields show a record or a new one is being entered;
// an action that
// would drop unsaved changes asks message 0018 first; PgUp or PgDn on a
// field with UPDFIELDS$ recalculates the field instead. Gives the mode to
// continue in: 3 after a move, 8 after NEW, the current mode when nothing
// was done, 2 otherwise, 255 after a recalculation. A runtime error is
// shown here.
uint8_t RunAction(uint16_t action, uint16_t window);

// PgUp or PgDn on a field with UPDFIELDS$ recalculates the field instead of
// moving: its change steps run again (value flags 116, bit 64 of _SCRSTAT
// meanwhile). False when the last key or the field calls for none; true
// otherwise, with the steps' code in `code`.
bool RecalculateOnPageKey(uint16_t window, Code* code);

// The cancel command of window `window`: in modes above 2, unsaved changes
// (or window flag 128) ask message 0018: No gives 1, Yes starts a new record
// without writing. Then 8 (close the window) without a main file, in modes
// 0 and 1, and in mode 2 without a begin field; otherwise the mode becomes
// 0 (from 2) or 2 and the answer is 0: the caller clears the fields.
Code CancelRecord(uint16_t window);

// True when the main file's buffer 1 differs from buffer 2, or window flag
// 128 says to count the window as changed.
bool HasUnsavedChanges(uint16_t window);

}  // namespace rt
