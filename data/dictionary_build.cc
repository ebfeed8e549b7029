// The dictionary's builders: files, fields, keys and relations.
#include "data/dictionary_store.h"
#include "foundation/env_slots.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"

namespace rt {

namespace {

// The file after `file` that has keys, or 0: keys are kept in file order.
uint16_t LaterKeyedFile(uint16_t file) {
  // defineKey refuses a file when a later file already has keys, so the keys table grows in file
  // order and each file's keys follow one another from first_key.
  for (uint16_t g = static_cast<uint16_t>(file + 1); g <= fileCount(); g++) {
    if (FileAt(g)->keys != 0) return g;
  }
  return 0;
}

// The part count must be 1..kMaxKeyParts and each part non-empty and inside the record. With a
// 20-byte record, a part at offset 15 of length 6 ends at 21 and fails.
bool PartsFit(const KeyParts& parts, uint16_t record_length) {
  if (parts.count == 0 || parts.count > kMaxKeyParts) return false;
  uint32_t key_length = 0;
  for (uint8_t i = 0; i < parts.count; i++) {
    const KeyPart& p = parts.part[i];
    // The sum is taken in 32 bits so that offset 65530 plus length 10 cannot wrap past the check.
    if (p.length == 0 || uint32_t{p.offset} + p.length > record_length) return false;
    key_length += p.length;
  }
  return key_length <= kMaxTextLength;  // a key value is one text
}

}  // namespace

// count, the number of files so far, is the 0-based slot of the new file in each environment
// group. A failed EnvSet returns before any file record is stored, so fileCount does not grow.
Code defineFile(uint8_t n, TextSlice name, TextSlice folder) {
  if (name.is_error()) return SliceStatus(name);
  if (folder.is_error()) return SliceStatus(folder);
  uint16_t count = fileCount();
  if (count >= kMaxFiles) return err::FileOutBound;
  if (name.empty()) return err::BadInputData;
  AreaMark mark;
  TextSlice base = SysIntTest(sysvar::AuxStat, kAuxKeepCase) ? name : CaseText(name, 0);
  Code code = EnvSet(kGroupFileNames, count, base);
  if (code == 0) code = EnvSet(kGroupFileFolders, count, folder);
  // Relations start empty so that appendRelation can always concatenate.
  if (code == 0) code = EnvSet(kGroupRelations, count, T(""));
  if (code != 0) return code;
  FileRecord record;
  record.n = n;
  record.first_field = TableInfo(kTableFields, 0);
  if (TableSet(kTableFiles, count, &record, sizeof record) == nullptr) return err::StructMemError;
  return err::Ok;
}

// Fields are packed in order: widths 5 then 3 give offsets 0 and 5 and a record length of 8.
Code defineField(TextSlice name, uint16_t width, char type) {
  if (name.is_error()) return SliceStatus(name);
  uint16_t file = fileCount();
  FileRecord* f = FileAt(file);
  if (f == nullptr) return err::FileOutBound;
  uint16_t index = TableInfo(kTableFields, 0);
  if (uint32_t{f->record_length} + width > kMaxTextLength || index == NotFound) {
    return err::DataOutBound;
  }
  FieldInfo info;
  info.file = static_cast<uint8_t>(file);
  info.type = type;
  info.field = static_cast<uint16_t>(f->fields + 1);
  info.offset = f->record_length;
  info.width = width;
  info.index = index;
  Code code = EnvSet(kGroupFieldNames, index, name);
  if (code != 0) return code;
  if (TableSet(kTableFields, index, &info, sizeof info) == nullptr) return err::StructMemError;
  // The field count and record length change only after both stores have succeeded.
  f->fields++;
  f->record_length = static_cast<uint16_t>(f->record_length + width);
  return err::Ok;
}

Code defineKey(uint16_t file, const KeyParts& parts) {
  FileRecord* f = FileAt(file);
  if (f == nullptr || LaterKeyedFile(file) != 0) return err::FileOutBound;
  if (!PartsFit(parts, f->record_length)) return err::DataOutBound;
  uint16_t index = TableInfo(kTableKeys, 0);
  if (index == NotFound) return err::DataOutBound;
  if (TableSet(kTableKeys, index, &parts, sizeof parts) == nullptr) return err::StructMemError;
  // Only the first key sets first_key; later keys are found by counting on from it.
  if (f->keys == 0) f->first_key = index;
  f->keys++;
  return err::Ok;
}

Code appendRelation(uint16_t file, TextSlice text) {
  if (text.is_error()) return SliceStatus(text);
  if (FileAt(file) == nullptr) return err::FileOutBound;
  AreaMark mark;
  // File numbers start at 1; environment slots start at 0.
  uint16_t i = static_cast<uint16_t>(file - 1);
  TextSlice kept = CopyText(EnvGet(kGroupRelations, i));
  // An existing "2R1K3" with text "5R2K1" becomes "2R1K3:5R2K1"; an empty text becomes ":5R2K1".
  return EnvSet(kGroupRelations, i, ConcatText(kept, ConcatText(T(":"), text)));
}

}  // namespace rt
