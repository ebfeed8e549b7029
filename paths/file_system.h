// The file-system side of folders and paths: existence, listing with wildcards, file
// times and attributes, creating folders, temporary names, the environment
// and the current folder, on runtime paths through the native-file layer.
//
// Names of kMaxPath (384) bytes or more can name no file: the operations that
// give a code give 163 (BADINPUTDATA) for them and never touch the system.
// Texts come back as one new string-area entry (or ErrorText, pushing
// nothing); error inputs pass through.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// True when a file or folder of that name exists (ListFiles would find it;
// names match ignoring case). Empty, error and too long names never exist.
bool FileExists(TextSlice path);

// Every name of the pattern's folder that matches its last component ("*"
// any run, "?" one character, ignoring case; "*.*" every name), files and
// folders alike. On 0 pushes one entry: the names in byte order, each but the
// last followed by a NUL byte. Otherwise pushes nothing and gives 164 when
// nothing matches (or the folder cannot be read), 163 for a name of 384 bytes
// or more, 146 when the names pass 65535 bytes, 145 when the area is full.
// Code 0 is the runtime's test that a file exists.
Code ListFiles(TextSlice pattern);
// ListFiles' names, or ErrorText with its code.
TextSlice ListFileNames(TextSlice pattern);

// Which time FileTime reads, and in what form.
namespace filetime {
inline constexpr uint16_t Creation = 0;  // birth time, else last status change
inline constexpr uint16_t Access = 1;
inline constexpr uint16_t Write = 2;
inline constexpr uint16_t TimeOfDay = 0;  // ms since local midnight
inline constexpr uint16_t Date = 1;       // year x 10000 + month x 100 + day
}  // namespace filetime
// The file's time from its status, in local time: form 0 milliseconds since
// local midnight (whole seconds), form 1 the date as yyyymmdd. A time before
// 1970 gives 0; a missing file 164; a name of 384 bytes or more, or `which`
// beyond 2, 163.
int32_t FileTime(TextSlice path, uint16_t which, uint16_t form);

// The file's attribute bits (read-only 0x01, folder 0x10, archive 0x20 for
// every regular file), 164 when it does not exist, 163 for a name of 384
// bytes or more.
uint16_t FileAttributes(TextSlice path);

// Creates one folder (its parent must exist): 0, 65535 on failure, 163 for a
// name of 384 bytes or more.
Code MakeFolder(TextSlice path);
// Creates the folder and any missing parents. A path without a folder part
// or without a name part (a bare name, a root) gives 163 with the path as
// error text. A trailing "\" is dropped first. 0 when the folder exists or was
// made; otherwise the last failure's code (65535).
Code MakeFolders(TextSlice path);

// Copies the file over the target (platform::CopyFile: whole or not at all,
// times kept). On failure the source name is the error text and the code is
// 164 when the source does not exist, 175 when access is refused (the same
// file as source and target included), 65535 otherwise; 163 for a name of
// 384 bytes or more.
Code CopyFile(TextSlice source, TextSlice target);

// The environment variable's value as it stands, or an empty text. TEMP (in
// any case), when unset or empty, falls back to TEMP, TMPDIR and then "/tmp".
TextSlice EnvironmentValue(TextSlice name);

// The current folder in runtime form (at most 384 bytes), or an empty text.
TextSlice CurrentFolder();

// A fresh path in the TEMP folder (EnvironmentValue): a new name without
// points, joined with the extension; a file of that name is deleted first.
TextSlice TempFilePath(TextSlice extension);

}  // namespace rt
