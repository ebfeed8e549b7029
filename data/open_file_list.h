// Sets of open data files. A file list opens and closes the dictionary's
// files as one set; each set is kept on environment group 33 so that
// "RESTORE" puts the one before it back.
//
// Items are comma-separated: a file by number or name, optionally ";" and
// an open mode (the flags of openFile). Without a mode a file opens
// read-only, and the last one read-write; the last one also becomes the
// current file. Files the list does not name are closed.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

inline constexpr uint16_t kOpenFileStates = 33;

// The data file a list item names: its number, or its name (trimmed); 0 for
// none.
uint8_t FileOfItem(TextSlice item);

struct FileListResult {
  Code code = 0;
  bool pushed = false;  // a state was kept, which a "RESTORE" must remove
};

// Opens the list's set. An empty list changes nothing and keeps nothing. A
// file that names no defined data file is 166 with its text, and nothing
// changes; an opening that fails (128 or more) ends the applying with its
// code, the state being kept all the same. "RESTORE" removes the newest
// state and applies the one below (with none left, every file is closed);
// 141 with the text when there is none.
FileListResult OpenFileList(TextSlice list);

}  // namespace rt
