/*
 * Works out the runtime's folders from the environment slots, the program path and the current
 * folder; finds files along a comma-separated folder list; expands %NAME% path references; and
 * fills the folder slots at start-up. FolderOf is the hub: InFolder, PathReference (and so
 * ExpandPath) and FolderSetup all call it, and it calls itself for the kinds built on the
 * documents folder. Public functions that push temporaries open an AreaMark and hand their one
 * result back through mark.Result, so each call's string-area temporaries are dropped. FolderSetup
 * writes the data-folder and help-folder slots that FolderOf reads afterwards.
 */
#include "paths/folders.h"

#include "foundation/env_slots.h"
#include "foundation/lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "paths/command_line.h"
#include "paths/runtime_names.h"

namespace rt {

namespace {

// Folders of a list are written as users write them: spaces around the
// commas and quotes around a folder are not part of it.
TextSlice FolderItem(TextSlice folders, uint16_t n) {
  // Items count from 1, so n = 1 gives the first folder.
  return Unquote(TrimText(ListItem(folders, ',', n), 3));
}

// Callers pass the result through CopyText before building a path on it.
TextSlice FirstDataFolder() {
  return FolderItem(EnvGet(0, slot::kDataFolders), 1);
}

// The first letter of the program's drive is "F" or later.
bool ProgramOnLaterDrive() {
  // The mark drops the program path item and its drive part; only a bool leaves the function.
  AreaMark mark;
  TextSlice drive = PathParts(ProgramPathItem(0), part::Drive);
  if (drive.is_error() || drive.len != 2) return false;
  // Clearing bit 0x20 upper-cases an ASCII letter, so "f:" and "F:" both count; a drive must be
  // exactly two characters long, such as "G:".
  char letter = static_cast<char>(drive.ptr[0] & ~0x20);
  return letter >= 'F' && letter <= 'Z';
}

// A set slot is copied into a new entry. An empty slot calls the fallback instead, which pushes
// its own entry.
TextSlice SlotOr(uint16_t index, TextSlice (*fallback)()) {
  TextSlice value = EnvGet(0, index);
  return value.empty() ? fallback() : CopyText(value);
}

TextSlice HelpFolderOfData() {
  AreaMark mark;
  // The mark keeps only the joined path: a first data folder "C:\APP" gives "C:\APP\Help".
  return mark.Result(ResolveRelative(CopyText(FirstDataFolder()), T("Help")));
}

// The environment variable's value in runtime form; a variable not set as
// written is looked up in the list's spelling too.
TextSlice VariableValue(TextSlice name, TextSlice listed) {
  AreaMark mark;
  TextSlice value = EnvironmentValue(name);
  // The second lookup happens only for an empty, non-error value, and only when the list's
  // spelling differs from the name as written.
  if (!value.is_error() && value.empty() && CompareText(name, listed) != 0) {
    value = EnvironmentValue(listed);
  }
  // Every "/" is replaced, quotes or not, so a value such as "/tmp" takes the runtime form "\tmp".
  return mark.Result(ReplaceText(value, T("/"), T("\\"), true));
}

// The position of `name` in kPathVariables, exactly or both lower-cased.
uint16_t PathVariable(TextSlice name) {
  // ListFind gives a 1-based position, or 0 for no match; the exact search comes first, so the
  // usual spelling pushes nothing.
  uint16_t k = ListFind(T(kPathVariables), name, ',');
  if (k != 0) return k;
  AreaMark mark;
  // Both sides are lower-cased with CaseText(…, 0); the mark drops the two copies and keeps only
  // the position.
  return ListFind(CaseText(T(kPathVariables), 0), CaseText(name, 0), ',');
}

NameValue PathReference(TextSlice name) {
  // Folder kinds win over environment variables. Both are replaced plainly (true); other names go
  // through RuntimeNameValue and are replaced only outside quotes (false).
  uint16_t kind = ListFind(T(kFolderKinds), name, ',');
  if (kind != 0) return NameValue{FolderOf(kind), true};
  uint16_t k = PathVariable(name);
  // Item k passes the list's spelling, so a variable written in another case can be found under
  // it.
  if (k != 0) return NameValue{VariableValue(name, ListItem(T(kPathVariables), ',', k)), true};
  return NameValue{RuntimeNameValue(name), false};
}

}  // namespace

TextSlice FolderOf(uint16_t kind) {
  AreaMark mark;
  TextSlice result;
  switch (kind) {
    case folder::RunPath:
      result = ProgramPathItem(2);
      break;
    case folder::Default:
      result = EnvGet(0, slot::kDataFolders);
      break;
    case folder::Data: {
      // The base is the first data folder on drives F: to Z:, otherwise the documents folder. For
      // example, "F:\APP\SYS" loses SYS to ".." and gives "F:\APP\data".
      TextSlice base = ProgramOnLaterDrive() ? CopyText(FirstDataFolder()) : FolderOf(folder::Docs);
      result = ResolveRelative(base, T("..\\data"));
      break;
    }
    case folder::Docs:
      result = SlotOr(slot::kDocsFolder, &CurrentFolder);
      break;
    case folder::Help:
      result = SlotOr(slot::kHelpFolder, &HelpFolderOfData);
      break;
    case folder::Backup:
      // A documents folder "C:\Docs" gives "C:\Docs\Backups".
      result = ResolveRelative(FolderOf(folder::Docs), T("Backups"));
      break;
    case folder::BackRel: {
      TextSlice database = EnvGet(0, slot::kDatabase);
      // Items 1 and 2 of the database slot give the host and the name. With the current folder
      // "C:\W" and normalized items srv and db, the result is "C:\W\Backups\srv\db". An empty item
      // adds nothing, because JoinPath skips empty parts.
      TextSlice host = NormalizeWord(ListItem(database, ',', 1));
      TextSlice name = NormalizeWord(ListItem(database, ',', 2));
      result = JoinPath(JoinPath(JoinPath(CurrentFolder(), T("Backups")), host), name);
      break;
    }
    default:
      result = T("");
      break;
  }
  return mark.Result(result);
}

TextSlice InFolder(TextSlice name, uint16_t kind) {
  AreaMark mark;
  return mark.Result(JoinPath(FolderOf(kind), name));
}

TextSlice FindInFolders(TextSlice folders, TextSlice name) {
  // An error passes through without pushing anything; an empty name comes back empty, which means
  // it found nothing.
  if (name.is_error()) return name;
  AreaMark mark;
  if (name.empty()) return mark.Result(name);
  // The name as given, relative to the current folder, is tried before any folder of the list.
  if (FileExists(name)) return mark.Result(name);
  uint16_t count = ListCount(folders, ',');
  for (uint16_t i = 1; i <= count; i++) {
    TextSlice folder = FolderItem(folders, i);
    if (folder.empty()) continue;
    // Each failed attempt is released, so a long list does not pile up joined paths. An error from
    // JoinPath ends the search and is returned.
    uint16_t attempt = Mark();
    TextSlice path = JoinPath(folder, name);
    if (path.is_error() || FileExists(path)) return mark.Result(path);
    Release(attempt);
  }
  return mark.Result(T(""));
}

TextSlice ExpandPath(TextSlice text) {
  return ExpandReferences(text, &PathReference);
}

Code FolderSetup(uint16_t mode) {
  AreaMark mark;
  Code code = 0;
  // Only bits 1..2 choose the mode; bit 8 is read after the switch.
  switch (mode & 3) {
    case setup::FirstStart:
      if (EnvGet(0, slot::kDataFolders).empty()) {
        code = EnvSet(0, slot::kDataFolders, FolderOf(folder::RunPath));
      }
      // The help slot is filled after the data slot, because FolderOf(Help) falls back on the
      // first data folder. Each slot is written only when it is empty.
      if (code == 0 && EnvGet(0, slot::kHelpFolder).empty()) {
        code = EnvSet(0, slot::kHelpFolder, FolderOf(folder::Help));
      }
      break;
    case setup::SwitchData: {
      TextSlice data = OptionValue(opt::DPath);
      if (data.empty()) data = T("..\\APPS");
      // The ptr check covers an empty text with no buffer. A current folder "C:\RT\BIN" turns
      // "..\APPS" into "C:\RT\APPS".
      if (data.ptr != nullptr && data.ptr[0] == '.') data = ResolveRelative(CurrentFolder(), data);
      code = EnvSet(0, slot::kDataFolders, data);
      // The help folder follows the new data folder: the old one, set at the
      // first start, belongs to the folder that held no dictionary.
      if (code == 0) code = EnvSet(0, slot::kHelpFolder, HelpFolderOfData());
      break;
    }
    default:
      // Any other mode returns before any slot or folder is touched.
      return err::BadInputData;
  }
  // The backup folder is made only after the slot steps succeed, and only when it is missing;
  // MakeFolders' code becomes the result.
  if (code == 0 && (mode & setup::MakeBackup)) {
    TextSlice backup = FolderOf(folder::Backup);
    if (!FileExists(backup)) code = MakeFolders(backup);
  }
  return code;
}

}  // namespace rt
