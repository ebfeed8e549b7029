// Folders: the program, data, documents, help and backup folders,
// searching a folder list, %NAME% references in file names, and the folder
// set-up of start-up. Path texts are in path_parts.h, the file system in
// file_system.h; both come with this header.
//
// Texts come back as one new string-area entry (or ErrorText, pushing
// nothing).
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"
#include "paths/file_system.h"
#include "paths/path_parts.h"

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

// Environment variables a path may name as %NAME%.
inline constexpr const char kPathVariables[] =
    "ALLUSERSPROFILE,APPDATA,CommonProgramFiles,HOMEDRIVE,HOMEPATH,ProgramFiles,SYSTEMDRIVE,"
    "SystemRoot,TEMP,USERPROFILE";

// The folder of a kind:
// 1 the program's drive and folder;
// 2 slot (0,5), the data folder list;
// 3 "..\data" against the first data folder when the program's drive is "F:"
//   or later, otherwise against the documents folder;
// 4 slot (0,6), or the current folder when it is empty;
// 5 slot (0,7), or "Help" against the first data folder when it is empty;
// 6 "Backups" against the documents folder (kind 4: so the current folder
//   when slot (0,6) is empty, since "Backups" alone would be a
//   bare name that MakeFolders refuses);
// 7 the current folder, "Backups", the database host and the database name
//   (items 1 and 2 of slot (0,11), NormalizeWord) joined with JoinPath.
// Any other kind gives an empty text.
TextSlice FolderOf(uint16_t kind);
// JoinPath (FolderOf (kind), name).
TextSlice InFolder(TextSlice name, uint16_t kind);

// The name as given (against the current folder), then joined to each folder
// of the comma list (items trimmed and unquoted) in order: the first that
// exists, or an empty text. An empty name finds nothing.
TextSlice FindInFolders(TextSlice folders, TextSlice name);

// Replaces the %NAME% references of a file name: an APPPATH kind by its
// folder, one of kPathVariables (exact, or both lower-cased) by the
// environment variable's value in runtime form, any other name as
// ExpandRuntimeNames does (the runtime names by their values, unknown names
// removed). Ends as ExpandReferences says (146 rather than growing without
// end or past 65535 bytes).
//
// On Linux a variable named in another case than it is set ("%temp%") is
// also looked up in the list's spelling, and TEMP falls back to TMPDIR and
// then "/tmp".
TextSlice ExpandPath(TextSlice text);

// Folder set-up modes.
namespace setup {
inline constexpr uint16_t FirstStart = 1;  // data folder = program folder unless set
inline constexpr uint16_t SwitchData = 2;  // data folder = DPATH or "..\APPS"
inline constexpr uint16_t MakeBackup = 8;  // also create the backup folder
}  // namespace setup
// Mode bits 1..2 equal to 1: slot (0,5) becomes the program's folder unless
// it holds something, and slot (0,7) the help folder unless it holds
// something. Equal to 2: slot (0,5) becomes the DPATH option, or "..\APPS";
// when that starts with "." it is resolved against the current folder; slot
// (0,7) becomes "Help" against the new data folder. Any other value: 163 and
// nothing changes. With bit 8, after success, the backup folder (kind 6) is
// created when missing, and that gives the code.
Code FolderSetup(uint16_t mode);

}  // namespace rt
