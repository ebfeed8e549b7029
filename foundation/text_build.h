// Producing texts on the string area, views into texts, and in-place writes.
//
// A producing operation leaves exactly one new entry on the string area (its
// result), valid until the caller releases below it; on failure it leaves
// nothing and gives ErrorText: the input's own code when an input is an error
// value, 146 (STRINGTOOLONG) when the result would pass 65535 bytes, 145
// (OUTOFMEMORY) when the area refuses. A result is never cut short.
// Views copy nothing and live as long as the text they look into.
#pragma once

#include <cstdint>

#include "foundation/string_area.h"  // callers mark and release around results
#include "foundation/text_slice.h"

namespace rt {

// ---- Producing (results on the string area) ----

TextSlice CopyText(TextSlice t);
// A followed by B.
TextSlice ConcatText(TextSlice a, TextSlice b);
// A, separator, B when both are non-empty; otherwise whichever is non-empty
// (a copy of it), or an empty text when both are.
TextSlice JoinText(TextSlice a, TextSlice separator, TextSlice b);
// name=value; error 163 when either is empty.
TextSlice NameValueText(TextSlice name, TextSlice value);
TextSlice CharText(char c);
// The text count times; count 0 gives an empty text.
TextSlice RepeatText(TextSlice t, uint16_t count);
// A NUL-terminated copy (an entry of length + 1 bytes). For an error value,
// when the area refuses, or for a 65535-byte text (its entry would pass the
// limit), a pointer to a constant empty C string (never null).
const char* CText(TextSlice t);
// printf-style formatting of at most `max_len` characters. Output that needs
// more gives 146 and latches 146 under "FormatStrings"; nothing is ever
// written beyond max_len + 1 bytes of free area space. 152 when the C library
// reports an encoding failure.
TextSlice FormatText(uint16_t max_len, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// A copy of the text with its first "%s" replaced by `value` (a message's
// placeholder); a plain copy without one.
TextSlice FillFirst(TextSlice text, TextSlice value);
// Mode 1: upper-case copy; any other mode: lower-case copy (ASCII letters only).
TextSlice CaseText(TextSlice t, int mode);
// A copy of `t` with `b` written over it from `pos` as WriteAt does.
TextSlice OverlayText(TextSlice t, int32_t pos, TextSlice b);

// ---- Views and in-place writing (no copy) ----

// Count bytes from start. A negative start takes the last -start bytes (start
// becomes max(length + start, 0), count everything to the end); count 65535
// means up to the end; the count is cut at the end of the text, to 0 for a
// start beyond it. Positions are carried wide, so only real negative starts
// count from the end. An error value is returned as it is.
TextSlice SubText(TextSlice t, int32_t start, uint16_t count);
// Copies `b` into the bytes of `target` from `pos` (memory-move; `b` may
// overlap). A negative pos counts from the end (max(length + pos, 0)). `b` is
// cut to the room left, so the target's length never changes; a pos beyond the
// end leaves no room and writes nothing. The target's bytes must be writable
// (a string-area entry or the caller's buffer). Gives b's error code, else the
// target's, else 0.
Code WriteAt(TextSlice target, int32_t pos, TextSlice b);
// Copies `b` to buffer + used (memory-move) and gives the view (buffer,
// used + b's length). The caller guarantees the room. An error value b is
// returned as it is; 146 when the view would pass 65535 bytes (nothing copied).
TextSlice AppendInPlace(TextSlice b, char* buffer, uint16_t used);

}  // namespace rt
