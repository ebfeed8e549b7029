// The dictionary's records: lookup by file, field and key number.
#include "data/dictionary_store.h"

#include <initializer_list>

#include "foundation/env_slots.h"
#include "foundation/tables.h"

namespace rt {

// File numbers start at 1. Number 0 is refused before file - 1 is formed, and file n is entry n -
// 1 of the file table.
FileRecord* FileAt(uint16_t file) {
  if (file == 0) return nullptr;
  return static_cast<FileRecord*>(TableGet(kTableFiles, static_cast<uint16_t>(file - 1)));
}

// A file's fields are consecutive entries of the shared field table. With first_field 20, field 3
// is entry 22.
FieldInfo* FieldAt(uint16_t file, uint16_t field) {
  const FileRecord* f = FileAt(file);
  if (f == nullptr || field == 0 || field > f->fields) return nullptr;
  return static_cast<FieldInfo*>(
      TableGet(kTableFields, static_cast<uint16_t>(f->first_field + field - 1)));
}

// Keys use the same layout in the key table: with first_key 5, key 2 is entry 6.
KeyParts* KeyAt(uint16_t file, uint16_t key) {
  const FileRecord* f = FileAt(file);
  if (f == nullptr || key == 0 || key > f->keys) return nullptr;
  return static_cast<KeyParts*>(
      TableGet(kTableKeys, static_cast<uint16_t>(f->first_key + key - 1)));
}

// Stops with -1 as soon as the value passes NotFound, so the int32_t never overflows even on a
// long text. For example, "012" gives 12.
int32_t DigitsValue(TextSlice t) {
  if (t.is_error() || t.empty()) return -1;
  int32_t value = 0;
  for (uint16_t i = 0; i < t.len; i++) {
    if (t.at(i) < '0' || t.at(i) > '9') return -1;
    value = value * 10 + (t.at(i) - '0');
    if (value > NotFound) return -1;
  }
  return value;
}

uint8_t fileCount() {
  return static_cast<uint8_t>(TableInfo(kTableFiles, 0));
}

// Frees the three record tables and empties the name, folder, field-name and relation groups,
// which are indexed by the same numbers.
void clearDictionary() {
  for (uint16_t t : {kTableFiles, kTableFields, kTableKeys}) TableFree(t);
  for (uint16_t g : {kGroupFileNames, kGroupFileFolders, kGroupFieldNames, kGroupRelations}) {
    EnvTruncate(g, 0);
  }
}

}  // namespace rt
