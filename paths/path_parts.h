// Splitting and joining runtime paths, on texts alone: nothing
// here touches the file system.
//
// A runtime path is a Windows path: "\" separators and an optional drive
// "X:"; "/" is accepted in input and turned into "\" when paths are joined.
// Every operation gives one new string-area entry (or ErrorText, pushing
// nothing); error inputs pass through.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// Parts bits of PathParts.
namespace part {
inline constexpr uint16_t Drive = 1;      // up to and including the drive's ":"
inline constexpr uint16_t Folder = 2;     // after the drive, before the last "\"
inline constexpr uint16_t Name = 4;       // the file name without extension
inline constexpr uint16_t Extension = 8;  // what follows the name's last point
inline constexpr uint16_t DriveFolder = 3;
inline constexpr uint16_t NoExtension = 7;
inline constexpr uint16_t Whole = 15;
}  // namespace part

// The parts of `path` that `parts` names, put back together: bits 3 give the
// drive and folder, 7 the path without extension, 15 the whole path, 8 alone
// the extension without its point.
//
// The drive is the text up to the first ":" found quote-aware, when that
// comes before any "\". The folder of a file in a root ("C:\f.txt",
// "\f.txt") is the root "\" itself, so that bits 15 give the path back and
// bits 3 give "C:\" (dropping it would give "C:f.txt", a
// different file). The name gets a "\" in front when something collected
// before it ends with neither ":" nor "\". The extension counts only when the
// last point comes after the last "\".
TextSlice PathParts(TextSlice path, uint16_t parts);

// A and B with every "/" outside quotes turned into "\", and one "\" between
// them when A is not empty and does not end with "\", and B is not empty and
// does not start with one. Both separators are kept when both have one.
TextSlice JoinPath(TextSlice a, TextSlice b);

// name "." extension (JoinText: either alone when the other is empty).
TextSlice JoinExtension(TextSlice name, TextSlice extension);

// `relative` against `base`: each leading ".." item of the relative path
// takes one folder off the base (never above its root), then the rest is
// joined (JoinPath) and every "\.\" becomes "\". A base ending with "\" is
// taken as the folder it names: «C:\A\B\» with «..\x» gives «C:\A\x».
TextSlice ResolveRelative(TextSlice base, TextSlice relative);

// File-kind folder names: item (kind bits 1..127) of kFileKindFolders, in
// lower case when kind bit 128 is set.
inline constexpr const char kFileKindFolders[] = ",FD,DIR,NDX,TMP,TXT";
inline constexpr uint16_t kFileKindLower = 128;
TextSlice FileKindFolder(uint16_t kind);

}  // namespace rt
