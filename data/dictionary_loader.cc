// Loading the dictionary's definition files, line by line.
//
// Each line starts with a code NN: 01..30 a file line (with "*") or a field
// line of the last file, 31..60 a key line and 61..90 a relation line for
// file (NN - 1) mod 30 + 1 of the dictionary being read. Other lines are not
// definitions and are skipped.
#include "data/dictionary_store.h"
#include "data/streams.h"
#include "foundation/error_latch.h"
#include "foundation/lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "paths/folders.h"

namespace rt {

namespace {

constexpr uint16_t kPrefixLength = 2;
constexpr uint16_t kCodeDigits = 2;
constexpr int32_t kLastCode = 90;
constexpr int32_t kCodesPerKind = 30;
constexpr uint16_t kWidthColumn = 9;  // 0-based columns of a field line
constexpr uint16_t kWidthDigits = 3;
constexpr uint16_t kTypeColumn = 13;
constexpr uint16_t kNameColumn = 14;
constexpr uint16_t kKeyGroup = 7;  // four digits of position, three of length
constexpr uint16_t kPositionDigits = 4;

// One load: the folder of its files and the prefixes of the dictionaries
// being read, so that an include never comes back to one of them.
struct Load {
  TextSlice folder;
  char chain[kMaxIncludeDepth][kPrefixLength] = {};
  int depth = 0;
  bool reported = false;  // the error text names the innermost failure
};

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

Code Report(Load& load, Code code, TextSlice text) {
  if (!load.reported) SetErrorText(code, text, false);
  load.reported = true;
  return code;
}

Code Report(Load& load, Code code, TextSlice path, uint32_t line) {
  AreaMark mark;
  return Report(load, code, ConcatText(path, FormatText(16, "(%u)", line)));
}

Code LoadFile(Load& load, TextSlice path, uint16_t base);

// A file with no key line gets one: from the record's start to the end of
// its field "N_LINE", else of its first field. A file without bytes gets
// none.
Code DefaultKey(uint16_t file) {
  uint16_t field = fieldNumber(file, T("N_LINE"));
  const FieldInfo* at = FieldAt(file, field == NotFound ? 1 : field);
  if (at == nullptr || at->offset + at->width == 0) return err::Ok;
  KeyParts parts;
  parts.count = 1;
  parts.part[0] = KeyPart{0, static_cast<uint16_t>(at->offset + at->width)};
  return defineKey(file, parts);
}

// Default keys for the files without keys just before `file`.
Code DefaultKeysBefore(uint16_t file) {
  uint16_t first = file;
  while (first > 1 && FileAt(static_cast<uint16_t>(first - 1))->keys == 0) first--;
  for (uint16_t f = first; f < file; f++) {
    if (Code code = DefaultKey(f)) return code;
  }
  return err::Ok;
}

Code Include(Load& load, TextSlice name) {
  if (name.len < kPrefixLength) return err::LoadStrError;
  char prefix[kPrefixLength] = {Upper(name.ptr[0]), Upper(name.ptr[1])};
  for (int i = 0; i < load.depth; i++) {
    if (load.chain[i][0] == prefix[0] && load.chain[i][1] == prefix[1]) return err::BadInputData;
  }
  if (load.depth == kMaxIncludeDepth) return err::BadInputData;
  TextSlice file =
      ConcatText(SubText(name, 0, kPrefixLength), ListItem(T(kDictionaryFiles), ',', 1));
  TextSlice path = JoinPath(load.folder, file);
  if (path.is_error()) return SliceStatus(path);
  if (!FileExists(path)) return Report(load, err::FileNotFound, path);
  load.chain[load.depth][0] = prefix[0];
  load.chain[load.depth][1] = prefix[1];
  load.depth++;
  Code code = LoadFile(load, path, fileCount());
  load.depth--;
  return code;
}

// NN*folder*nnNAME, or an include when the folder holds "$".
Code FileLine(Load& load, TextSlice line) {
  TextSlice rest = SubText(line, FindChar(line, '*', true) + 1, NotFound);
  uint16_t second = FindChar(rest, '*', true);
  if (second == NotFound) return err::SyntaxError;
  TextSlice folder = TrimText(SubText(rest, 0, second), 3);
  TextSlice item = SubText(rest, second + 1, NotFound);
  item = TrimText(SubText(item, 0, FindChar(item, '*', true)), 3);
  int32_t n = DigitsValue(SubText(item, 0, kCodeDigits));
  TextSlice name = TrimText(SubText(item, kCodeDigits, NotFound), 3);
  if (item.len < kCodeDigits || n < 0 || name.empty()) return err::SyntaxError;
  if (FindChar(folder, '$', true) != NotFound) return Include(load, name);
  return defineFile(static_cast<uint8_t>(n), name, folder);
}

bool IsTypeLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '1' && c <= '9');
}

// Columns 10..12 the width, 14 the type letter, 15 on the name.
Code FieldLine(TextSlice line) {
  if (line.len <= kTypeColumn) return err::SyntaxError;
  int32_t width = DigitsValue(SubText(line, kWidthColumn, kWidthDigits));
  char type = line.ptr[kTypeColumn];
  TextSlice name = TrimText(SubText(line, kNameColumn, NotFound), 3);
  if (width < 0 || !IsTypeLetter(type) || name.empty()) return err::SyntaxError;
  return defineField(name, static_cast<uint16_t>(width), type);
}

// After the first "<", groups of four digits of position (from 1) and three
// of length; a group cut short by the line's end is not read.
Code KeyLine(TextSlice line, uint16_t file) {
  if (FileAt(file) == nullptr) return err::FileOutBound;
  if (Code code = DefaultKeysBefore(file)) return code;
  uint16_t open = FindChar(line, '<', true);
  if (open == NotFound) return err::SyntaxError;
  TextSlice groups = TrimText(SubText(line, open + 1, NotFound), 2);
  uint16_t count = static_cast<uint16_t>(groups.len / kKeyGroup);
  if (count == 0) return err::SyntaxError;
  if (count > kMaxKeyParts) return err::DataOutBound;
  KeyParts parts;
  parts.count = static_cast<uint8_t>(count);
  for (uint16_t i = 0; i < count; i++) {
    TextSlice group = SubText(groups, i * kKeyGroup, kKeyGroup);
    int32_t position = DigitsValue(SubText(group, 0, kPositionDigits));
    int32_t length = DigitsValue(SubText(group, kPositionDigits, NotFound));
    if (position < 0 || length < 0) return err::SyntaxError;
    if (position == 0) return err::DataOutBound;
    parts.part[i] = KeyPart{static_cast<uint16_t>(position - 1), static_cast<uint16_t>(length)};
  }
  return defineKey(file, parts);
}

Code RelationLine(TextSlice line, uint16_t file) {
  uint16_t colon = FindChar(line, ':', true);
  if (colon == NotFound) return err::SyntaxError;
  return appendRelation(file, SubText(line, colon + 1, NotFound));
}

Code LoadLine(Load& load, TextSlice line, uint16_t base) {
  int32_t nn = line.len < kCodeDigits ? -1 : DigitsValue(SubText(line, 0, kCodeDigits));
  if (nn < 1 || nn > kLastCode) return err::Ok;
  AreaMark mark;
  uint16_t file = static_cast<uint16_t>(base + (nn - 1) % kCodesPerKind + 1);
  switch ((nn - 1) / kCodesPerKind) {
    case 0:
      return FindChar(line, '*', true) != NotFound ? FileLine(load, line) : FieldLine(line);
    case 1:
      return KeyLine(line, file);
    default:
      return RelationLine(line, file);
  }
}

// Reads one definition file; its key and relation lines count files from
// base + 1.
Code LoadFile(Load& load, TextSlice path, uint16_t base) {
  Code s = streamOpen(path, openflag::kReadOnly | openflag::kQuiet);
  if (s >= err::FirstError) return Report(load, s, path);
  char line[kDictionaryLine + 1];
  Code code = err::Ok;
  for (uint32_t number = 1; code == err::Ok; number++) {
    uint32_t n = streamRead(s, kStreamHere, kStreamLine, line, sizeof line);
    if (n == kStreamFailed) {
      if (!streamAtEnd(s)) code = Report(load, err::DiskIO, path, number);
      break;
    }
    code = n > kDictionaryLine ? err::StringTooLong : LoadLine(load, MakeText(line, n), base);
    if (code != err::Ok) Report(load, code, path, number);
  }
  streamClose(s);
  return code;
}

}  // namespace

Code loadDictionary(TextSlice folders, TextSlice prefix) {
  clearDictionary();
  if (prefix.is_error()) return SliceStatus(prefix);
  if (prefix.len < kPrefixLength) return err::LoadStrError;
  AreaMark mark;
  Load load;
  TextSlice code_letters = SubText(prefix, 0, kPrefixLength);
  TextSlice first = ConcatText(code_letters, ListItem(T(kDictionaryFiles), ',', 1));
  TextSlice path = FindInFolders(folders, first);
  Code code;
  if (path.is_error()) {
    code = SliceStatus(path);
  } else if (path.empty()) {
    code = Report(load, err::FileNotFound, JoinPath(ListItem(folders, ',', 1), first));
  } else {
    load.folder = PathParts(path, part::DriveFolder);
    load.chain[0][0] = Upper(prefix.ptr[0]);
    load.chain[0][1] = Upper(prefix.ptr[1]);
    load.depth = 1;
    code = LoadFile(load, path, 0);
    if (code == err::Ok) code = DefaultKeysBefore(static_cast<uint16_t>(fileCount() + 1));
    TextSlice second =
        JoinPath(load.folder, ConcatText(code_letters, ListItem(T(kDictionaryFiles), ',', 2)));
    if (code == err::Ok && FileExists(second)) code = LoadFile(load, second, 0);
  }
  return LatchError(1, mod::DataFile, code, code);
}

}  // namespace rt
