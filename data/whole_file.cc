// Whole-file helpers: open, act, close.
#include <string_view>

#include "data/streams.h"
#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "platform/native_file.h"

namespace rt {

namespace {

std::string_view PathOf(TextSlice name) {
  return std::string_view(name.ptr, name.len);
}

// Stream numbers lie below err::FirstError; anything at or above it is the open's error code.
bool Opened(Code code) {
  return code < err::FirstError;
}

// Writes the bytes to a fresh file; false (and no file left) when anything
// fails.
bool WriteNewFile(TextSlice name, TextSlice bytes) {
  // kCreate with kReadOnly opens write-only and empties any file of that name; kQuiet keeps a
  // failure off the error latch.
  Code s = streamOpen(name, openflag::kCreate | openflag::kReadOnly | openflag::kQuiet);
  if (!Opened(s)) return false;
  bool whole = streamWrite(s, 0, bytes) == bytes.len;
  // The close runs even after a short write, and a failed close also counts as failure.
  whole = streamClose(s) == 0 && whole;
  if (!whole) platform::RemoveFile(PathOf(name));
  return whole;
}

// The new contents go to a file beside the old one, which takes its place
// only once complete: at every moment one complete version exists.
uint32_t ReplaceFile(TextSlice name, TextSlice bytes) {
  AreaMark mark;
  // For "DATA.TXT" the new contents go to "DATA.TXT.new~".
  TextSlice fresh = ConcatText(name, T(".new~"));
  if (fresh.is_error()) return kStreamFailed;
  std::string_view fresh_path = PathOf(fresh);
  platform::RemoveFile(fresh_path);  // left by an interrupted replace
  if (!WriteNewFile(fresh, bytes)) return kStreamFailed;
  // If the swap fails, the fresh file is removed and the old file stays as the only version.
  if (!platform::ReplaceFile(fresh_path, PathOf(name))) {
    platform::RemoveFile(fresh_path);
    return kStreamFailed;
  }
  return bytes.len;
}

}  // namespace

uint32_t fileSize(TextSlice name) {
  if (name.is_error()) return 0;
  std::optional<platform::FileStatus> status = platform::StatFile(PathOf(name));
  // A missing file and a folder both give 0, so a result of 0 does not distinguish them from an
  // empty file.
  if (!status || (status->attributes & platform::kAttributeDirectory)) return 0;
  return static_cast<uint32_t>(status->size);
}

uint32_t fileRead(TextSlice name, uint32_t position, uint32_t count, char* buffer, uint32_t size) {
  Code s = streamOpen(name, openflag::kReadOnly | openflag::kQuiet);
  if (!Opened(s)) return kStreamFailed;
  // The whole-file count and the line count share a value: read bytes.
  uint32_t n = streamRead(s, position, count == kStreamWhole ? size : count, buffer, size);
  streamClose(s);
  return n;
}

TextSlice fileReadAll(TextSlice name, uint32_t position, uint32_t count) {
  if (name.is_error()) return name;
  Code s = streamOpen(name, openflag::kReadOnly | openflag::kQuiet);
  // The name is attached to the error text here because kQuiet stopped streamOpen from doing it.
  if (!Opened(s)) return ErrorText(SetErrorText(s, name, false));
  if (count == kStreamWhole) {
    uint32_t size = streamSize(s);
    // Example: size 100 and position 30 give a count of 70; a position at or past the end gives 0.
    count = size > position ? size - position : 0;
  }
  AreaMark mark;
  TextSlice bytes =
      count > kMaxTextLength ? ErrorText(err::StringTooLong) : streamReadTop(s, position, count);
  streamClose(s);
  if (bytes.is_error()) return bytes;
  // A short read gives 127 instead of partial bytes; the read bytes are kept only when the count
  // matched.
  if (bytes.len != count) return ErrorText(err::OutOfData);
  mark.Keep();
  return bytes;
}

TextSlice fileReadText(TextSlice name, TextSlice separator) {
  AreaMark mark;
  TextSlice text = fileReadAll(name, 0, kStreamWhole);
  if (text.is_error()) return text;
  // CR LF is replaced first, so each pair becomes one separator instead of two.
  text = ReplaceText(text, T("\r\n"), separator, true);
  text = ReplaceText(text, T("\n"), separator, true);
  return mark.Result(text);
}

uint32_t fileWrite(TextSlice name, uint32_t position, TextSlice bytes) {
  if (name.is_error() || bytes.is_error()) return kStreamFailed;
  if (position == kStreamReplace) return ReplaceFile(name, bytes);
  // Without kReadOnly a missing file is created; the stream is not an append stream, so
  // kStreamHere still means the end in streamWrite.
  Code s = streamOpen(name, openflag::kReadWrite);
  if (!Opened(s)) return kStreamFailed;
  uint32_t n = streamWrite(s, position, bytes);
  // A failed close overrides the write count, because buffered bytes may not have reached the
  // file.
  if (streamClose(s) != 0) n = kStreamFailed;
  return n;
}

Code fileWriteAll(TextSlice name, uint32_t position, TextSlice bytes) {
  if (bytes.is_error()) return err::BadInputData;
  // Success means exactly bytes.len bytes were written, so writing zero bytes counts as success.
  return fileWrite(name, position, bytes) == bytes.len ? err::Ok : err::FileIO;
}

Code fileRemove(TextSlice name) {
  if (name.is_error()) return SliceStatus(name);
  // Checked first so that a missing file gives 164 instead of 131.
  if (!platform::Exists(PathOf(name))) return err::FileNotFound;
  return platform::RemoveFile(PathOf(name)) ? err::Ok : err::FileIO;
}

Code fileRename(TextSlice from, TextSlice to) {
  if (from.is_error()) return SliceStatus(from);
  if (to.is_error()) return SliceStatus(to);
  if (!platform::Exists(PathOf(from))) return err::FileNotFound;
  if (platform::Exists(PathOf(to))) return err::FileExist;
  return platform::RenameFile(PathOf(from), PathOf(to)) ? err::Ok : err::FileIO;
}

}  // namespace rt
