// The indexed data file engine: each dictionary file is a data file of
// fixed-length records and an index file holding, per key, the record
// numbers of the live records in key order.
//
// An open file holds its whole index in memory and writes it back when it is
// closed. Operations work on the file's record buffers (record_buffers.h):
// buffer 1 is the record worked on, buffer 2 the record as read or written.
// Each open file has a current key and a current position in that key's
// order; reads and moves set them, and leave the record they read current.
// Operations give a status below 128 (kFound, kNotFound, kEndOfFile,
// kCleared, kRepeatedKey) or an error of 128 or more: 141 for a number that
// is not a file, 169 for a file that is not open, 144 for an index
// operation on a file opened without its index.
//
// The index and the data file always agree on disk after a close: a record
// is written before the index entries that point at it, nothing in the index
// changes when the write fails, and the index file is replaced whole.
//
// A damaged index is found where it is used: a key that lists a record
// marked deleted, or a free list that names a live record. The operation
// gives 130 with the index path and the fault as error text, and from then
// on inserts, updates and deletes give 130 until the file is closed;
// rebuildIndex (index_check.h) makes a sound index from the data file.
//
// The operations go to the back end in use (file_backend.h): native files,
// as described here, unless the program picked another.
//
// Between processes, one opening at a time may write a file: an opening for
// writing, or an exclusive one, locks the data file until it is closed or
// its process ends, and any other such opening is refused (175). A
// read-only opening is never refused by it; while the file is locked
// elsewhere it reads the records that its index counted at its opening.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

namespace filestatus {
inline constexpr Code kFound = 0;
inline constexpr Code kNotFound = 1;   // positioned on the next greater key
inline constexpr Code kEndOfFile = 2;  // no record there
inline constexpr Code kCleared = 3;    // buffers cleared, no record
inline constexpr Code kRepeatedKey = 6;
// An update or delete found the record changed or deleted by another
// operator since it was read: nothing was written.
inline constexpr Code kConcurrentChange = 7;
}  // namespace filestatus

namespace fileopen {
inline constexpr uint16_t kReadOnly = 1;
inline constexpr uint16_t kExclusive = 2;    // with a lock file
inline constexpr uint16_t kMakeCurrent = 8;  // also makes it _CURFIL
inline constexpr uint16_t kDataOnly = 0x10;  // no index
}  // namespace fileopen

// readByKey flags.
namespace findflag {
inline constexpr uint16_t kPrepare = 1;      // not found: clear, put the key in
inline constexpr uint16_t kNextGreater = 2;  // not found: read the next greater
}  // namespace findflag

// moveTo flags: one of the directions, optionally with kClear or kAccept.
namespace moveflag {
inline constexpr uint16_t kClear = 1;   // clear the buffers, status kCleared
inline constexpr uint16_t kAccept = 2;  // status kNotFound still reads
inline constexpr uint16_t kNext = 0x10;
inline constexpr uint16_t kPrevious = 0x14;
inline constexpr uint16_t kBottom = 0x20;
inline constexpr uint16_t kTop = 0x24;
inline constexpr uint16_t kDirection = 0x34;
}  // namespace moveflag

inline constexpr uint16_t kPrefixBackward = 4;  // prefixCheck: walking backward
inline constexpr uint16_t kInsertMissing = 4;   // forEachPrefix: insert when absent
inline constexpr uint16_t kDeleteReadNext = 2;  // deleteRecord: read the follower
inline constexpr uint16_t kCurrentKeyNumber = 65535;
inline constexpr uint32_t kNoRecord = 0xFFFFFFFF;  // no current record

// ---- Opening and closing ----

// Opens data file and index. Flags: fileopen::*. Opening a file again with the
// same flags does nothing; with other flags it is closed and opened anew.
// 168 for a number that is not a file; 175 when another process holds the
// data file's lock, or the lock file of an exclusive opening exists (made
// by another opening), with the path and why as error text: another process
// is using the file, or no process is and the lock file was left over;
// 65535 when the data file cannot be opened; 130, with the index path as
// error text, when the index cannot be used: it is unreadable, its counts or
// entries are impossible, or it does not account for every record of the
// data file (missing or empty beside records, or a data file longer than
// N + F records or not a whole number of records, unless another process
// holds the lock) — the index is then rebuilt from the data file. A failed
// opening leaves nothing open, no lock file and no lock. The opening ends on
// the first record; when that record cannot be read the opening still
// succeeds, with no record current.
Code openFile(uint16_t file, uint16_t flags);
// Writes the index when it changed, closes the data file, removes the lock
// file and gives up the data file's lock. 0 for a file not open; 130 when the index could not be
// written (the file is closed all the same; the index on disk is then the one before).
Code closeFile(uint16_t file);
// Writes the index, reopens the data file with the same flags and reloads
// the index; the current key and record stay. 131 when the data file cannot
// be reopened (the file is then closed).
Code reopenFile(uint16_t file);
// Closes every open file; the first error of the closes.
Code closeAllFiles();
// True when this process has the file open.
bool fileIsOpen(uint16_t file);

// ---- Reading and moving ----

// Makes `key` current (kCurrentKeyNumber keeps it) and finds the first
// record whose key begins with the text (cut to the key's length; an empty
// text is " "). Status kFound reads the record into buffers 1 and 2; so does
// kNotFound with findflag::kNextGreater. Otherwise findflag::kPrepare clears the
// buffers and puts the text into the key's fields. 168 for a bad key; 130
// when the search or the read reaches a record marked deleted.
Code readByKey(uint16_t file, uint16_t key, TextSlice text, uint16_t flags);
// Moves along the current key (moveflag::*): the record moved to is read into
// buffers 1 and 2; before the first record the status is kNotFound at the
// first, past the last kEndOfFile at the last, and the buffers are cleared
// unless moveflag::kAccept reads on kNotFound. 130 when the record moved to
// is marked deleted: the position is that record's, none is current.
Code moveTo(uint16_t file, uint16_t flags);
// After a move: the last status when above kNotFound; 0 for an empty prefix;
// else kEndOfFile when the current record's key has gone past the prefix
// (with kPrefixBackward: below it), otherwise the last status.
Code prefixCheck(uint16_t file, uint16_t flags, TextSlice prefix);
// moveTo, then prefixCheck; the result is stored as the last status.
Code moveAndCheck(uint16_t file, uint16_t flags, TextSlice prefix);

// ---- Changing ----

// Inserts buffer 1 as a new record, in the most recently freed record number
// or at the end; it becomes current. kRepeatedKey when the file has no field
// "N_LINE" and another record has the same current-key value (the record
// stays). 137 when the record cannot be written, 130 when the free record
// to be reused is not marked deleted (nothing changes).
Code insertRecord(uint16_t file);
// Writes buffer 1 over the current record and moves its entries in the keys
// whose values changed. kEndOfFile with no current record; 0 when buffer 1
// equals buffer 2; 137 when the write fails, 141 when the record has no
// entry (nothing changes).
Code updateRecord(uint16_t file);
// Deletes the current record: its entries go, its number joins the free list
// and it is written with byte 27 first. kEndOfFile with no current record;
// 137 or 141 as updateRecord. With kDeleteReadNext the record that followed
// it in the current key is read (readByKey with findflag::kNextGreater), and the
// status is that read's.
Code deleteRecord(uint16_t file, uint16_t flags);

// Called per record by forEachPrefix with the record in the buffers; an
// error (128 or more) ends the walk.
using PrefixHandler = Code (*)(uint16_t file, void* argument);
// Calls the handler for each record whose key begins with the text and
// updates the record after it. With kInsertMissing, when none is found a
// record holding only the key text is inserted first (and _RELRES set to 4).
// The current key, record, status and buffers are as before the call.
Code forEachPrefix(uint16_t file, uint16_t key, TextSlice text, uint16_t flags,
                   PrefixHandler handler, void* argument);

// ---- Records and positions ----

// Reads record r into buffer 1, 2, or 3 (buffer 1, then copied to 2); 136
// when short. The current record does not change.
Code readRecord(uint16_t file, uint32_t record, uint16_t which);
// Writes buffer 1 as record r, not touching the index; 137 on failure.
Code writeRecord(uint16_t file, uint32_t record);
// The record at the current position of the current key; kNoRecord when
// there is none.
uint32_t currentRecordNumber(uint16_t file);
// The current key's number; 0 for a file that is not open.
uint16_t currentKeyNumber(uint16_t file);
// Makes `key` current (kCurrentKeyNumber keeps it); the position follows the
// current record into that key's order. 168 for a bad key.
Code setCurrentKey(uint16_t file, uint16_t key);
// The status of the file's last read, move or change (kEndOfFile before any);
// 141 for a number that is not a file.
Code lastStatus(uint16_t file);
// The count of live records of a file open with its index; false for a file
// not open so.
bool liveRecords(uint16_t file, uint32_t* count);

// ---- Units of work ----

// Changes made between beginFileWork and endFileWork are one unit: where
// the back end can (a database server), endFileWork(false), or any failure
// inside, takes back every change of the unit, and others see none of it
// until endFileWork(true); endFileWork(true) after a failure inside gives
// 162, the unit not kept. A unit taken back also puts back the buffers,
// key, position and status every file open when it began had then. Units
// nest; only the outermost one counts. Native files write at once and keep
// what was written. Both give the back end's error (162 on a database
// server) or 0.
Code beginFileWork();
Code endFileWork(bool keep);
// Whether the back end in use takes back a unit of work; where it does
// not, a caller that must undo a failed unit does it by hand.
bool fileWorkTakesBack();

}  // namespace rt
