// Searching texts (plain or quote-aware) and comparing them. Nothing is built.
//
// A search gives a 0-based position, or NotFound (65535). With `plain` set it
// looks byte by byte; otherwise it is quote-aware: ' or " opens a stretch that
// runs to the next occurrence of the same quote, nothing inside it can be
// found, an unclosed quote hides the rest of the text, and a quote character
// itself is never found. A text that is an error value finds nothing.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// First position of c.
uint16_t FindChar(TextSlice t, char c, bool plain);
// First position of c at or after start (start at or past the end: NotFound).
uint16_t FindCharFrom(TextSlice t, uint16_t start, char c, bool plain);
// Smallest position holding any byte of `set` (an error value set: NotFound).
uint16_t FindAnyChar(TextSlice t, TextSlice set, bool plain);
// First position where the whole pattern occurs. Candidates are the findable
// occurrences of the pattern's first byte; the rest is compared byte for byte.
// An empty pattern, or a text shorter than the pattern, gives NotFound.
uint16_t FindText(TextSlice t, TextSlice pattern, bool plain);
// As FindText, for occurrences starting at or after `start`.
uint16_t FindTextFrom(TextSlice t, uint16_t start, TextSlice pattern, bool plain);
// Last position of c, as repeated FindCharFrom would find it.
uint16_t FindLastChar(TextSlice t, char c, bool plain);
// Last position of any byte of `set`, found the same way.
uint16_t FindLastAnyChar(TextSlice t, TextSlice set, bool plain);
// Non-overlapping occurrences found by repeated FindText, each search resuming
// just after the previous occurrence. An empty pattern counts 0.
uint16_t CountText(TextSlice t, TextSlice pattern, bool plain);

// Sign of memcmp over n bytes (1 when A is greater); 159 (STROUTBOUND) when
// either pointer is null.
int CompareBytes(const void* a, const void* b, uint16_t n);
// CompareBytes over the shorter length; on a tie the longer text is greater.
// An error value compares as a null pointer (159).
int CompareText(TextSlice a, TextSlice b);

}  // namespace rt
