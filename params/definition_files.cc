/*
 * Reads definition files line by line and appends the data part of each line with a wanted key to
 * an environment group. LineLayout tells, for each line kind, where the key sits and where the
 * data starts. LoadKeyedLines finds the file and filters the lines that ForEachLine hands it. On a
 * failure it removes the lines it pushed, so the group is left as it was. NewestLine and
 * DropNewestLines count from the group's newest end, so a caller reads and removes exactly the
 * block it just appended.
 */
#include "params/definition_files.h"

#include <array>
#include <functional>
#include <vector>

#include "data/streams.h"
#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "paths/folders.h"

namespace rt {

namespace {

// Where a kind keeps its key and its data part.
struct LineLayout {
  // 0-based offset of the key's first character.
  uint16_t key_start;
  uint16_t key_length;  // 0: every line has key 0
  // 0-based offset where the data part starts.
  uint16_t data_start;
  bool drop_last;  // the line's last character is not data
};

// Indexed by kind. Kind 1 on "12 TEXT" gives key 12 and data "TEXT". Kind 2 on "x05DATA;" reads
// the key from characters 1 and 2, giving 5, and gives data "DATA", with the last character
// dropped.
constexpr std::array<LineLayout, 7> kLayouts{{
    {0, 0, 0, false},
    {0, 2, 3, false},
    {1, 2, 3, true},
    {0, 4, 5, false},
    {0, 2, 2, false},
    {0, 0, 0, false},
    {0, 5, 0, false},
}};

constexpr uint32_t kNoKey = 0xFFFFFFFF;

const LineLayout& LayoutOf(uint16_t kind) {
  // A kind past the table reads as kind 0.
  return kLayouts[kind < kLayouts.size() ? kind : 0];
}

// The key's value; kNoKey when its characters are not decimal digits.
uint32_t LineKey(TextSlice line, const LineLayout& layout) {
  if (layout.key_length == 0) return 0;
  // A line too short to reach the key matches nothing; a line cut inside the key is parsed from
  // what is there, so "7" under kind 1 is key 7.
  if (line.len <= layout.key_start) return kNoKey;
  const uint16_t end = static_cast<uint16_t>(
      std::min<uint32_t>(line.len, uint32_t{layout.key_start} + layout.key_length));
  uint32_t key = 0;
  for (uint16_t i = layout.key_start; i < end; i++) {
    // A blank reads as a zero digit: " 7" is 07, which is 7.
    const char c = line.ptr[i] == ' ' ? '0' : line.ptr[i];
    if (c < '0' || c > '9') return kNoKey;
    key = key * 10 + static_cast<uint32_t>(c - '0');
  }
  return key;
}

TextSlice DataPart(TextSlice line, const LineLayout& layout) {
  // A line that ends at or before the data offset has empty data, and the drop_last decrement then
  // never runs on zero.
  if (line.len <= layout.data_start) return T("");
  uint16_t n = static_cast<uint16_t>(line.len - layout.data_start);
  if (layout.drop_last) n--;
  return MakeText(line.ptr + layout.data_start, n);
}

// The file to open: a name with a folder as it stands, else found in the
// data folders. Empty when there is none.
TextSlice LocateFile(TextSlice file) {
  // A name with a drive or folder is used as it stands.
  if (!PathParts(file, part::DriveFolder).empty()) return file;
  return FindInFolders(EnvGet(0, slot::kDataFolders), file);
}

Code LineError(Code code, TextSlice path, uint32_t line) {
  AreaMark mark;
  // The error text is the path followed by ", line N".
  return SetErrorText(code, ConcatText(path, FormatText(24, ", line %u", line)), false);
}

}  // namespace

TextSlice DefinitionFileName(TextSlice name, uint16_t k) {
  if (name.is_error() || name.empty()) return CopyText(name);
  return JoinExtension(name, ListItem(T(kDefinitionExtensions), ',', k));
}

TextSlice DefinitionPath(TextSlice name, uint16_t k) {
  AreaMark mark;
  const TextSlice file = DefinitionFileName(name, k);
  if (file.is_error() || file.empty()) return mark.Result(file);
  // Only the first data folder is used, unquoted and trimmed.
  const TextSlice folder = TrimText(Unquote(ListItem(EnvGet(0, slot::kDataFolders), ',', 1)), 3);
  return mark.Result(JoinPath(folder, file));
}

Code ForEachLine(TextSlice path, const std::function<Code(TextSlice, uint32_t)>& take) {
  const Code stream = streamOpen(path, openflag::kReadOnly | openflag::kQuiet);
  if (stream >= err::FirstError) return err::Any;
  // One byte more than the maximum lets an over-long line show as n > kDefinitionLineMax instead
  // of being cut.
  std::vector<char> buffer(kDefinitionLineMax + 1);
  Code failure = 0;
  for (uint32_t number = 1; failure == 0; number++) {
    const uint32_t n = streamRead(stream, kStreamHere, kStreamLine, buffer.data(),
                                  static_cast<uint32_t>(buffer.size()));
    // A failed read at the end of the stream is the normal end; anywhere else it is a disk error
    // on that line.
    if (n == kStreamFailed) {
      if (!streamAtEnd(stream)) failure = LineError(err::DiskIO, path, number);
      break;
    }
    failure = n > kDefinitionLineMax ? LineError(err::StringTooLong, path, number)
                                     : take(MakeText(buffer.data(), n), number);
  }
  // The stream is closed on every path once it has been opened.
  streamClose(stream);
  return failure;
}

LineLoad LoadKeyedLines(TextSlice file, uint16_t kind, uint16_t key, uint16_t group) {
  AreaMark mark;
  LineLoad load;
  const TextSlice path = LocateFile(file);
  if (path.is_error() || path.empty()) return load;
  const LineLayout& layout = LayoutOf(kind);
  const Code failure = ForEachLine(path, [&](TextSlice line, uint32_t number) -> Code {
    if (LineKey(line, layout) != key) return 0;
    // The count is capped at 0xFFFF so the 16-bit count cannot wrap; a full group also stops the
    // read.
    if (load.count == 0xFFFF || EnvPush(group, DataPart(line, layout)) != 0) {
      return LineError(err::StrOutBound, path, number);
    }
    load.count++;
    return 0;
  });
  // err::Any means the file did not open, and nothing was pushed.
  if (failure == err::Any) return load;
  if (failure != 0) {
    // Any other failure removes the lines already appended.
    DropNewestLines(group, load.count);
    return LineLoad{failure, 0};
  }
  // A file without a matching line gives err::Any with count 0.
  load.code = load.count != 0 ? 0 : err::Any;
  return load;
}

LineLoad LoadWholeFile(TextSlice file, uint16_t count) {
  DropNewestLines(kLineQueue, count);
  return LoadKeyedLines(file, linekind::Whole, 0, kLineQueue);
}

TextSlice NewestLine(uint16_t group, uint16_t count, uint16_t i) {
  const uint16_t total = EnvCount(group);
  // With 10 entries and count 3, i values 0 to 2 read slots 7 to 9; an i or count out of range
  // gives an empty text.
  if (i >= count || count > total) return T("");
  return EnvGet(group, static_cast<uint16_t>(total - count + i));
}

void DropNewestLines(uint16_t group, uint16_t count) {
  // Stops early when the group empties, even if `count` is larger.
  for (uint16_t total = EnvCount(group); count > 0 && total > 0; count--, total--) {
    EnvRemove(group, static_cast<uint16_t>(total - 1));
  }
}

}  // namespace rt
