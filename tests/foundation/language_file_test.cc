/*
 * Checks how a per-language message file replaces the built-in message texts. Each fixture test
 * writes a file into the temporary folder and restarts runtime memory, so the next MessageText
 * lookup loads that file. The test then compares the answer with BuiltInMessage, which never reads
 * a file. A file is loaded only once per memory lifetime, so every change to it needs a Restart
 * before it counts. Two fuzz tests close the file. One feeds random text straight into
 * ReadLanguageLines through an in-memory FILE and checks the table it builds. The other loads
 * random files and checks that every lookup still answers with either a translation or the
 * built-in text.
 */
#include "foundation/language_file.h"

#include <stdio.h>
#include <sys/stat.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "foundation/env_slots.h"
#include "foundation/memory.h"
#include "foundation/message_table.h"
#include "foundation/messages.h"
#include "tests/foundation/temp_folder.h"

namespace rt {
namespace {

// An error slice carries its code in len, so it is printed as "<error n>" rather than read through
// its pointer.
std::string Str(TextSlice t) {
  return t.is_error() ? "<error " + std::to_string(t.len) + ">" : std::string(t.ptr, t.len);
}

// Looks up a reference the way callers do, through the loaded language file, so the result can be
// set against BuiltIn, which shows the compiled-in text alone.
std::string Message(const char* reference) {
  return Str(MessageText(T(reference)));
}
std::string BuiltIn(const char* reference) {
  return Str(BuiltInMessage(T(reference)));
}

class LanguageFileTest : public TempFolderTest {
 protected:
  // Starts memory afresh, so that the next lookup loads the files as they are.
  void Restart() {
    // Shutdown must report no leaked tag. After a leak, MemoryInit answers err::UndefWarning
    // instead of starting afresh, and the file would then not be read again.
    ASSERT_EQ(MemoryShutdown(), 0);
    ASSERT_EQ(MemoryInit(), 0);
  }
};

TEST_F(LanguageFileTest, ReplacesTheMessagesItHolds) {
  // The file mixes CRLF, LF and lone CR endings, holds a written backslash-n and ends without a
  // break, and each line must still give one entry.
  Write("KV_LANG_ES.MSJ",
        "0001 Uno\r\n"
        "0002 Dos\n"
        "0005 Cinco con \\n salto\r"
        "0012 Informaci\xF3n\r\n"
        "0031 Proceso no definido");  // no final line break
  EXPECT_EQ(Message("0001"), "Uno");
  EXPECT_EQ(Message("0002"), "Dos");
  EXPECT_EQ(Message("0003"), BuiltIn("0003"));  // a number the file lacks
  // The two written characters backslash and n are turned into CR LF in the loaded text.
  EXPECT_EQ(Message("0005"), "Cinco con \r\n salto");
  EXPECT_EQ(Message("0012"), "Informaci\xF3n");  // Windows-1252 bytes as they are
  EXPECT_EQ(Message("0031"), "Proceso no definido");
  // Once the file translates 0031, the inline default after the number is ignored.
  EXPECT_EQ(Message("0031 Other"), "Proceso no definido");
  // 0030 is not in the file, so the inline default after the number wins over the built-in text.
  EXPECT_EQ(Message("0030 Other"), "Other");
  EXPECT_EQ(Message("0040"), "View Log?");
  // 0069 has neither a built-in nor a translated text, and so it gives an empty string.
  EXPECT_EQ(Message("0069"), "");

  // Loaded once: the file no longer counts for the rest of the run.
  Write("KV_LANG_ES.MSJ", "0001 Otro\n");
  EXPECT_EQ(Message("0001"), "Uno");
  Restart();
  EXPECT_EQ(Message("0001"), "Otro");
}

TEST_F(LanguageFileTest, MalformedFilesKeepTheBuiltInTexts) {
  static const char kBinary[] = "0001 \0\x01\xFF\n\xFF\xFE\0\n0002 ok\n";
  // Each case pins one rule. An entry is refused when its number is lower than the one before it,
  // repeats it, or lies above 256. An entry is also refused when its number is not exactly four
  // digits at the start of the line, or when the line is over-long. The line after a refused one
  // is still read.
  struct Case {
    const char* what;
    std::string file;
    // Expected texts: "" the built-in one, "-" an empty one.
    std::vector<std::pair<const char*, std::string>> want;
  } cases[] = {
      {"empty file", "", {{"0001", ""}, {"0031", ""}}},
      {"out of order", "0005 A\n0003 B\n0006 C\n", {{"0005", "A"}, {"0003", ""}, {"0006", "C"}}},
      {"repeated", "0005 A\n0005 B\n0006 C\n", {{"0005", "A"}, {"0006", "C"}}},
      {"below the first", "0010 A\n0002 B\n0011 C", {{"0002", ""}, {"0010", "A"}, {"0011", "C"}}},
      {"no numbers",
       "hello\n12 x\n00012 y\n 0013 z\n0007 ok",
       {{"0012", ""}, {"0013", ""}, {"0007", "ok"}}},
      {"number zero", "0000 zero\n0004 File:%s", {{"0004", "File:%s"}}},
      {"out of range",
       "0001 a\n0300 b\n0257 c\n0256 d\n",
       {{"0001", "a"}, {"0256", "d"}, {"0257", ""}, {"0300", ""}}},
      {"over-long line",
       "0001 " + std::string(2000, 'x') + "\n0002 ok\n",
       {{"0001", ""}, {"0002", "ok"}}},
      {"binary bytes",
       std::string(kBinary, sizeof kBinary - 1),
       {{"0001", std::string("\0\x01\xFF", 3)}, {"0002", "ok"}}},
      {"ctrl-z at the end", "0001 a\n0002 b\x1A", {{"0001", "a"}, {"0002", "b"}}},
      {"bare number", "0003\n0006", {{"0003", "-"}, {"0006", "-"}}},
      {"format changed",
       "0004 Archivo:%s%s\n0032 Hay %i pantallas\n0036 %s (desconocida)\n0060 100%% (%s),%s",
       {{"0004", ""}, {"0032", ""}, {"0036", "%s (desconocida)"}, {"0060", "100%% (%s),%s"}}},
      {"lone CRs", "0001 a\r\r\r0002 b\r", {{"0001", "a"}, {"0002", "b"}}},
  };
  // Every case overwrites the same file, so each one needs its own Restart to be loaded.
  for (const auto& c : cases) {
    Write("KV_LANG_ES.MSJ", c.file);
    Restart();
    for (const auto& [reference, text] : c.want) {
      // Worked example: for the "repeated" case, "0005" expects "A", the first of the two lines.
      // In the "empty file" case, "" turns into whatever BuiltIn gives.
      const std::string want = text.empty() ? BuiltIn(reference) : text == "-" ? "" : text;
      EXPECT_EQ(Message(reference), want) << c.what << ": " << reference;
    }
  }
}

// The language slot picks the file named KV_LANG_<language>.MSJ. When no file matches, the
// built-in texts stay.
TEST_F(LanguageFileTest, ChoosesTheFileOfTheLanguage) {
  Write("KV_LANG_ES.MSJ", "0001 es\n");
  Write("KV_LANG_FR.MSJ", "0001 fr\n");
  EXPECT_EQ(Message("0001"), "es");  // no language yet: the first file found

  Restart();
  EnvSet(0, slot::kLanguage, T("FR"));
  EXPECT_EQ(Message("0001"), "fr");

  Restart();
  EnvSet(0, slot::kLanguage, T("DE"));
  // No KV_LANG_DE.MSJ exists, so the texts stay the built-in ones rather than falling back to
  // another language's file.
  EXPECT_EQ(Message("0001"), BuiltIn("0001"));

  Restart();
  EnvSet(0, slot::kLanguage, T("LONG"));  // the name would pass 15 characters
  EXPECT_EQ(Message("0001"), BuiltIn("0001"));

  // Listed in the data folder and read from there.
  ASSERT_EQ(mkdir((folder_ + "/data").c_str(), 0777), 0);
  Write("data/KV_LANG_IT.MSJ", "0001 it\n");
  Restart();
  EnvSet(0, slot::kLanguage, T("IT"));
  // The data-folder list is read at the first lookup after the Restart, like the language, so
  // setting both before that lookup is enough.
  EnvSet(0, slot::kDataFolders, T("data"));
  EXPECT_EQ(Message("0001"), "it");
}

// No fixture here, so memory was never started. MessageText must still answer from the built-in
// table, while TranslatedMessage reports an error.
TEST(LanguageFileNoMemoryTest, BuiltInTextsWithoutMemory) {
  ASSERT_FALSE(MemoryReady());
  EXPECT_EQ(Str(MessageText(T("0013"))), "Fatal Error Ocurred");
  EXPECT_TRUE(TranslatedMessage(13).is_error());
}

// Lines made to look like a language file, with every kind of damage.
std::string RandomLanguageFile(std::mt19937& rng) {
  // The empty ending makes neighbouring lines run together, which tests lines with no break
  // between them.
  static const char* const kEnds[] = {"\r\n", "\n", "\r", ""};
  std::string file;
  // A file has 0 to 39 lines.
  const int lines = static_cast<int>(rng() % 40);
  for (int i = 0; i < lines; ++i) {
    const auto roll = rng() % 10;
    // Six lines in ten start with a four-digit number from 0000 to 0319. This takes in zero,
    // out-of-order and repeated numbers, and numbers past 256.
    if (roll < 6) {
      char number[8];
      std::snprintf(number, sizeof number, "%04u", static_cast<unsigned>(rng() % 320));
      file += number;
    }
    // One line in ten gets 1100 to 1199 bytes of text, which is over-long. The rest get under 30
    // bytes.
    const int len = roll == 9 ? 1100 + static_cast<int>(rng() % 100) : static_cast<int>(rng() % 30);
    for (int k = 0; k < len; ++k) {
      const auto b = rng() % 8;
      // Half the bytes are drawn from backslash, n, % and s, so escapes and format specifiers turn
      // up often. The rest are random bytes, NULs included.
      file += b == 0 ? '\\' : b == 1 ? 'n' : b == 2 ? '%' : b == 3 ? 's' : static_cast<char>(rng());
    }
    file += kEnds[rng() % 4];
  }
  return file;
}

// The table a file leaves is always well formed: numbers rise from the first,
// texts lie back to back inside the room, and no "\n" is left unturned.
TEST(LanguageFileFuzzTest, ReaderNeverBreaksTheTable) {
  // The fixed seed makes a failing round reproducible by its number.
  std::mt19937 rng(4242);
  std::vector<char> room(4096);
  int loaded = 0;
  // The loop stops after 5000 rounds or two seconds, whichever comes first.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  for (int round = 0; round < 5000 && std::chrono::steady_clock::now() < deadline; ++round) {
    std::string file = RandomLanguageFile(rng);
    LanguageBuilder b;
    b.texts = room.data();
    // The text room is random in size, from 0 to 4095 bytes, so the reader is driven into running
    // out of room.
    b.room = static_cast<uint16_t>(rng() % room.size());
    std::FILE* f = fmemopen(file.data(), file.size(), "rb");
    if (file.empty()) f = fmemopen(nullptr, 1, "w+b");  // fmemopen refuses size 0
    ASSERT_NE(f, nullptr);
    ReadLanguageLines(f, b);
    std::fclose(f);
    const LanguageTable& t = b.table;
    // The bytes used never pass the room given to the builder.
    ASSERT_LE(t.used, b.room) << "round " << round;
    // A first number of zero means nothing was loaded, and then no text bytes may be used.
    if (t.first == 0) {
      EXPECT_EQ(t.used, 0);
      continue;
    }
    ++loaded;
    ASSERT_LE(t.first, t.last);
    // The span from first to last fits the table's kLanguageMessages entries.
    ASSERT_LT(t.last - t.first, kLanguageMessages);
    // The entries for the first and last numbers are always held, since only a loaded line can set
    // either end.
    EXPECT_EQ(t.held[0], 1);
    EXPECT_EQ(t.held[t.last - t.first], 1);
    uint16_t start = 0;
    // end[e] is the running offset where text e stops, so each text starts at the end before it.
    // The offsets must never go down.
    for (uint16_t e = 0; e <= t.last - t.first; ++e) {
      ASSERT_GE(t.end[e], start) << "round " << round;
      const std::string text(room.data() + start, t.end[e] - start);
      // Numbers in a gap that the file skipped hold no text bytes.
      if (t.held[e] == 0) {
        EXPECT_TRUE(text.empty());
      }
      // Every written backslash-n must have been converted on loading.
      EXPECT_EQ(text.find("\\n"), std::string::npos) << "round " << round;
      start = t.end[e];
    }
    // The last end offset equals the total bytes used.
    EXPECT_EQ(start, t.used);
  }
  // The random files must load often enough for the invariant checks to mean something.
  EXPECT_GT(loaded, 100);
}

TEST_F(LanguageFileTest, FuzzedFilesNeverFailALookup) {
  std::mt19937 rng(99);
  int translated = 0;
  for (int round = 0; round < 60; ++round) {
    Write("KV_LANG_ES.MSJ", RandomLanguageFile(rng));
    Restart();
    // The lookup runs past 256, so numbers the table can never hold are asked too.
    for (int n = 1; n <= 320; ++n) {
      char reference[12];
      std::snprintf(reference, sizeof reference, "%04d", n);
      const TextSlice text = MessageText(T(reference));
      ASSERT_FALSE(text.is_error());
      // Where TranslatedMessage has no text, MessageText must fall back to the built-in text
      // exactly.
      if (TranslatedMessage(static_cast<int16_t>(n)).is_error()) {
        EXPECT_EQ(Str(text), BuiltIn(reference)) << "round " << round;
      } else {
        ++translated;
      }
    }
  }
  EXPECT_GT(translated, 60);
}

}  // namespace
}  // namespace rt
