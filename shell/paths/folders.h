// Folders and paths: the program, data and help folders, and the path
// operations every file-opening layer uses.
//
// Paths are Windows paths inside the runtime ("\" separators, optional
// drive); they become native only in the platform layer. Results are texts
// on the string area.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// Folder kinds: positions in kFolderKinds.
namespace folder {
inline constexpr uint16_t RunPath = 1;
inline constexpr uint16_t Default = 2;
inline constexpr uint16_t Data = 3;
inline constexpr uint16_t Docs = 4;
inline constexpr uint16_t Help = 5;
inline constexpr uint16_t Backup = 6;
inline constexpr uint16_t BackRel = 7;
}  // namespace folder

inline constexpr const char kFolderKinds[] =
    "APPPATH_RUNPATH,APPPATH_DEFAULT,APPPATH_DATA,APPPATH_DOCS,APPPATH_HELP,APPPATH_BACKUP,"
    "APPPATH_BACKREL";

// Bits: 1 drive, 2 folder, 4 name without extension, 8 extension.
TextSlice PathParts(TextSlice path, uint16_t parts);
// A and B with "/" turned into "\" and one "\" between them when needed.
TextSlice JoinPath(TextSlice a, TextSlice b);
// Drops one folder of the base for each leading "..\" of the relative path.
TextSlice ResolveRelative(TextSlice base, TextSlice relative);
TextSlice FolderOf(uint16_t kind);
// The name as given, then joined to each folder of the comma list; the first
// that exists, or an empty text.
TextSlice FindInFolders(TextSlice folders, TextSlice name);
// Replaces the %NAME% references of a file name.
TextSlice ExpandPath(TextSlice text);
// Mode 1: first start; mode 2: switch the data folder to DPATH or "..\APPS".
Code FolderSetup(uint16_t mode);
// The current folder in runtime form, or an empty text.
TextSlice CurrentFolder();
bool FileExists(TextSlice path);

}  // namespace rt
