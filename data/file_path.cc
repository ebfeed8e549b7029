// Physical names of the dictionary's files.
#include "data/dictionary_store.h"
#include "foundation/env_slots.h"
#include "foundation/lists.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "paths/folders.h"

namespace rt {

namespace {

// These are the kind numbers filePath accepts, 1 through 7. Apart from the temporary kind, the
// kind, or kKindWork for temporaries, is what FileKindFolder is given.
constexpr uint16_t kKindBase = 1;
constexpr uint16_t kKindIndex = 3;
constexpr uint16_t kKindOldIndex = 4;  // "NDX"
constexpr uint16_t kKindWork = 5;      // "TMP"
constexpr uint16_t kKindTemporary = 7;
// These are bits of the Compat system variable. The short-name bit cuts base names to kShortName
// characters.
constexpr uint16_t kCompatOldIndex = 0x2;
constexpr uint16_t kCompatShortNames = 0x8;
constexpr uint16_t kShortName = 8;

}  // namespace

// An undefined file or a kind outside 1..7 gives an error text. The temporary kind checks the file
// but gives a fresh path in the work kind's folder. The base kind gives the bare name with no
// folder. Other kinds join the file's folder with the name plus the kind's extension.
TextSlice filePath(uint16_t file, uint16_t kind) {
  if (FileAt(file) == nullptr) return ErrorText(err::FileOutBound);
  if (kind < kKindBase || kind > kKindTemporary) return ErrorText(err::BadInputData);
  AreaMark mark;
  if (kind == kKindTemporary) return mark.Result(TempFilePath(FileKindFolder(kKindWork)));
  uint16_t i = static_cast<uint16_t>(file - 1);
  TextSlice base = CopyText(EnvGet(kGroupFileNames, i));
  // For example, under the short-name bit a stored name CUSTOMERS becomes CUSTOMER.
  if (SysIntTest(sysvar::Compat, kCompatShortNames)) base = SubText(base, 0, kShortName);
  if (kind == kKindBase) return mark.Result(base);
  // Under the old-index bit the index kind is asked for as kKindOldIndex instead.
  if (kind == kKindIndex && SysIntTest(sysvar::Compat, kCompatOldIndex)) kind = kKindOldIndex;
  TextSlice name = JoinExtension(base, FileKindFolder(kind));
  return mark.Result(JoinPath(CopyText(EnvGet(kGroupFileFolders, i)), name));
}

// Joins every file's path of the kind with commas. The first error is returned as it stands, and
// no files gives an empty text.
TextSlice fileNames(uint16_t kind) {
  AreaMark mark;
  TextSlice list = T("");
  for (uint8_t f = 1; f <= fileCount(); f++) {
    TextSlice path = filePath(f, kind);
    if (path.is_error()) return path;
    list = f == 1 ? path : ConcatText(list, ConcatText(T(","), path));
    if (list.is_error()) return list;
  }
  return mark.Result(list);
}

}  // namespace rt
