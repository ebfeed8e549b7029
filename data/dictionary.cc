#include "data/dictionary.h"

#include "foundation/error_latch.h"
#include "foundation/lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "shell/paths/folders.h"

namespace rt {

// Finds the first file as the full loader will; reading its definitions is
// still to come, so a found dictionary defines no files yet.
Code loadDictionary(TextSlice folders, TextSlice prefix) {
  AreaMark mark;
  TextSlice name = ConcatText(prefix, ListItem(T(kDictionaryFiles), ',', 1));
  if (name.is_error()) return SliceStatus(name);
  if (FindInFolders(folders, name).empty()) {
    SetErrorText(err::FileNotFound, JoinPath(ListItem(folders, ',', 1), name), false);
    return LatchError(1, mod::DataFile, err::FileNotFound, err::FileNotFound);
  }
  return err::Ok;
}

uint8_t fileCount() { return 0; }

}  // namespace rt
