// Internal to the dictionary: its records in the table registry.
//
// A file's fields are the records first_field .. first_field + fields - 1 of
// the field table, its keys first_key .. first_key + keys - 1 of the key
// table: fields are only ever added to the last file, and keys only to the
// last keyed file or a later one. Pointers stay valid until a table grows.
#pragma once

#include <cstdint>

#include "data/dictionary.h"

namespace rt {

// _AUXSTAT bit that keeps file names in the case they were defined in.
inline constexpr uint16_t kAuxKeepCase = 0x8;

struct FileRecord {
  uint8_t n = 0;  // the number of the file line, the designer's own
  uint16_t fields = 0;
  uint16_t record_length = 0;
  uint16_t keys = 0;
  uint16_t first_field = 0;
  uint16_t first_key = 0;
};

// The record of file 1..fileCount, or null.
FileRecord* FileAt(uint16_t file);
// The record of field 1..fields of a file, or null.
FieldInfo* FieldAt(uint16_t file, uint16_t field);
// The parts of key 1..keys of a file, or null.
KeyParts* KeyAt(uint16_t file, uint16_t key);

// The value of a text of decimal digits only, or -1 for any other text (an
// empty one included) and for values above 65535.
int32_t DigitsValue(TextSlice t);

}  // namespace rt
