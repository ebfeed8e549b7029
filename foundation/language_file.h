// Language files: the translated messages of "KV_LANG_xx.MSJ".
//
// A language file is lines of a 4-digit message number, one separator
// character and the text, in ascending order; "\n" written in a text stands
// for CR LF, and every other byte is kept as it is (Windows-1252). The first
// translated lookup loads the first file found for the language of slot (0,4)
// (any language while the slot is empty); what it held stays in force until
// memory is torn down, kept as one record of table kTableLanguage.
//
// A malformed file never fails the lookup: a line is taken only when it starts
// with exactly four digits, is not longer than the line buffer, has a number
// above the last number taken and within kLanguageMessages of the first, and,
// for a built-in message written as a printf format, keeps that message's
// conversions. Whatever is not taken leaves the built-in text in force.
#pragma once

#include <cstdint>
#include <cstdio>

#include "foundation/limits.h"
#include "foundation/text_slice.h"

namespace rt {

// The loaded messages; the texts follow the record, back to back.
struct LanguageTable {
  uint16_t first = 0;                    // number of entry 0; 0 while no line was taken
  uint16_t last = 0;                     // the last number taken
  uint16_t used = 0;                     // bytes of text
  uint16_t end[kLanguageMessages] = {};  // end offset of each entry's text
  uint8_t held[kLanguageMessages] = {};  // 1 for the numbers the file gave
};

// A table being filled: its texts go to `texts`, at most `room` bytes.
struct LanguageBuilder {
  LanguageTable table;
  char* texts = nullptr;
  uint16_t room = 0;
};

// Takes one line (without its line end) into the table, or skips it.
void AddLanguageLine(LanguageBuilder& b, TextSlice line);
// Feeds every line of the stream to AddLanguageLine. CR LF, CR and LF end a
// line, the end of the stream ends the last one, a Ctrl-Z as the very last
// byte is dropped, and a line longer than kLanguageLineMax is skipped whole.
void ReadLanguageLines(std::FILE* stream, LanguageBuilder& b);

// The translated text of message n, a view that lives until memory is torn
// down; a null text when no language file holds n. The first call loads the
// language file (needs memory; without it nothing is loaded).
TextSlice TranslatedMessage(int16_t n);

}  // namespace rt
