// Parsing the headless input script.
#include "platform/headless_script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "platform/window_types.h"

namespace platform {
namespace {

// Each row gives a script line and every field ParseScriptLine should fill. A number of -1 and an
// empty text mean the kind leaves that field unset. Event words and key names match in any case,
// and modifiers join with '+'. Unquoted type text keeps its trailing space. Leading blanks and a
// trailing CR are dropped, and blank or '#' lines give kNone.
TEST(HeadlessScriptTest, ParsesEveryEvent) {
  const struct {
    const char* line;
    EventKind kind;
    uint32_t key;
    intptr_t modifiers;
    int64_t number;
    const char* text;
  } cases[] = {
      {"key F1", EventKind::kKey, key::kF1, 0, -1, ""},
      {"key f12", EventKind::kKey, key::kF12, 0, -1, ""},
      {"KEY Shift+Tab", EventKind::kKey, key::kTab, mod::kShift, -1, ""},
      {"key ctrl+shift+End", EventKind::kKey, key::kEnd, mod::kShift | mod::kCtrl, -1, ""},
      {"key PgDn", EventKind::kKey, key::kPgDn, 0, -1, ""},
      {"key Backspace", EventKind::kKey, key::kBackspace, 0, -1, ""},
      {"char 29", EventKind::kChar, 0, 0, 29, ""},
      {"type ACME Ltd ", EventKind::kType, 0, 0, -1, "ACME Ltd "},
      {"type \"  a\\\"b\\x1D\"", EventKind::kType, 0, 0, -1, "  a\"b\x1D"},
      {"type", EventKind::kType, 0, 0, -1, ""},
      {"focus 2001", EventKind::kFocus, 0, 0, 2001, ""},
      {"focus \"Name:\"", EventKind::kFocus, 0, 0, -1, "Name:"},
      {"press \"Save, then close?\"", EventKind::kPress, 0, 0, -1, "Save, then close?"},
      {"press \"A/B \\\"x\\\"\"", EventKind::kPress, 0, 0, -1, "A/B \"x\""},
      {"press 3100", EventKind::kPress, 0, 0, 3100, ""},
      {"press Ok", EventKind::kPress, 0, 0, -1, "Ok"},
      {"choose 7", EventKind::kChoose, 0, 0, 7, ""},
      {"close", EventKind::kClose, 0, 0, -1, ""},
      {"  dump\r", EventKind::kDump, 0, 0, -1, ""},
      {"pause 250", EventKind::kPause, 0, 0, 250, ""},
      {"# a comment", EventKind::kNone, 0, 0, -1, ""},
      {"   ", EventKind::kNone, 0, 0, -1, ""},
  };
  for (const auto& c : cases) {
    const ScriptEvent e = ParseScriptLine(c.line);
    EXPECT_EQ(e.kind, c.kind) << c.line << ": " << e.text;
    EXPECT_EQ(e.key, c.key) << c.line;
    EXPECT_EQ(e.modifiers, c.modifiers) << c.line;
    EXPECT_EQ(e.number, c.number) << c.line;
    EXPECT_EQ(e.text, c.text) << c.line;
  }
  // The answer field is checked apart from the table, and its word also matches in any case.
  EXPECT_EQ(ParseScriptLine("answer no").answer, BoxAnswer::No);
  EXPECT_EQ(ParseScriptLine("Answer RETRY").answer, BoxAnswer::Retry);
}

// Each malformed line gives kError with a message that names the fault and quotes the word at
// issue. In the quote, control bytes such as 0x01 and NUL appear as \xNN escapes, while 0xFF is
// passed through as is. char 256 and char -1 both fall outside a byte.
TEST(HeadlessScriptTest, BadLinesAreErrorsThatSayWhy) {
  const struct {
    std::string line;
    const char* message;
  } cases[] = {
      {"key F13", "unknown key \"F13\""},
      {"key Shift+", "unknown key \"Shift+\""},
      {"key", "unknown key \"\""},
      {"char 256", "bad character code \"256\""},
      {"char -1", "bad character code \"-1\""},
      {"answer Maybe", "unknown answer \"Maybe\""},
      {"pause 3600001", "bad pause \"3600001\""},
      {"press", "press needs an identifier or a text"},
      {"press \"open", "bad quoted text \"\\\"open\""},
      {"press \"a\\q\"", "bad quoted text \"\\\"a\\\\q\\\"\""},
      {"close now", "close takes no argument"},
      {"jump 3", "unknown event \"jump\""},
      {std::string("\x01\xFF\0z", 4), "unknown event \"\\x01\xFF\\x00z\""},
  };
  for (const auto& c : cases) {
    const ScriptEvent e = ParseScriptLine(c.line);
    EXPECT_EQ(e.kind, EventKind::kError) << c.line;
    EXPECT_EQ(e.text, c.message) << c.line;
  }
}

// Text made by QuoteText and read back by the parser gives the same bytes for empty text, quotes,
// backslashes, NUL, control and high bytes.
TEST(HeadlessScriptTest, QuotedTextsRoundTrip) {
  const std::string texts[] = {"", "plain", "a \"b\" \\c", std::string("\0\x1F\x7F\xE9", 4)};
  for (const std::string& t : texts) {
    const ScriptEvent e = ParseScriptLine("press " + QuoteText(t));
    EXPECT_EQ(e.kind, EventKind::kPress);
    EXPECT_EQ(e.text, t);
  }
}

// Returns a temporary stream holding text, rewound so the reader starts at its first byte. tmpfile
// removes it when it is closed.
std::FILE* ScriptFile(const std::string& text) {
  std::FILE* f = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), f);
  std::rewind(f);
  return f;
}

// r.line counts every physical line, including comments and blanks that yield no event. A line
// longer than kMaxScriptLine becomes a single error event, and a last line without a newline still
// counts.
TEST(HeadlessScriptTest, ReaderNumbersLinesAndCutsLongOnes) {
  ScriptReader r;
  // The lines run: comment, blank, dump, overlong line, key Esc, then type with no newline.
  r.file = ScriptFile("# start\n\ndump\n" + std::string(kMaxScriptLine + 10, 'x') +
                      "\nkey Esc\ntype no newline at the end");
  r.owned = true;
  ScriptEvent e;
  ASSERT_TRUE(ScriptPeek(r, &e));
  ASSERT_TRUE(ScriptPeek(r, &e));  // peeking twice reads nothing more
  ASSERT_TRUE(ScriptTake(r, &e));
  EXPECT_EQ(e.kind, EventKind::kDump);
  EXPECT_EQ(r.line, 3u);
  ASSERT_TRUE(ScriptTake(r, &e));
  EXPECT_EQ(e.kind, EventKind::kError);
  EXPECT_EQ(e.text, "line longer than 4096 bytes");
  EXPECT_EQ(r.line, 4u);
  ASSERT_TRUE(ScriptTake(r, &e));
  EXPECT_EQ(e.key, key::kEsc);
  ASSERT_TRUE(ScriptTake(r, &e));
  EXPECT_EQ(e.text, "no newline at the end");
  EXPECT_EQ(r.line, 6u);
  // At end of file, Take and Peek both report false.
  EXPECT_FALSE(ScriptTake(r, &e));
  EXPECT_FALSE(ScriptPeek(r, &e));
  ScriptClose(r);
}

// Random lines built from the script's own words and arbitrary bytes: every
// one parses to an event or an error with a message, never a crash.
TEST(HeadlessScriptTest, RandomLinesNeverCrash) {
  // The fixed seed makes the same 20000 lines, so any failure recurs on every run.
  std::mt19937 random(12);
  const char* words[] = {"key ",   "type ",   "press ",  "focus ", "char ",
                         "pause ", "answer ", "choose ", "dump",   "close",
                         "\"",     "\\",      "\\x",     "Shift+", "Ctrl+"};
  for (int i = 0; i < 20000; i++) {
    std::string line;
    // Each line has 0 to 5 parts, so empty lines are among them. Each part is a script word or one
    // random byte.
    const int parts = static_cast<int>(random() % 6);
    for (int p = 0; p < parts; p++) {
      if (random() % 2 == 0) {
        line += words[random() % std::size(words)];
      } else {
        line.push_back(static_cast<char>(random() % 256));
      }
    }
    const ScriptEvent e = ParseScriptLine(line);
    if (e.kind == EventKind::kError) {
      EXPECT_FALSE(e.text.empty()) << line;
    }
  }
}

}  // namespace
}  // namespace platform
