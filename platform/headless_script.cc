/*
 * Turns script lines into events and reads them lazily from a file. ParseScriptLine splits a
 * trimmed line into a case-insensitive verb and its argument and builds one ScriptEvent, or an
 * error event whose message quotes the bad word, cut to kEchoMax bytes. ScriptPeek reads lines
 * until one yields an event other than kNone and keeps it in the reader. ScriptTake consumes that
 * event and records its line number, so a peek followed by a take reads the line only once.
 */
#include "platform/headless_script.h"

#include <cstring>

#include "platform/window_types.h"

namespace platform {

namespace {

constexpr size_t kEchoMax = 40;  // bytes of a bad word repeated in its message

struct KeyName {
  const char* name;
  uint32_t key;
};

constexpr KeyName kKeys[] = {
    {"enter", key::kEnter}, {"esc", key::kEsc},     {"tab", key::kTab},
    {"space", key::kSpace}, {"up", key::kUp},       {"down", key::kDown},
    {"left", key::kLeft},   {"right", key::kRight}, {"pgup", key::kPgUp},
    {"pgdn", key::kPgDn},   {"home", key::kHome},   {"end", key::kEnd},
    {"del", key::kDel},     {"ins", key::kIns},     {"backspace", key::kBackspace},
};

struct AnswerName {
  const char* name;
  BoxAnswer answer;
};

constexpr AnswerName kAnswers[] = {
    {"yes", BoxAnswer::Yes},       {"no", BoxAnswer::No},       {"ok", BoxAnswer::Ok},
    {"cancel", BoxAnswer::Cancel}, {"retry", BoxAnswer::Retry},
};

char Lower(char c) {
  // Only ASCII letters are folded; every other byte compares as it is.
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

bool StartsWithWord(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameWord(text.substr(0, prefix.size()), prefix);
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

ScriptEvent Error(std::string message) {
  ScriptEvent e;
  e.kind = EventKind::kError;
  e.text = std::move(message);
  return e;
}

std::string Echo(std::string_view word) {
  return QuoteText(word.substr(0, kEchoMax));
}

// A decimal number of up to 18 digits, or -1.
int64_t Number(std::string_view s) {
  // Eighteen digits at most keeps the value below the int64_t limit, so the loop cannot overflow,
  // and -1 serves as the failure value.
  if (s.empty() || s.size() > 18) return -1;
  int64_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = Lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A quoted text that makes up the whole of `s`; false when it is not one.
bool Unquote(std::string_view s, std::string* out) {
  // For example, "a\"b" yields a"b; an unescaped quote inside, or a backslash just before the
  // closing quote, rejects the whole text.
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
  out->clear();
  for (size_t i = 1; i + 1 < s.size(); i++) {
    char c = s[i];
    if (c == '"') return false;
    if (c == '\\') {
      if (i + 2 >= s.size()) return false;
      c = s[++i];
      if (c == 'x') {
        // \x needs two hex digits, and both must come before the closing quote.
        if (i + 3 >= s.size()) return false;
        const int hi = HexDigit(s[i + 1]);
        const int lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        c = static_cast<char>(hi * 16 + lo);
        i += 2;
      } else if (c != '"' && c != '\\') {
        return false;
      }
    }
    out->push_back(c);
  }
  return true;
}

ScriptEvent ParseKey(std::string_view arg) {
  ScriptEvent e;
  e.kind = EventKind::kKey;
  std::string_view name = arg;
  // Modifier prefixes may repeat in any order; for example, ctrl+shift+f5 sets both bits and
  // leaves f5.
  for (bool more = true; more;) {
    more = false;
    if (StartsWithWord(name, "shift+")) {
      e.modifiers |= mod::kShift;
      name.remove_prefix(6);
      more = true;
    } else if (StartsWithWord(name, "ctrl+")) {
      e.modifiers |= mod::kCtrl;
      name.remove_prefix(5);
      more = true;
    }
  }
  for (const KeyName& k : kKeys) {
    if (SameWord(name, k.name)) {
      e.key = k.key;
      return e;
    }
  }
  if (name.size() >= 2 && Lower(name[0]) == 'f') {
    const int64_t n = Number(name.substr(1));
    // For example, f5 gives kF1 + 4, while f0 and f13 fall through to the error.
    if (n >= 1 && n <= 12) {
      e.key = key::kF1 + static_cast<uint32_t>(n - 1);
      return e;
    }
  }
  return Error("unknown key " + Echo(arg));
}

// An identifier, a quoted text or, failing both, the text as it stands.
ScriptEvent ParseTarget(EventKind kind, std::string_view verb, std::string_view arg) {
  ScriptEvent e;
  e.kind = kind;
  if (arg.empty()) return Error(std::string(verb) + " needs an identifier or a text");
  // A text made only of digits is always taken as an identifier; it must be quoted to be matched
  // as a text.
  e.number = Number(arg);
  if (e.number >= 0) return e;
  if (arg.front() == '"' && !Unquote(arg, &e.text)) return Error("bad quoted text " + Echo(arg));
  // An unquoted argument is kept as it stands, inner blanks included.
  if (arg.front() != '"') e.text = std::string(arg);
  return e;
}

}  // namespace

std::string QuoteText(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(c);
    } else if (b < 32 || b == 127) {
      out += "\\x";
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 15]);
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
  return out;
}

ScriptEvent ParseScriptLine(std::string_view line) {
  // A trailing carriage return is dropped, so scripts with CRLF line ends parse the same.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::string_view trimmed = Trim(line);
  // Blank lines and # comments give a kNone event, which ScriptPeek skips.
  if (trimmed.empty() || trimmed.front() == '#') return ScriptEvent{};
  const size_t space = trimmed.find_first_of(" \t");
  const std::string_view verb = trimmed.substr(0, space);
  const std::string_view arg = space == std::string_view::npos ? "" : Trim(trimmed.substr(space));

  if (SameWord(verb, "type")) {
    ScriptEvent e;
    e.kind = EventKind::kType;
    // The text as it stands after "type ", trailing blanks included.
    const size_t at = line.find_first_not_of(" \t");
    // The text is cut from the raw line, so trailing blanks survive, and only one separator byte
    // is dropped: "  type  ab " gives " ab ".
    std::string_view text = line.substr(at + verb.size());
    if (!text.empty()) text.remove_prefix(1);
    // A quoted text is recognised only when the quote comes right after the separator; blanks
    // around it are trimmed before unquoting.
    if (!text.empty() && text.front() == '"' && !Unquote(Trim(text), &e.text)) {
      return Error("bad quoted text " + Echo(text));
    }
    if (text.empty() || text.front() != '"') e.text = std::string(text);
    return e;
  }
  if (SameWord(verb, "key")) return ParseKey(arg);
  if (SameWord(verb, "char")) {
    ScriptEvent e;
    e.kind = EventKind::kChar;
    e.number = Number(arg);
    // Codes above 255 are refused, since the event is handed on as a single byte.
    if (e.number < 0 || e.number > 255) return Error("bad character code " + Echo(arg));
    return e;
  }
  if (SameWord(verb, "focus")) return ParseTarget(EventKind::kFocus, "focus", arg);
  if (SameWord(verb, "press")) return ParseTarget(EventKind::kPress, "press", arg);
  if (SameWord(verb, "choose")) return ParseTarget(EventKind::kChoose, "choose", arg);
  if (SameWord(verb, "answer")) {
    for (const AnswerName& a : kAnswers) {
      if (SameWord(arg, a.name)) {
        ScriptEvent e;
        e.kind = EventKind::kAnswer;
        e.answer = a.answer;
        e.text = std::string(arg);
        return e;
      }
    }
    return Error("unknown answer " + Echo(arg));
  }
  if (SameWord(verb, "pause")) {
    ScriptEvent e;
    e.kind = EventKind::kPause;
    e.number = Number(arg);
    if (e.number < 0 || e.number > kMaxPause) return Error("bad pause " + Echo(arg));
    return e;
  }
  for (const auto& [word, kind] :
       {std::pair{"close", EventKind::kClose}, std::pair{"dump", EventKind::kDump}}) {
    if (!SameWord(verb, word)) continue;
    if (!arg.empty()) return Error(std::string(word) + " takes no argument");
    ScriptEvent e;
    e.kind = kind;
    return e;
  }
  return Error("unknown event " + Echo(verb));
}

namespace {

// Reads one line into `line`; false at the end. A line past kMaxScriptLine
// is read to its end and reported.
bool ReadLine(std::FILE* file, std::string* line, bool* too_long) {
  line->clear();
  *too_long = false;
  int c;
  bool any = false;
  while ((c = std::fgetc(file)) != EOF) {
    any = true;
    if (c == '\n') break;
    // Bytes past kMaxScriptLine are read and dropped, so the next call starts on the following
    // line.
    if (line->size() < kMaxScriptLine) {
      line->push_back(static_cast<char>(c));
    } else {
      *too_long = true;
    }
  }
  // True when any byte was read, so a last line without a newline still counts, and so does an
  // empty line.
  return any;
}

}  // namespace

bool ScriptPeek(ScriptReader& reader, ScriptEvent* event) {
  std::string line;
  while (!reader.has_next && !reader.at_end) {
    bool too_long = false;
    // A null file, left by an input script that could not be opened, ends the script at once.
    if (reader.file == nullptr || !ReadLine(reader.file, &line, &too_long)) {
      reader.at_end = true;
      break;
    }
    reader.next_line++;
    // An overlong line becomes an error event rather than being parsed from its truncated start.
    reader.next = too_long ? Error("line longer than " + std::to_string(kMaxScriptLine) + " bytes")
                           : ParseScriptLine(line);
    reader.has_next = reader.next.kind != EventKind::kNone;
  }
  if (!reader.has_next) return false;
  *event = reader.next;
  return true;
}

bool ScriptTake(ScriptReader& reader, ScriptEvent* event) {
  if (!ScriptPeek(reader, event)) return false;
  reader.has_next = false;
  // Reading stops while an event is pending, so next_line is still that event's line, and reports
  // after the take name it.
  reader.line = reader.next_line;
  return true;
}

void ScriptClose(ScriptReader& reader) {
  if (reader.owned && reader.file != nullptr) std::fclose(reader.file);
  // Resetting the reader clears at_end and any pending event, so it can be given a new file.
  reader = ScriptReader{};
}

}  // namespace platform
