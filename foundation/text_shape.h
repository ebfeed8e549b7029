// Trimming, quoting and brackets; filtering and replacing characters.
//
// Operations marked "view" select part of their input and copy nothing; the
// others build their result on the string area as text_build.h describes
// (error inputs pass through, 146 beyond 65535 bytes, 145 when the area is
// full). `plain` selects byte-by-byte searching, else quote-aware searching as
// in text_search.h.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// ---- Trimming and quoting ----

// View. Flags bit 1 drops leading bytes found in `set`, bit 2 trailing ones.
// An error value is returned as it is; an error value set trims nothing.
TextSlice TrimChars(TextSlice t, int flags, TextSlice set);
// View. TrimChars with space and tab; flags 3 trims both ends.
TextSlice TrimText(TextSlice t, int flags);
// View. Drops one pair of enclosing quotes (' or ", the same at both ends).
TextSlice Unquote(TextSlice t);
// Trim both ends, then Unquote. When nothing was removed, an upper-case copy;
// otherwise a plain copy: «abc» -> «ABC», «'abc'» -> «abc», « abc» -> «abc».
TextSlice NormalizeWord(TextSlice t);

// ---- Brackets ----

// The closing bracket of [ ( { <; any other character is its own partner.
char PartnerOf(char c);
// c, the text, PartnerOf(c): ( gives «(text)», % gives «%text%».
TextSlice Enclose(TextSlice t, char c);
// Enclose with q when q is not in the text, else with the other quote (' for
// ", " for anything else) when that one is not; 163 when both occur.
TextSlice QuoteText(TextSlice t, char q);
// True when the length is above 1, the first byte is c and the last is its
// partner.
bool IsEnclosed(TextSlice t, char c);
// View of what lies between the first `open` and its balancing partner
// («f(a(b)c)d» with ( gives «a(b)c»); for a character that is its own partner,
// between the first two. Empty when either end is missing or no partner
// balances the count. An error value is returned as it is.
TextSlice EnclosedPart(TextSlice t, char open, bool plain);

// A span of a text: start NotFound when there is none.
struct TextSpan {
  uint16_t start = NotFound;
  uint16_t len = 0;
};
// Scanning forward, the first `close` with an `open` before it (in the part
// not yet passed), and the span between the last such `open` and that close:
// «x]a[b]c» with [ ] gives the span of «b».
TextSpan InnerPair(TextSlice t, bool plain, char open, char close);

// ---- Filtering and replacing ----

// Copy keeping, in order, only the bytes found in `set`.
TextSlice KeepChars(TextSlice t, TextSlice set);
// Copy in which every run of consecutive c is one c; with `plain` clear, runs
// inside quotes are left alone.
TextSlice CollapseRuns(TextSlice t, char c, bool plain);
// Copy in which a byte found in `from` (first occurrence) becomes the byte of
// `to` at the same position; a byte whose position has no partner in `to`,
// and every other byte, stays. Null sets count as empty.
TextSlice TranslateChars(TextSlice t, const char* from, const char* to);
// Every occurrence of the pattern (left to right, non-overlapping, FindText)
// replaced. A pattern that is a single quote character is always searched
// plainly; an empty pattern gives an unchanged copy. When the result cannot be
// built, 160 is latched under "STRCONCAT" and the failing code (146 or 145)
// is given.
TextSlice ReplaceText(TextSlice t, TextSlice pattern, TextSlice replacement, bool plain);
// `patterns` holds k = chars.len patterns of width patterns.len / k; pattern i
// is replaced everywhere by chars[i] (plain ReplaceText), in order, each step
// on the result of the previous one. No chars gives an unchanged copy.
TextSlice ReplaceEach(TextSlice t, TextSlice patterns, TextSlice chars);

}  // namespace rt
