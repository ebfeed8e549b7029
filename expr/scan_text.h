// Quote-aware walks over expression texts, shared by the scanner, its
// pre-processing and the argument splitter.
//
// Each walk looks at [from, end) of a text that holds at least `end` bytes
// and never reads at or beyond `end`. A ' or " opens a stretch that runs to
// the next occurrence of the same quote and nothing inside it is seen; a
// quote that is never closed hides the rest of the text.
#pragma once

#include <cstdint>

namespace rt {

bool IsDelimiter(unsigned char c);
bool IsQuote(unsigned char c);
// The quote that closes the one at `open`, or NotFound.
uint16_t ClosingQuote(const char* text, uint16_t open, uint16_t end);
// The first delimiter character at or after `from`, or NotFound.
uint16_t FindDelimiter(const char* text, uint16_t from, uint16_t end);
// The ")" that closes the "(" at `open`, counting nesting, or NotFound.
uint16_t MatchingClose(const char* text, uint16_t open, uint16_t end);
// The first ";" or "," outside parentheses at or after `from`, or `end`.
uint16_t NextSeparator(const char* text, uint16_t from, uint16_t end);

}  // namespace rt
