// Internal to the data file engine: the state of each open file and the
// steps its operations share.
//
// Each open file holds its whole index in memory: per key, the order of the
// live records (KeyOrder) and each record's key value, read from the data
// file the first time a search needs it and kept from then on, so a search
// never reads the data file twice for one record. Among equal key values an
// entry's stamp gives its place: the entries an opening found get their
// position, given when a key first needs stamps (an opening does no work per
// entry that a search may never ask for), later ones ever greater stamps, so
// "after the last equal" is where a new entry goes and (value, stamp) finds
// any entry by search.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/key_order.h"
#include "data/unset_allocator.h"
#include "foundation/text_slice.h"

namespace rt {

struct KeyIndex {
  KeyParts parts;
  uint16_t length = 0;
  std::vector<char, UnsetAllocator<char>> values;  // `length` bytes per record number
  std::vector<uint64_t> stamps;                    // per record number; empty until keyStamps
  KeyOrder order;
};

// The bytes of the data file's records, held once read so a walk along a
// key costs no system call per record. Blocks of neighbouring records are
// read at once; only record numbers the index counts are held, and every
// write of the engine goes to the file first and then here, so the bytes
// held are the file's. Dropped with the file's state at a close.
struct RecordCache {
  uint32_t block_records = 0;                   // records per block; 0 until first used
  std::vector<std::unique_ptr<char[]>> blocks;  // allocated when first reached
  std::vector<uint8_t> held;                    // per record number
};

// What an opening holds against other processes. An open file keeps them
// while it closes and opens again with other flags.
struct FileLocks {
  bool lock_file = false;  // this process made the lock file at lock_path
  std::string lock_path;
  int data_lock = -1;  // the descriptor locking the data file; -1 when none
};

struct DataFile {
  int stream = -1;  // the data file's stream; -1 when the file is closed
  uint16_t flags = 0;
  uint16_t current_key = 1;
  Code status = 2;                // of the last read, move, insert, ...
  uint32_t position = 0;          // in the current key's order
  uint32_t current = kNoRecord;   // the record the buffers were read from
  bool indexed = false;           // false when opened without index
  bool modified = false;          // the index differs from its file
  bool locked_elsewhere = false;  // another process held the lock at the opening
  uint16_t record_length = 0;
  uint32_t records = 0;        // N + F: record numbers in use
  std::vector<uint32_t> free;  // oldest deletion first
  std::vector<KeyIndex> keys;  // at least one
  std::vector<uint8_t> known;  // per record: its key values are held
  uint64_t next_stamp = 0;
  Code read_fault = 0;  // a key value could not be read (136), or its record is deleted (130)
  std::string damage;   // the index's fault found while open; no changes until closed
  std::string data_path, index_path;  // runtime paths
  std::vector<char> record;           // one record, for reading key values
  RecordCache cache;
  FileLocks locks;
};

// The file's state; null for a number that is not a file.
DataFile* fileState(uint16_t file);
// The state kept for file number 1..kMaxFiles, whatever the dictionary now
// holds (closing at the end of a run needs no dictionary); null otherwise.
DataFile* fileSlot(uint16_t file);
// The state of an open file: 141 for a number that is not a file, 169 when
// it is not open. `indexed` also asks for its index: 144 when it was opened
// without one.
DataFile* openState(uint16_t file, bool indexed, Code* code);

inline uint32_t liveCount(const DataFile& d) {
  return d.keys[0].order.size;
}
inline KeyIndex& currentKey(DataFile& d) {
  return d.keys[d.current_key - 1];
}

// The file's data and index paths and an empty KeyIndex per key (one
// without parts when the file has no key); the dictionary's error for a
// number that is not a file.
Code fileLayout(uint16_t file, std::string* data_path, std::string* index_path,
                std::vector<KeyIndex>* keys);

// Key k's stamps, per record number: given from the positions in its order
// when the key has none yet. Only inserts and updates give stamps, after
// this, so an order without stamps has lost entries at most and its
// positions still rank equal values as their stamps would.
std::vector<uint64_t>& keyStamps(DataFile& d, uint16_t k);

// The key's value built from a record's bytes, into `out` (key length bytes).
void buildKeyValue(const KeyIndex& key, const char* record, char* out);
// The record's held value of key k, read from the data file when not held.
// A failed read leaves spaces and sets read_fault, as does a record marked
// deleted (damage: key k lists it).
const char* heldKeyValue(DataFile& d, uint16_t k, uint32_t record);
// Holds the record's key values, built from its bytes.
void holdKeyValues(DataFile& d, uint32_t record, const char* bytes);

// First position whose key value, over the text's length, is not below the
// text.
uint32_t lowerBoundPrefix(DataFile& d, uint16_t k, const char* text, uint16_t length);
// First position whose key value is above `value` (a whole key value).
uint32_t upperBoundValue(DataFile& d, uint16_t k, const char* value);
// The position of the record's entry in key k's order: by its value and
// stamp, or when the order does not agree with its values, by record number.
// 141 when the record has no entry.
Code locateEntry(DataFile& d, uint16_t k, uint32_t record, uint32_t* position);
// The position of the current record's entry in the current key, or the
// given fallback when there is none.
uint32_t currentPosition(DataFile& d, uint32_t fallback);

// Reads record r into `out`, from the record cache when it holds it; 136
// when short. Offsets are 64-bit.
Code readRecordBytes(DataFile& d, uint32_t record, char* out);
// Writes a record, then holds it in the record cache; 137, latched for the
// "DataFile" module, on failure, with the cache as it was.
Code writeRecordBytes(DataFile& d, uint32_t record, const char* bytes);

// Sets the error text to `path` and latches `code` for the "DataFile" module.
Code fileError(Code code, const std::string& path);
// Records `what` as the damage of the file's index (the first found stays)
// and gives 130 with the index path and `what` as error text.
Code indexDamage(DataFile& d, const std::string& what);

// Reads record r, reached through the current key, into buffer 1 and 2, and
// makes it current; 130 (damage) when it is marked deleted. On failure no
// record is current.
Code takeRecord(uint16_t file, DataFile& d, uint32_t record);

}  // namespace rt
