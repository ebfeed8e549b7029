// The data dictionary: the application's data files, their fields and keys,
// loaded at start-up from the prefix's "DICC.DAT" and "REL.DAT".
//
// Files are numbered from 1 in definition order, at most kMaxFiles; fields
// from 1 within their file, laid out one after another with no gaps; keys
// from 1 within their file, each of 1..kMaxKeyParts parts. Names, folders,
// field names and relation texts live in environment groups 1..4, the file,
// field and key records in tables 0..2 (foundation/limits.h).
//
// File, field and key numbers come from expressions unchecked: every query
// checks them, and an invalid one never reaches the tables.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

inline constexpr const char kDictionaryFiles[] = "DICC.DAT,REL.DAT,RELUP.DAT,RELUPSQL.DAT,MENU.PPN";

// A field's record. A reference that names only a file has field 0.
struct FieldInfo {
  uint8_t file = 0;
  char type = 0;       // "N", "L", "1".."9" numbers; "A".."F" texts; ...
  uint16_t field = 0;  // 1-based within the file
  uint16_t offset = 0;
  uint16_t width = 0;
  uint16_t index = 0;  // 0-based over all files
};

struct KeyPart {
  uint16_t offset = 0;  // 0-based byte offset in the record
  uint16_t length = 0;
};

struct KeyParts {
  uint8_t count = 0;
  KeyPart part[kMaxKeyParts];
};

// ---- Loading ----

// Discards every definition, then loads the two files named by the first two
// characters of `prefix`: "DICC.DAT" as FindInFolders finds it in the comma
// list of folders, and "REL.DAT" from the same folder when it exists. A missing first file is 164
// with its path as error text. A malformed line stops the load with an error
// whose text is "path(line)": 147 for a line that does not read as its kind,
// 161 for a 31st file, a field before any file, or a key or relation line for
// a file not defined or (keys) before the last keyed one, 168 for a key part
// at position 0, of length 0 or beyond the record, more than kMaxKeyParts
// parts, or a record past 65535 bytes, 146 for a line longer than
// kDictionaryLine, 163 for an include of a dictionary already being loaded
// (or more than kMaxIncludeDepth deep). Errors are latched for the
// "DataFile" module; the files defined before the error remain.
Code loadDictionary(TextSlice folders, TextSlice prefix);
// Forgets every file, field, key and relation.
void clearDictionary();

// ---- Builders (the loader's, usable by others) ----

// A new file; 161 when kMaxFiles are defined, 163 for an empty name. The
// name is lower-cased unless bit 0x8 of _AUXSTAT is set.
Code defineFile(uint8_t n, TextSlice name, TextSlice folder);
// A field at the end of the last file's record: 161 before any file, 168
// when the record would pass 65535 bytes.
Code defineField(TextSlice name, uint16_t width, char type);
// The file's next key: 161 for a file not defined or before a file that has
// keys already, 168 for parts that are no key of this record.
Code defineKey(uint16_t file, const KeyParts& parts);
// Appends ":" and the text to the file's relation text; 161 for a file not
// defined.
Code appendRelation(uint16_t file, TextSlice text);

// ---- Files ----

uint8_t fileCount();
// An all-digit text is a file number, a name is looked up among the base
// names (lower-cased unless bit 0x8 of _AUXSTAT), an empty text is the
// current file. 0 when there is no such file.
uint8_t fileNumber(TextSlice name);
// f when it is a file, else _CURFIL when that is one, else 0.
uint8_t currentFile(uint16_t f);
// Makes f the current file (_CURFIL) when it is one; gives the current file.
uint8_t setCurrentFile(uint16_t f);
// The file's folder, a copy on the string area; 161 for no such file.
TextSlice fileFolder(uint16_t file);
// The file's physical name: kind 1 the base name; 2..6 the folder joined with
// base "." extension (item kind of kFileKindFolders: FD, DIR, NDX, TMP, TXT;
// NDX for kind 3 with bit 0x2 of _COMPAT); 7 a fresh temporary "TMP" name.
// Bit 0x8 of _COMPAT cuts the base name to 8 characters. 161 for no such
// file, 163 for another kind.
TextSlice filePath(uint16_t file, uint16_t kind);
// The comma list of filePath (f, kind) for every file.
TextSlice fileNames(uint16_t kind);

// ---- Fields ----

// 0, or 168 with the error text "(File:f, Field:n)" for no such file or a
// field number above its count; field 65535 checks the file alone.
Code checkField(uint16_t file, uint16_t field);
// 1-based number of the first field named exactly `name`, or 65535.
uint16_t fieldNumber(uint16_t file, TextSlice name);
// 0 with the record; 168 with checkField's error text for no such field
// (0 and 65535 included).
Code fieldInfo(uint16_t file, uint16_t field, FieldInfo* info);
// A copy of the name on the string area; 168 for no such field.
TextSlice fieldName(uint16_t file, uint16_t field);
// 0 for no such field.
uint16_t fieldWidth(uint16_t file, uint16_t field);
uint16_t fieldOffset(uint16_t file, uint16_t field);
// 0 for no such field.
char fieldType(uint16_t file, uint16_t field);
// 0 for no such file.
uint16_t fieldCount(uint16_t file);
uint16_t recordLength(uint16_t file);

// ---- Keys ----

inline constexpr uint16_t kCurrentFile = 255;
// 0, or 168 with the error text "(File:f, Key:k)" for no such file or key.
Code checkKey(uint16_t file, uint16_t key);
// The file's key count (kCurrentFile: the current file's); 0 for no file.
uint16_t keyCount(uint16_t file);
// 0 with the parts, or checkKey's error.
Code keyParts(uint16_t file, uint16_t key, KeyParts* parts);
// The sum of the first n part lengths (0 or 65535: all); 0 for no such key.
uint16_t keyLength(uint16_t file, uint16_t key, uint16_t n);
// For each part, the number of the field that holds its first byte. 141 when
// a part starts where no field is; checkKey's error for no such key.
Code keyFields(uint16_t file, uint16_t key, uint16_t fields[kMaxKeyParts]);

// ---- References and relations ----

// FIELD{FILE}: FILE as fileNumber reads it, FIELD a field name or else a
// field number; an empty FIELD gives a record with the file alone. 147 with
// the error text "Field:" and the reference when the braces are malformed or
// the field is 0 or unknown; 161 (same text) for no such file.
Code fieldReference(TextSlice text, FieldInfo* info);
// The number after "<other>R<key>K" in the file's relation text, matched at
// the start of an entry only ("2R1K" never matches inside "12R1K"); 0 when
// absent.
uint16_t relationNumber(uint16_t file, uint16_t other, uint16_t key);

}  // namespace rt
