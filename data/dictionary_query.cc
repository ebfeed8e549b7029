// Questions to the dictionary about files, fields and keys by number.
#include "data/dictionary_store.h"
#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"

namespace rt {

namespace {

// Records DataOutBound with the two numbers put into the message and returns the code that
// SetErrorText gives back. For example, file 3 and field 9 give "(File:3, Field:9)".
Code OutOfBound(const char* format, uint16_t file, uint16_t n) {
  AreaMark mark;
  return SetErrorText(err::DataOutBound, FormatText(40, format, file, n), false);
}

}  // namespace

// A text that is in error gives 0. An empty name gives the current file. Any other name is either
// a file number or a file name.
uint8_t fileNumber(TextSlice name) {
  if (name.is_error()) return 0;
  if (name.empty()) return currentFile(0);
  uint8_t count = fileCount();
  int32_t n = DigitsValue(name);
  // A name made only of digits is always taken as a number and never searched as a name. With 5
  // files, "3" gives 3 while "7" and "0" give 0.
  if (n >= 0) return n >= 1 && n <= count ? static_cast<uint8_t>(n) : 0;
  AreaMark mark;
  // Unless the _AUXSTAT keep-case bit is set, only the wanted name is passed through CaseText. The
  // stored names are compared as they are.
  TextSlice wanted = SysIntTest(sysvar::AuxStat, kAuxKeepCase) ? name : CaseText(name, 0);
  for (uint8_t f = 1; f <= count; f++) {
    // File numbers start at 1, so file f's name is in slot f - 1 of the file-name group.
    TextSlice base = EnvGet(kGroupFileNames, static_cast<uint16_t>(f - 1));
    // Equal length is required as well as CompareText giving 0, so a name that only starts the
    // same way does not match.
    if (base.len == wanted.len && CompareText(base, wanted) == 0) return f;
  }
  return 0;
}

// Gives f when it is a defined file. Otherwise it gives the CurFil system variable if that names a
// defined file, or else 0. Passing 0 therefore always reads CurFil, because FileAt(0) is null.
uint8_t currentFile(uint16_t f) {
  if (FileAt(f) != nullptr) return static_cast<uint8_t>(f);
  int16_t current = SysIntGet(sysvar::CurFil);
  return current > 0 && FileAt(static_cast<uint16_t>(current)) != nullptr
             ? static_cast<uint8_t>(current)
             : 0;
}

// An undefined f leaves CurFil unchanged. The result is what currentFile(0) reports afterwards, so
// a caller can see whether the change took effect.
uint8_t setCurrentFile(uint16_t f) {
  if (FileAt(f) != nullptr) SysIntSet(sysvar::CurFil, static_cast<int16_t>(f));
  return currentFile(0);
}

TextSlice fileFolder(uint16_t file) {
  if (FileAt(file) == nullptr) return ErrorText(err::FileOutBound);
  return CopyText(EnvGet(kGroupFileFolders, static_cast<uint16_t>(file - 1)));
}

// NotFound as the field only checks that the file exists. Any other field is refused only when it
// is above the file's field count.
Code checkField(uint16_t file, uint16_t field) {
  const FileRecord* f = FileAt(file);
  if (f == nullptr || (field != NotFound && field > f->fields)) {
    return OutOfBound("(File:%u, Field:%u)", file, field);
  }
  return err::Ok;
}

// Compares the file's field names exactly, with no case handling, and gives the 1-based number of
// the first match. An undefined file, a text in error or no match gives NotFound.
uint16_t fieldNumber(uint16_t file, TextSlice name) {
  const FileRecord* f = FileAt(file);
  if (f == nullptr || name.is_error()) return NotFound;
  for (uint16_t i = 0; i < f->fields; i++) {
    TextSlice have = EnvGet(kGroupFieldNames, static_cast<uint16_t>(f->first_field + i));
    if (have.len == name.len && CompareText(have, name) == 0) return static_cast<uint16_t>(i + 1);
  }
  return NotFound;
}

// *info is written only on success and is left untouched on an error.
Code fieldInfo(uint16_t file, uint16_t field, FieldInfo* info) {
  const FieldInfo* at = FieldAt(file, field);
  if (at == nullptr) return OutOfBound("(File:%u, Field:%u)", file, field);
  *info = *at;
  return err::Ok;
}

TextSlice fieldName(uint16_t file, uint16_t field) {
  const FieldInfo* at = FieldAt(file, field);
  if (at == nullptr) return ErrorText(err::DataOutBound);
  return CopyText(EnvGet(kGroupFieldNames, at->index));
}

// Like fieldOffset, fieldType, fieldCount and recordLength, this gives a zero value for an
// undefined field or file. A zero result alone therefore does not show whether the field exists.
uint16_t fieldWidth(uint16_t file, uint16_t field) {
  const FieldInfo* at = FieldAt(file, field);
  return at != nullptr ? at->width : 0;
}

uint16_t fieldOffset(uint16_t file, uint16_t field) {
  const FieldInfo* at = FieldAt(file, field);
  return at != nullptr ? at->offset : 0;
}

char fieldType(uint16_t file, uint16_t field) {
  const FieldInfo* at = FieldAt(file, field);
  return at != nullptr ? at->type : '\0';
}

uint16_t fieldCount(uint16_t file) {
  const FileRecord* f = FileAt(file);
  return f != nullptr ? f->fields : 0;
}

uint16_t recordLength(uint16_t file) {
  const FileRecord* f = FileAt(file);
  return f != nullptr ? f->record_length : 0;
}

Code checkKey(uint16_t file, uint16_t key) {
  if (KeyAt(file, key) == nullptr) return OutOfBound("(File:%u, Key:%u)", file, key);
  return err::Ok;
}

// Only this query turns kCurrentFile into the current file. The other queries pass the number to
// FileAt unchanged.
uint16_t keyCount(uint16_t file) {
  const FileRecord* f = FileAt(file == kCurrentFile ? currentFile(0) : file);
  return f != nullptr ? f->keys : 0;
}

Code keyParts(uint16_t file, uint16_t key, KeyParts* parts) {
  const KeyParts* at = KeyAt(file, key);
  // On a missing key, checkKey is reused so that it sets the error text and returns the code.
  if (at == nullptr) return checkKey(file, key);
  *parts = *at;
  return err::Ok;
}

// Adds up the lengths of the first n parts, or of all parts when n is 0 or NotFound. For parts of
// lengths 4, 6 and 2, n = 2 gives 10 and n = 0 gives 12. An undefined key gives 0.
uint16_t keyLength(uint16_t file, uint16_t key, uint16_t n) {
  const KeyParts* at = KeyAt(file, key);
  if (at == nullptr) return 0;
  uint16_t length = 0;
  for (uint8_t i = 0; i < at->count && (n == 0 || n == NotFound || i < n); i++) {
    length = static_cast<uint16_t>(length + at->part[i].length);
  }
  return length;
}

// Maps each key part to the field whose byte range holds the part's start. A part at offset 12 and
// field 2 at offset 10 with width 5 give 2. The lowest-numbered field that covers it wins. Entries
// past parts.count are left unset.
Code keyFields(uint16_t file, uint16_t key, uint16_t fields[kMaxKeyParts]) {
  KeyParts parts;
  if (Code code = keyParts(file, key, &parts)) return code;
  // f is not null here, because keyParts succeeds only for a defined file.
  const FileRecord* f = FileAt(file);
  for (uint8_t i = 0; i < parts.count; i++) {
    uint16_t start = parts.part[i].offset;
    fields[i] = 0;
    for (uint16_t n = 1; n <= f->fields && fields[i] == 0; n++) {
      const FieldInfo* at = FieldAt(file, n);
      if (start >= at->offset && start < at->offset + at->width) fields[i] = n;
    }
    // A part starting outside every field stops the loop. Entries filled before it keep their
    // values.
    if (fields[i] == 0) return err::InternalError;
  }
  return err::Ok;
}

}  // namespace rt
