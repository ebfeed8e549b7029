// Data-file functions: reading by key, moving and deleting, key values and
// the last status of a file. File numbers default to the current file; the
// engine's statuses are the results, its errors pass through.
#include <algorithm>

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/record_buffers.h"
#include "expr/function_call.h"
#include "expr/numbers.h"
#include "foundation/action_words.h"
#include "foundation/text.h"

namespace rt {

namespace {

// Flag bits acted on here rather than by the engine: 8 turns the call into a prefix search, and 4
// inserts a record when the read ends at end of file.
constexpr uint16_t kFindPrefix = 8;  // FILEFIND: first record, key prefix checked
constexpr uint16_t kFindInsert = 4;  // FILEFIND: insert when at the end
// Masks the caller's flags down to the bits readByKey is given; the prefix and insert bits never
// reach the engine through this mask.
constexpr uint16_t kFindEngineFlags = findflag::kPrepare | findflag::kNextGreater;

// Reads argument i as 0..65535, with 0 when absent, and resolves it through currentFile; a range
// error from argInRange passes out unchanged and leaves *file unset.
Code FileArgument(const CallArgs& a, uint16_t i, uint16_t* file) {
  int64_t f;
  if (Code code = argInRange(a, i, 0, 0, 65535, &f)) return code;
  *file = currentFile(static_cast<uint16_t>(f));
  return 0;
}

// Codes at or above err::FirstError pass out as errors; any lower status becomes the function's
// numeric result through resultUnits.
Code Status(Code code) {
  return code >= err::FirstError ? code : resultUnits(code);
}

}  // namespace

Code fnFileFind(const CallArgs& a) {
  TextSlice text;
  uint16_t file;
  int64_t key, flags;
  if (Code code = argText(a, 0, T(""), &text)) return code;
  if (Code code = FileArgument(a, 1, &file)) return code;
  if (Code code = argInRange(a, 2, kCurrentKeyNumber, 1, 65535, &key)) return code;
  if (Code code = argInRange(a, 3, 0, 0, 65535, &flags)) return code;
  const auto k = static_cast<uint16_t>(key);
  // Prefix mode ignores every other flag bit and always reads with next-greater.
  if (flags & kFindPrefix) {
    // A record whose key begins with the text, or the end of that prefix.
    const Code code = readByKey(file, k, text, findflag::kNextGreater);
    // A not-found answer is reported as end of file, so a prefix search gives the same status as
    // running past the last record.
    return Status(code == filestatus::kNotFound ? filestatus::kEndOfFile : code);
  }
  Code code = readByKey(file, k, text, static_cast<uint16_t>(flags & kFindEngineFlags));
  // Inserting needs both the insert bit and an end-of-file read; the default key number is
  // replaced by key 1 for preparing, and insertRecord runs only when prepareByKey returned 0.
  if ((flags & kFindInsert) && code == filestatus::kEndOfFile) {
    code = prepareByKey(file, k == kCurrentKeyNumber ? 1 : k, text, 1);
    if (code == 0) code = insertRecord(file);
  }
  return Status(code);
}

Code fnFileLocate(const CallArgs& a) {
  TextSlice word;
  uint16_t file;
  // With no first argument the call moves to the next record.
  if (Code code = argText(a, 0, T("NXT"), &word)) return code;
  if (Code code = FileArgument(a, 1, &file)) return code;
  switch (ActionCode(word)) {
    case action::New: {
      // Clearing reports an error slice as its status, otherwise the fixed status kCleared.
      const TextSlice cleared = clearBuffers(file, 1);
      return cleared.is_error() ? SliceStatus(cleared) : Status(filestatus::kCleared);
    }
    case action::Top:
      return Status(moveTo(file, moveflag::kTop));
    case action::Previous:
      return Status(moveTo(file, moveflag::kPrevious));
    case action::Next:
      return Status(moveTo(file, moveflag::kNext));
    case action::Bottom:
      return Status(moveTo(file, moveflag::kBottom));
    case action::Delete:
      return Status(deleteRecord(file, 0));
    // An action word not listed here is a syntax error code, not a numeric status.
    default:
      return err::SyntaxError;
  }
}

Code fnKey(const CallArgs& a) {
  uint16_t file;
  int64_t key, which, parts;
  if (Code code = FileArgument(a, 0, &file)) return code;
  if (Code code = argInRange(a, 1, 0, 0, 65535, &key)) return code;
  // Selects which record buffer to read, within buffer::kWorking..buffer::kPair, with the working
  // buffer when absent.
  if (Code code = argInRange(a, 2, buffer::kWorking, buffer::kWorking, buffer::kPair, &which)) {
    return code;
  }
  if (Code code = argInRange(a, 3, 0, 0, kMaxKeyParts, &parts)) return code;
  // File 0 or a number past fileCount() gives the empty text instead of an error.
  if (file == 0 || file > fileCount()) return Push(T(""));
  // A file not open has key 1 current.
  const uint16_t k =
      key != 0 ? static_cast<uint16_t>(key) : std::max<uint16_t>(1, currentKeyNumber(file));
  const TextSlice record = recordBuffer(file, static_cast<uint16_t>(which));
  if (record.is_error()) return Push(T(""));
  const TextSlice value = keyValue(file, k, record);
  if (value.is_error()) return Push(T(""));
  // The key value is cut to the length keyLength gives for the requested number of key parts.
  return Push(SubText(value, 0, keyLength(file, k, static_cast<uint16_t>(parts))));
}

Code fnIer(const CallArgs& a) {
  uint16_t file;
  if (Code code = FileArgument(a, 0, &file)) return code;
  const Code status = lastStatus(file);
  // Only InternalError passes out as an error; every other status, including error codes, is
  // pushed as a number.
  if (status == err::InternalError) return status;
  return resultUnits(status);
}

}  // namespace rt
