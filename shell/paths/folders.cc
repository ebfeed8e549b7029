/*
 * Splits and joins backslash paths, resolves ".." against a base folder, finds files in comma
 * lists of folders, and fills the data and help folder slots at start-up. Results are built on the
 * string area under an AreaMark and returned with mark.Result. An error text passed in comes back
 * unchanged. FolderSetup reads the normalised command line through OptionValue and
 * ProgramPathItem.
 */
#include "shell/paths/folders.h"

#include <string>

#include "foundation/env_slots.h"
#include "foundation/lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "platform/native_file.h"
#include "platform/native_path.h"
#include "shell/paths/command_line.h"
#include "shell/paths/runtime_names.h"

namespace rt {

namespace {

uint16_t LastBackslash(TextSlice path) { return FindLastChar(path, '\\', true); }

}  // namespace

TextSlice PathParts(TextSlice path, uint16_t parts) {
  if (path.is_error()) return path;
  AreaMark mark;
  // The drive runs up to the first ':'. For example, "C:\A\B.TXT" gives drive "C:", folder "\A",
  // base "B" and extension "TXT".
  uint16_t colon = FindChar(path, ':', false);
  uint16_t drive_end = colon == NotFound ? 0 : static_cast<uint16_t>(colon + 1);
  uint16_t slash = LastBackslash(path);
  // When there is no backslash, or it lies before the drive's end, the name starts right after the
  // drive.
  uint16_t name_start =
      slash == NotFound || slash < drive_end ? drive_end : static_cast<uint16_t>(slash + 1);
  uint16_t folder_end = name_start > drive_end && slash != NotFound ? slash : drive_end;
  TextSlice name = SubText(path, name_start, NotFound);
  uint16_t point = FindLastChar(name, '.', true);
  TextSlice base = point == NotFound ? name : SubText(name, 0, point);
  TextSlice ext = point == NotFound ? T("") : SubText(name, static_cast<int32_t>(point + 1), NotFound);

  TextSlice out = T("");
  // Bits: 1 is the drive, 2 the folder, 4 the base name and 8 the extension, so parts 3 means
  // drive and folder.
  if (parts & 1) out = SubText(path, 0, drive_end);
  if (parts & 2) out = ConcatText(out, SubText(path, drive_end, static_cast<uint16_t>(folder_end - drive_end)));
  if (parts & 4) {
    // A backslash goes before the base only when something precedes it that does not end in ':'.
    // Drive plus base gives "C:B"; folder plus base gives "\A\B".
    bool separate = out.len != 0 && out.ptr[out.len - 1] != ':';
    out = ConcatText(out, separate ? ConcatText(T("\\"), base) : base);
  }
  if (parts & 8) out = JoinText(out, T("."), ext);
  return mark.Result(out);
}

TextSlice JoinPath(TextSlice a, TextSlice b) {
  if (a.is_error()) return a;
  if (b.is_error()) return b;
  AreaMark mark;
  // Forward slashes become backslashes in both parts before joining.
  a = ReplaceText(a, T("/"), T("\\"), false);
  b = ReplaceText(b, T("/"), T("\\"), false);
  // One backslash is put between the parts only when both are non-empty and neither side already
  // has one: "A" and "B", or "A\" and "B", both give "A\B".
  bool separate = a.len != 0 && b.len != 0 && a.ptr[a.len - 1] != '\\' && b.ptr[0] != '\\';
  return mark.Result(separate ? ConcatText(ConcatText(a, T("\\")), b) : ConcatText(a, b));
}

TextSlice ResolveRelative(TextSlice base, TextSlice relative) {
  if (base.is_error()) return base;
  if (relative.is_error()) return relative;
  AreaMark mark;
  // Each leading "..", alone or followed by a slash, drops the base's last component by keeping
  // its drive and folder. Base "C:\A\B" with relative "..\X" gives "C:\A", then "C:\A\X".
  while (relative.len >= 2 && relative.ptr[0] == '.' && relative.ptr[1] == '.' &&
         (relative.len == 2 || relative.ptr[2] == '\\' || relative.ptr[2] == '/')) {
    base = PathParts(base, 3);
    relative = SubText(relative, relative.len == 2 ? 2 : 3, NotFound);
  }
  TextSlice joined = JoinPath(base, relative);
  // Remaining "\.\" segments collapse to a single backslash.
  return mark.Result(ReplaceText(joined, T("\\.\\"), T("\\"), true));
}

TextSlice CurrentFolder() {
  std::string cwd = platform::CurrentFolder();
  // The platform's folder string is pushed onto the string area, and a failed push returns an
  // error text.
  Code code = Push(MakeText(cwd.data(), static_cast<uint32_t>(cwd.size())));
  return code == 0 ? Top() : ErrorText(code);
}

TextSlice FolderOf(uint16_t kind) {
  switch (kind) {
    case folder::RunPath:
      return ProgramPathItem(2);
    case folder::Default:
      return EnvGet(0, slot::kDataFolders);
    case folder::Help: {
      TextSlice help = EnvGet(0, slot::kHelpFolder);
      if (!help.empty()) return help;
      AreaMark mark;
      TextSlice data = CopyText(EnvGet(0, slot::kDataFolders));
      // With no help folder set, "Help" is resolved against the data-folder slot's text.
      return mark.Result(ResolveRelative(data, T("Help")));
    }
    default:
      return T("");
  }
}

bool FileExists(TextSlice path) {
  if (path.is_error() || path.empty()) return false;
  return platform::Exists(std::string_view(path.ptr, path.len));
}

TextSlice FindInFolders(TextSlice folders, TextSlice name) {
  if (name.is_error()) return name;
  // A name that exists as given is returned without searching the folders.
  if (FileExists(name)) return name;
  AreaMark mark;
  uint16_t count = ListCount(folders, ',');
  // Folders are tried in list order; the first join that exists wins, and empty is returned when
  // none does.
  for (uint16_t i = 1; i <= count; i++) {
    TextSlice path = JoinPath(ListItem(folders, ',', i), name);
    if (FileExists(path)) return mark.Result(path);
  }
  return mark.Result(T(""));
}

TextSlice ExpandPath(TextSlice text) { return ExpandRuntimeNames(text); }

Code FolderSetup(uint16_t mode) {
  AreaMark mark;
  Code code = 0;
  // Mode 1 fills the data folders from the program's folder, but only when they are empty. Mode 2
  // sets them from /DPATH, defaulting to "..\APPS". Any other low-bit value gives BadInputData.
  switch (mode & 3) {
    case 1:
      if (EnvGet(0, slot::kDataFolders).empty()) code = EnvSet(0, slot::kDataFolders, FolderOf(folder::RunPath));
      break;
    case 2: {
      TextSlice data = OptionValue(opt::DPath);
      if (data.empty()) data = T("..\\APPS");
      // A value starting with '.' is resolved against the current folder: "..\APPS" under
      // "C:\RT\BIN" gives "C:\RT\APPS".
      if (data.empty() || data.ptr[0] == '.') data = ResolveRelative(CurrentFolder(), data);
      code = EnvSet(0, slot::kDataFolders, data);
      break;
    }
    default:
      return err::BadInputData;
  }
  // Mode 2 always resets the help folder, while mode 1 fills it only when empty. This runs after
  // the data folders are set, because the help default is derived from them.
  if (code == 0 && ((mode & 3) == 2 || EnvGet(0, slot::kHelpFolder).empty())) {
    code = EnvSet(0, slot::kHelpFolder, FolderOf(folder::Help));
  }
  return code;
}

}  // namespace rt
