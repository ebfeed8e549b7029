#include "foundation/language_file.h"

#include <cstring>
#include <string>
#include <vector>

#include "foundation/env_slots.h"
#include "foundation/memory.h"
#include "foundation/message_table.h"
#include "foundation/separated_lists.h"
#include "foundation/string_area.h"
#include "foundation/tables.h"
#include "foundation/text_convert.h"
#include "platform/native_file.h"

namespace rt {
namespace {

constexpr char kCtrlZ = 26;
// "KV_LANG_" + code + ".MSJ" must fit 15 characters.
constexpr uint16_t kLanguageCodeMax = 3;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool In(const char* set, char c) {
  return c != '\0' && std::strchr(set, c) != nullptr;
}

// Walks the printf conversions of a text that take an argument.
struct ConversionScan {
  TextSlice t;
  uint16_t i = 0;
  bool in_conversion = false;  // after a '%' whose conversion letter is still to come
};

// The next argument the text takes: its conversion letter, or '*' for a
// width or precision given as an argument; 0 at the end. "%%" takes none.
char NextConversion(ConversionScan& s) {
  static constexpr char kModifiers[] = "-+ #0123456789.hlLqjzt";
  static constexpr char kLetters[] = "diouxXeEfgGcspn";
  for (;;) {
    if (!s.in_conversion) {
      while (s.i < s.t.len && s.t.ptr[s.i] != '%') ++s.i;
      if (s.i >= s.t.len) return 0;
      ++s.i;
      s.in_conversion = true;
    }
    while (s.i < s.t.len && In(kModifiers, s.t.ptr[s.i])) ++s.i;
    if (s.i >= s.t.len) return 0;
    const char c = s.t.ptr[s.i++];
    if (c == '*') return c;
    s.in_conversion = false;
    if (In(kLetters, c)) return c;
  }
}

// True when both texts take the same printf arguments in the same order.
bool SameConversions(TextSlice a, TextSlice b) {
  ConversionScan sa{a};
  ConversionScan sb{b};
  for (;;) {
    const char c = NextConversion(sa);
    if (c != NextConversion(sb)) return false;
    if (c == 0) return true;
  }
}

// A language file's line may replace the built-in text of message `number`
// only when, for a message written as a format, it takes the same arguments.
bool FitsBuiltIn(TextSlice number, TextSlice text) {
  const TextSlice built_in = BuiltInMessage(number);
  ConversionScan scan{built_in};
  return NextConversion(scan) == 0 || SameConversions(built_in, text);
}

// Copies a line's text, turning each "\n" into CR LF (same length).
void CopyText(char* to, TextSlice text) {
  for (uint16_t i = 0; i < text.len; ++i) {
    if (text.ptr[i] == '\\' && i + 1 < text.len && text.ptr[i + 1] == 'n') {
      to[i] = '\r';
      to[i + 1] = '\n';
      ++i;
    } else {
      to[i] = text.ptr[i];
    }
  }
}

// The first language file of the current language, listed in the data folder
// (the current folder while none is set) and opened from the current folder
// or else from the data folders; null when there is none. A later layer of
// folder operations takes this over.
std::FILE* OpenLanguageFile() {
  const TextSlice code = EnvGet(0, slot::kLanguage);
  if (code.len > kLanguageCodeMax) return nullptr;
  const std::string name =
      "KV_LANG_" + (code.empty() ? std::string("*") : std::string(code.ptr, code.len)) + ".MSJ";
  const TextSlice folders = EnvGet(0, slot::kDataFolders);
  const auto joined = [](TextSlice folder, const std::string& file) {
    std::string path(folder.ptr, folder.len);
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
    return path + file;
  };
  const std::vector<std::string> found =
      platform::ListFiles(joined(ListItem(folders, ',', 1), name));
  if (found.empty()) return nullptr;
  std::FILE* f = platform::OpenFile(found.front(), platform::OpenMode::Read);
  const uint16_t count = ListCount(folders, ',');
  for (uint16_t i = 1; f == nullptr && i <= count; ++i) {
    f = platform::OpenFile(joined(ListItem(folders, ',', i), found.front()),
                           platform::OpenMode::Read);
  }
  return f;
}

// Loads the language file into the table's record; the record is made even
// when there is no file, so that the file is looked for only once.
const LanguageTable* LoadLanguage() {
  LanguageBuilder b;
  const uint16_t mark = Mark();
  if (std::FILE* f = OpenLanguageFile()) {
    const uint32_t free_bytes = FreeBytes();
    const uint32_t room = kMaxTextLength - sizeof(LanguageTable);
    b.room = static_cast<uint16_t>(free_bytes < room ? free_bytes : room);
    b.texts = PushBytesAddress(b.room, 255);
    if (b.texts != nullptr) ReadLanguageLines(f, b);
    std::fclose(f);
  }
  const uint16_t size = static_cast<uint16_t>(sizeof(LanguageTable) + b.table.used);
  char* record = static_cast<char*>(TableSet(kTableLanguage, 0, nullptr, size));
  if (record != nullptr) {
    std::memcpy(record, &b.table, sizeof(LanguageTable));
    if (b.table.used != 0) std::memcpy(record + sizeof(LanguageTable), b.texts, b.table.used);
  }
  Release(mark);
  return reinterpret_cast<const LanguageTable*>(record);
}

}  // namespace

void AddLanguageLine(LanguageBuilder& b, TextSlice line) {
  if (line.len < 4 || line.len > kLanguageLineMax) return;
  for (uint16_t i = 0; i < 4; ++i) {
    if (!IsDigit(line.ptr[i])) return;
  }
  if (line.len > 4 && IsDigit(line.ptr[4])) return;  // more than four digits
  const TextSlice number = MakeText(line.ptr, 4);
  const uint16_t m = static_cast<uint16_t>(TextToInt(number));
  LanguageTable& t = b.table;
  if (m == 0) return;
  // Numbers must rise: a repeated or out-of-order line would otherwise shift
  // the texts of the messages after it, and one below the first would wrap.
  if (t.first != 0 && (m <= t.last || m - t.first >= kLanguageMessages)) return;
  const TextSlice text = line.len > 5 ? MakeText(line.ptr + 5, line.len - 5u) : TextSlice{};
  if (uint32_t{t.used} + text.len > b.room) return;
  if (!FitsBuiltIn(number, text)) return;

  const uint16_t next = t.first == 0 ? 0 : static_cast<uint16_t>(t.last - t.first + 1);
  if (t.first == 0) t.first = m;
  const uint16_t entry = static_cast<uint16_t>(m - t.first);
  for (uint16_t k = next; k < entry; ++k) t.end[k] = t.used;  // numbers the file lacks
  CopyText(b.texts + t.used, text);
  t.used = static_cast<uint16_t>(t.used + text.len);
  t.end[entry] = t.used;
  t.held[entry] = 1;
  t.last = m;
}

void ReadLanguageLines(std::FILE* stream, LanguageBuilder& b) {
  char line[kLanguageLineMax + 1];
  uint32_t n = 0;  // bytes of the line so far, kept or not
  const auto flush = [&] {
    if (n <= kLanguageLineMax) AddLanguageLine(b, MakeText(line, n));
    n = 0;
  };
  for (int c; (c = std::getc(stream)) != EOF;) {
    if (c == '\r' || c == '\n') {
      if (c == '\r') {
        const int d = std::getc(stream);
        if (d != '\n' && d != EOF) std::ungetc(d, stream);
      }
      flush();
      continue;
    }
    if (c == kCtrlZ) {
      const int d = std::getc(stream);
      if (d == EOF) break;
      std::ungetc(d, stream);
    }
    if (n <= kLanguageLineMax) line[n] = static_cast<char>(c);
    ++n;
  }
  if (n != 0) flush();
}

TextSlice TranslatedMessage(int16_t n) {
  if (!MemoryReady()) return TextSlice{nullptr, 0};
  const auto* t = static_cast<const LanguageTable*>(TableGet(kTableLanguage, 0));
  if (t == nullptr) t = LoadLanguage();
  if (t == nullptr || t->first == 0 || n < t->first || n > t->last) return TextSlice{nullptr, 0};
  const uint16_t entry = static_cast<uint16_t>(n - t->first);
  if (t->held[entry] == 0) return TextSlice{nullptr, 0};
  const uint16_t start = entry == 0 ? 0 : t->end[entry - 1];
  const char* texts = reinterpret_cast<const char*>(t) + sizeof(LanguageTable);
  return MakeText(texts + start, t->end[entry] - start);
}

}  // namespace rt
