// Bracket expansion: expressions written in square brackets inside texts
// from definition files are replaced by their values («Customer [_COD$]»
// becomes «Customer 00123»).
//
// The innermost leftmost pair goes first. Its content is looked up as a name
// (bit kLookUpNames: the name list, the command line, the environment) or
// evaluated; a content ending in "%" stands for itself. The search then goes
// on after the inserted value, or with kRescan where it last started, so
// that an inserted text is expanded in its turn. An evaluation error makes
// the whole result that error; nothing is partly expanded. Results are one
// new string-area entry, or ErrorText.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

namespace expand {
inline constexpr uint16_t kPlainSearch = 1;  // brackets inside quotes count too
inline constexpr uint16_t kKeepBlanks = 2;   // the value is not trimmed
inline constexpr uint16_t kLookUpNames = 4;  // the content is first looked up as a name
inline constexpr uint16_t kEmptyNumberStays =
    16;                                         // a number that writes as "" stays empty, not "0"
inline constexpr uint16_t kQuote = 32;          // the value is put in quotes ...
inline constexpr uint16_t kDoubleQuote = 64;    // ... double ones (else single)
inline constexpr uint16_t kRescan = 128;        // inserted text is expanded again
inline constexpr uint16_t kBraceEscapes = 256;  // at the end "\{" is "[" and "\}" is "]"
}  // namespace expand

// Expands `text` by the bits. `names` is a parameter text (NAME:value
// entries) searched with kLookUpNames; callers without one pass an empty
// text. Quoting a value that holds both quote characters gives 163. With
// kRescan a value that expands to itself would never end: past
// kMaxBracketExpansions replacements the result is 129 (Loop Failure); a
// text that would grow past 65535 bytes gives 146.
TextSlice ExpandBrackets(TextSlice text, uint16_t bits, TextSlice names);
// ExpandBrackets with kPlainSearch, kLookUpNames and kEmptyNumberStays.
TextSlice ExpandWithNames(TextSlice text, TextSlice names);
// Every "[$]" replaced by `value`; on failure the text as it was.
TextSlice ReplaceDollar(TextSlice text, TextSlice value);

// Makes the expression function MACRO$ expand through ExpandBrackets.
void InstallMacroFunction();

}  // namespace rt
