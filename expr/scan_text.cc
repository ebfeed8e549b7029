/*
 * Character-level walks over expression texts. A table built at compile time marks every delimiter
 * byte, and each walk steps over quoted stretches through ClosingQuote: it sets its index to the
 * closing quote, so the loop's increment resumes just after it. FindDelimiter, MatchingClose and
 * NextSeparator differ in what ends the walk and in what an unclosed quote gives back.
 */
#include "expr/scan_text.h"

#include <array>
#include <cstring>

#include "expr/operators.h"
#include "foundation/limits.h"

namespace rt {

namespace {

constexpr std::array<bool, 256> DelimiterTable() {
  std::array<bool, 256> table{};
  // Only the listed bytes are set; the terminating zero ends the loop and is never marked, so byte
  // 0 is no delimiter.
  for (const char* p = kDelimiters; *p != 0; p++) table[static_cast<unsigned char>(*p)] = true;
  return table;
}

constexpr std::array<bool, 256> kIsDelimiter = DelimiterTable();

}  // namespace

bool IsDelimiter(unsigned char c) {
  return kIsDelimiter[c];
}

bool IsQuote(unsigned char c) {
  return c == '\'' || c == '"';
}

uint16_t ClosingQuote(const char* text, uint16_t open, uint16_t end) {
  // Widened so that open + 1 cannot wrap at 65535; a quote at end - 1 has nothing after it and
  // gives NotFound.
  const uint32_t from = open + 1u;
  if (from >= end) return NotFound;
  const void* hit = std::memchr(text + from, text[open], end - from);
  return hit == nullptr ? NotFound : static_cast<uint16_t>(static_cast<const char*>(hit) - text);
}

uint16_t FindDelimiter(const char* text, uint16_t from, uint16_t end) {
  for (uint32_t i = from; i < end; i++) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (kIsDelimiter[c]) return static_cast<uint16_t>(i);
    if (IsQuote(c)) {
      i = ClosingQuote(text, static_cast<uint16_t>(i), end);
      if (i == NotFound) return NotFound;
    }
  }
  return NotFound;
}

uint16_t MatchingClose(const char* text, uint16_t open, uint16_t end) {
  uint32_t depth = 0;
  for (uint32_t i = open; i < end; i++) {
    const char c = text[i];
    if (c == '(') {
      depth++;
    } else if (c == ')') {
      // The "(" at open raises depth to 1, so the ")" that brings it back to 0 is the match; for
      // "(a(b))" at 0 that is offset 5.
      if (--depth == 0) return static_cast<uint16_t>(i);
    } else if (IsQuote(static_cast<unsigned char>(c))) {
      i = ClosingQuote(text, static_cast<uint16_t>(i), end);
      if (i == NotFound) return NotFound;
    }
  }
  return NotFound;
}

uint16_t NextSeparator(const char* text, uint16_t from, uint16_t end) {
  uint32_t depth = 0;
  for (uint32_t i = from; i < end; i++) {
    const char c = text[i];
    if (c == '(') {
      depth++;
    } else if (c == ')') {
      if (depth > 0) depth--;
    } else if ((c == ';' || c == ',') && depth == 0) {
      return static_cast<uint16_t>(i);
    } else if (IsQuote(static_cast<unsigned char>(c))) {
      i = ClosingQuote(text, static_cast<uint16_t>(i), end);
      if (i == NotFound) return end;
    }
  }
  return end;
}

}  // namespace rt
