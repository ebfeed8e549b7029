// Field values: each field's value in its screen window's values
// area, produced from the area, the saved area, a data record or its
// ASSIGN$ expression, and stored, shown and followed by its PERFORM$
// statement and the fields that depend on it.
//
// A window's buffer holds, in order, the values area and the saved values
// area (the screen's values length each: field n at its value offset, padded
// with blanks) and the main file's two record buffers. Every operation works
// on the field window (field_window.h) it started on.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text_slice.h"
#include "screens/screen_def.h"
#include "screens/screen_windows.h"

namespace rt {

// Value flags: where a value comes from, and what storing it does.
namespace valueflag {
inline constexpr uint16_t kRaw = 1;           // other-file fields not read; stored unconverted
inline constexpr uint16_t kCurrentFile = 2;   // fields of _CURFIL read from its record
inline constexpr uint16_t kAssign = 4;        // fields with ASSIGN$ take its value
inline constexpr uint16_t kWriteRecord = 16;  // main-file fields written into its record
inline constexpr uint16_t kPerform = 32;      // the field's PERFORM$ runs
inline constexpr uint16_t kDependants = 64;   // the fields depending on it are recomputed
inline constexpr uint16_t kForce = 128;       // stored even when unchanged
inline constexpr uint16_t kSaved = 512;       // the saved value
// The combinations the system uses.
inline constexpr uint16_t kLoad = 6;           // after a record was read
inline constexpr uint16_t kClearAll = 1;       // clear all fields
inline constexpr uint16_t kRecompute = 4;      // recompute computed fields
inline constexpr uint16_t kTyped = 118;        // typed input: 2, 4, 16, 32, 64
inline constexpr uint16_t kTypedNoRead = 116;  // the same without reading the record
inline constexpr uint16_t kClearOne = 17;      // one field and its record field
inline constexpr uint16_t kLoadFound = 230;    // after a search, forced
inline constexpr uint16_t kLoadNew = 244;      // a new document, forced
}  // namespace valueflag

// A list of field numbers, in the order to take them.
using FieldList = std::vector<uint16_t>;

// A screen window and its screen as an operation found them.
struct FieldSite {
  uint16_t index = kNoWindow;
  ScreenWindow* window = nullptr;
  ScreenDef* screen = nullptr;
  WindowHandle handle = 0;
};
// The window and its screen; nulls when it is not open or has no screen.
FieldSite SiteOf(uint16_t index);
// True while the site's window is still open on the same screen (a
// statement run meanwhile may have closed it).
bool StillOpen(const FieldSite& site);
// Field n of the site's screen; for 0, past the count or no screen, a field
// whose status is 124 on an inline dialog's screen, else 168.
ScreenField FieldAt(const FieldSite& site, uint16_t n);
// Field n's value (or, with `saved`, saved value) as a view of the
// window's buffer: valid until it changes. Empty for no such field.
TextSlice ValueView(const FieldSite& site, uint16_t n, bool saved);

// Message 0017 "Bad params for screen field %s\r\n (%s)" with the field's
// number and the text tried, as the error text of `code`; gives `code`.
Code FieldError(Code code, uint16_t n, TextSlice tried);

// Field n's value as the flags say, one new string-area entry, by the first
// rule that applies: the current value; 512 the saved value; 2
// the record of _CURFIL for a field bound to it; 4 the ASSIGN$ expression
// (bracket-expanded) for a field that has one; without 1 the record of a
// bound file that is not _CURFIL; otherwise the empty text. A record's field
// is shaped to the value length by the field's type. A value that cannot be
// produced (a number too wide for the field among them) is its error, with
// message 0017 naming the field and the text tried.
TextSlice FieldValue(uint16_t flags, uint16_t n);

// Stores and shows a value:
// 1. the field's status, or the text's error, is the result;
// 2. unless the flags and the field flags both have 1, the text is made the
//    display form for the edit length and that the stored form for the value
//    length; a number too wide for the field is 168 with message 0017, and
//    nothing is stored or shown;
// 3-5. the display text, without its trailing blanks (but for type "F"),
//    goes into the field's control unless the field is hidden; a check box
//    is checked for a true value;
// 6. with flag 128, or when the stored form differs from the value: with
//    16 in both flags, the value is first written into the main file's
//    record buffer, and a refused write is the result with the values area
//    and the control left as they were; then the values area takes it,
//    and with 32 or 64 in both the change steps run: the PERFORM$ statement;
//    with 64 the UPDFIELDS$ fields recomputed (flags less 64) and then the
//    dependency closure (flags less 2, 32 and 64; with 128 the data-bound
//    fields are left out of it).
Code StoreFieldValue(uint16_t flags, uint16_t n, TextSlice text);

// For each listed field in order, FieldValue and StoreFieldValue with the
// flags; the first failure ends it and is the result.
Code RefreshFields(uint16_t flags, const FieldList& list);
// RefreshFields over the fields first..last (last -1: the last field).
Code RefreshRange(uint16_t flags, uint16_t first, int32_t last);

}  // namespace rt
