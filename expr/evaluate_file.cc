/*
 * Finds an expression file in the data folders and runs its lines as one statement list through
 * execute. A file that is not found and one that is empty are handled alike.
 */
#include "data/streams.h"
#include "expr/evaluate.h"
#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "paths/folders.h"

namespace rt {

namespace {

constexpr uint16_t kMissingIsError = 1;

}  // namespace

TextSlice findExpressionFile(TextSlice name) {
  return FindInFolders(EnvGet(0, slot::kDataFolders), ExpandPath(name));
}

Code runExpressionFile(TextSlice name, uint16_t flags) {
  AreaMark mark;
  const TextSlice path = findExpressionFile(name);
  if (path.is_error()) return SliceStatus(path);
  // A name that is not found reads as the empty text, the same as an empty file; lines are joined
  // with ";".
  const TextSlice text = path.empty() ? T("") : fileReadText(path, T(";"));
  if (text.is_error()) return SliceStatus(text);
  if (text.empty()) {
    if (!(flags & kMissingIsError)) return 0;
    // The error is latched and given the name as its text only when the flags ask for it.
    LatchError(1, mod::ExpExec, err::FileNotFound, 0);
    return SetErrorText(err::FileNotFound, name, false);
  }
  return execute(text);
}

}  // namespace rt
