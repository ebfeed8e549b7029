/*
 * Turns a comma-separated file list into one byte per data file (0 for closed, otherwise the open
 * flags) and keeps that byte string on environment group kOpenFileStates. It then applies the
 * string by opening or closing each file. "RESTORE" pops the newest string and applies the one
 * beneath it, or closes every file when none is left. FileOfItem resolves each item to a file
 * number, and ApplyState does the opening and closing, stopping at its first failing code.
 */
#include "data/open_file_list.h"

#include <string>

#include "data/data_files.h"
#include "data/dictionary.h"
#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"

namespace rt {

namespace {

// The mode for every item without one except the last.
constexpr uint8_t kReadOnlyMode = fileopen::kReadOnly;

// Opens every file whose byte is set, with that byte as its flags, and
// closes the others, from the last file to the first.
Code ApplyState(TextSlice state) {
  // Goes from the last file to the first and stops at the first code of FirstError or above. The
  // files already handled keep their new state.
  for (uint16_t file = fileCount(); file >= 1; file--) {
    // Files past the end of the state are closed. For example, with a 3-byte state and 5 files,
    // files 4 and 5 close.
    const uint8_t mode = file <= state.len ? state.at(static_cast<uint16_t>(file - 1)) : 0;
    const Code code = mode != 0 ? openFile(file, mode) : closeFile(file);
    if (code >= err::FirstError) return code;
  }
  return 0;
}

}  // namespace

uint8_t FileOfItem(TextSlice item) {
  item = TrimText(item, 3);
  if (item.empty()) return 0;
  const int16_t number = TextToInt(item);
  // A positive number names a file only up to fileCount(); above that it is 0, not a name lookup.
  // A result of 0 or below falls through to the lookup by name.
  if (number > 0) return number <= fileCount() ? static_cast<uint8_t>(number) : 0;
  return fileNumber(item);
}

FileListResult OpenFileList(TextSlice list) {
  AreaMark mark;
  list = TrimText(list, 3);
  if (list.empty()) return FileListResult{};
  if (CompareText(list, T("RESTORE")) == 0) {
    if (EnvCount(kOpenFileStates) == 0) {
      return FileListResult{SetErrorText(err::InternalError, list, false), false};
    }
    // The newest state is popped first, so the new top is the one to go back to.
    EnvPop(kOpenFileStates);
    const uint16_t left = EnvCount(kOpenFileStates);
    // A copy: the state lies in the arena, which the openings may move.
    const TextSlice state = left != 0 ? CopyText(EnvTop(kOpenFileStates)) : T("");
    const Code code = left != 0 ? ApplyState(state) : closeAllFiles();
    return FileListResult{static_cast<Code>(code >= err::FirstError ? code : 0), false};
  }
  // One byte per defined file, all zero, so any file the list does not name is closed.
  std::string state(fileCount(), '\0');
  const uint16_t n = ListCount(list, ',');
  for (uint16_t i = 1; i <= n; i++) {
    const TextSlice item = TrimText(ListItem(list, ',', i), 3);
    const uint8_t file = FileOfItem(ListItem(item, ';', 1));
    if (file == 0) return FileListResult{SetErrorText(err::FileOpening, item, false), false};
    const TextSlice mode_text = TrimText(ListItem(item, ';', 2), 3);
    // Example: "1, 2;5, 3" gives file 1 kReadOnlyMode, file 2 mode 5, and file 3 mode 0 with
    // kMakeCurrent added. A file named twice keeps the later item's byte.
    uint8_t mode = mode_text.empty() ? (i < n ? kReadOnlyMode : 0)
                                     : static_cast<uint8_t>(TextToInt(mode_text));
    if (i == n) mode |= fileopen::kMakeCurrent;
    state[file - 1] = static_cast<char>(mode);
  }
  // The state is pushed before it is applied, so a failing opening still leaves it on the group,
  // and the caller sees pushed = true.
  const Code pushed = EnvPush(kOpenFileStates, TextOf(state));
  if (pushed != 0) return FileListResult{pushed, false};
  return FileListResult{ApplyState(TextOf(state)), true};
}

}  // namespace rt
