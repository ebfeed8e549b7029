/*
 * Splits runtime paths into drive, folder, name and extension, and joins pieces back together,
 * working on string-area texts alone. PathParts does the splitting, with DriveEnd locating the
 * drive. JoinPath and JoinExtension join pieces. ResolveRelative strips leading ".." items by
 * calling PathParts once per item and then joins the rest through JoinPath. Functions that push
 * temporaries open an AreaMark, so only their result stays in the area.
 */
#include "paths/path_parts.h"

#include "foundation/lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"

namespace rt {

namespace {

// The drive ends after the first ":" (quote-aware) when no "\" comes first.
uint16_t DriveEnd(TextSlice path) {
  // "C:\x" has its colon at 1 and its "\" at 2, so the drive ends at 2; "\a:b" has a "\" before
  // the colon, so it has no drive.
  uint16_t colon = FindChar(path, ':', false);
  if (colon == NotFound) return 0;
  uint16_t slash = FindChar(path, '\\', true);
  return slash != NotFound && slash < colon ? 0 : static_cast<uint16_t>(colon + 1);
}

bool EndsWith(TextSlice t, char c) {
  return t.len != 0 && t.ptr[t.len - 1] == c;
}

// A folder path ending with "\" that is not a root ("\", "C:\").
bool HasTrailingSeparator(TextSlice t) {
  // A lone "\" fails the length test and "C:\" fails the ":" test, so roots keep their separator;
  // "C:\A\" passes both.
  if (!EndsWith(t, '\\') || t.len < 2) return false;
  return t.ptr[t.len - 2] != ':';
}

bool IsUpItem(TextSlice relative) {
  TextSlice item = ListItem(relative, '\\', 1);
  return item.len == 2 && item.ptr[0] == '.' && item.ptr[1] == '.';
}

}  // namespace

TextSlice PathParts(TextSlice path, uint16_t parts) {
  if (path.is_error()) return path;
  AreaMark mark;
  uint16_t drive_end = DriveEnd(path);
  TextSlice drive = SubText(path, 0, drive_end);
  TextSlice rest = SubText(path, drive_end, NotFound);
  uint16_t slash = FindLastChar(rest, '\\', true);
  TextSlice folder = T("");
  TextSlice name = rest;
  if (slash != NotFound) {
    // A file in the root keeps the root's "\" as its folder.
    folder = SubText(rest, 0, slash == 0 ? 1 : slash);
    name = SubText(rest, static_cast<int32_t>(slash) + 1, NotFound);
  }
  // Only the name is searched, so a point in a folder, as in "C:\a.b\c", gives no extension.
  uint16_t point = FindLastChar(name, '.', true);
  TextSlice base = point == NotFound ? name : SubText(name, 0, point);
  TextSlice extension =
      point == NotFound ? T("") : SubText(name, static_cast<int32_t>(point) + 1, NotFound);

  TextSlice out = T("");
  if (parts & part::Drive) out = drive;
  if (parts & part::Folder) out = ConcatText(out, folder);
  if (parts & part::Name) {
    // Folder|Name on "C:\A\f.txt" collects "\A" and then "\A\f"; Drive|Name gives "C:f", because
    // out ends with ":".
    bool separate = out.len != 0 && !EndsWith(out, ':') && !EndsWith(out, '\\');
    out = ConcatText(separate ? ConcatText(out, T("\\")) : out, base);
  }
  // An empty extension leaves out unchanged, with no point added.
  if (parts & part::Extension) out = JoinExtension(out, extension);
  return mark.Result(out);
}

TextSlice JoinPath(TextSlice a, TextSlice b) {
  if (a.is_error()) return a;
  if (b.is_error()) return b;
  AreaMark mark;
  a = ReplaceText(a, T("/"), T("\\"), false);
  b = ReplaceText(b, T("/"), T("\\"), false);
  if (a.is_error()) return mark.Result(a);
  if (b.is_error()) return mark.Result(b);
  bool separate = a.len != 0 && b.len != 0 && !EndsWith(a, '\\') && b.ptr[0] != '\\';
  return mark.Result(ConcatText(separate ? ConcatText(a, T("\\")) : a, b));
}

TextSlice JoinExtension(TextSlice name, TextSlice extension) {
  return JoinText(name, T("."), extension);
}

TextSlice ResolveRelative(TextSlice base, TextSlice relative) {
  if (base.is_error()) return base;
  if (relative.is_error()) return relative;
  AreaMark mark;
  relative = ReplaceText(relative, T("/"), T("\\"), false);
  if (relative.is_error()) return mark.Result(relative);
  // "C:\A\B\" is first cut to "C:\A\B". Otherwise the first ".." would only remove the trailing
  // "\", since the folder part ends before the last "\".
  if (IsUpItem(relative) && HasTrailingSeparator(base)) {
    base = SubText(base, 0, static_cast<uint16_t>(base.len - 1));
  }
  // Each step keeps only the new base above `steps`, so that a long run of
  // ".." does not use up the string area.
  uint16_t steps = Mark();
  while (IsUpItem(relative)) {
    // Each ".." keeps the drive and folder of the base and drops three characters ("..\") of the
    // relative path. "C:\A\B" with "..\..\x" becomes "C:\A", then "C:\", then "C:\x".
    base = ReleasePush(steps, PathParts(base, part::DriveFolder));
    if (base.is_error()) return mark.Result(base);
    relative = SubText(relative, 3, NotFound);
  }
  TextSlice joined = JoinPath(base, relative);
  // "\.\.\" needs more than one pass: the replacement is non-overlapping.
  for (;;) {
    if (joined.is_error() || FindText(joined, T("\\.\\"), true) == NotFound) break;
    joined = ReplaceText(joined, T("\\.\\"), T("\\"), true);
  }
  return mark.Result(joined);
}

TextSlice FileKindFolder(uint16_t kind) {
  AreaMark mark;
  // Item 1 of the list is empty, so kind 1 gives an empty name and kind 2 gives "FD"; kind 130 is
  // kind 2 with the lower-case bit set, giving "fd".
  TextSlice name = ListItem(T(kFileKindFolders), ',', kind & 127);
  return mark.Result((kind & kFileKindLower) ? CaseText(name, 0) : name);
}

}  // namespace rt
