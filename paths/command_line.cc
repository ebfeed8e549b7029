#include "paths/command_line.h"

#include <strings.h>

#include <string>
#include <string_view>

#include "foundation/env_slots.h"
#include "foundation/lists.h"
#include "foundation/params.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "paths/path_parts.h"

namespace rt {

namespace {

bool IsQuote(char c) {
  return c == '\'' || c == '"';
}

// A space or tab outside quotes, or a quote that is never closed: the word
// would not stay one item of the command line.
bool NeedsQuotes(std::string_view s) {
  char open = 0;
  for (char c : s) {
    if (open != 0) {
      if (c == open) open = 0;
    } else if (IsQuote(c)) {
      open = c;
    } else if (c == ' ' || c == '\t') {
      return true;
    }
  }
  return open != 0;
}

std::string Quoted(std::string_view s) {
  if (s.find('\'') == std::string_view::npos) return "'" + std::string(s) + "'";
  if (s.find('"') == std::string_view::npos) return "\"" + std::string(s) + "\"";
  return std::string(s);
}

std::string RuntimeForm(std::string_view native) {
  std::string out(native);
  for (char& c : out) {
    if (c == '/') c = '\\';
  }
  return out;
}

// The length of "/NAME:" ("-NAME=", "--NAME:" ...) at the start of the
// argument, or 0 when it is no option with a connector.
size_t OptionHead(std::string_view arg) {
  if (arg.empty() || (arg[0] != '/' && arg[0] != '-')) return 0;
  size_t start = arg.starts_with("--") ? 2 : 1;
  size_t i = start;
  for (; i < arg.size() && arg[i] != ':' && arg[i] != '='; i++) {
    char c = arg[i];
    if (c == '/' || c == '\\' || c == ' ' || c == '\t' || c == '&' || IsQuote(c)) return 0;
  }
  return i == arg.size() || i == start ? 0 : i + 1;
}

// "/" first and a second "/" before any ":" or "=": a native absolute path.
bool IsNativePath(std::string_view arg) {
  if (arg.size() < 2 || arg[0] != '/') return false;
  size_t second = arg.find('/', 1);
  return second != std::string_view::npos &&
         arg.substr(1, second - 1).find_first_of(":=") == std::string_view::npos;
}

// "X:" first: a Windows path, whose ":" would end an unquoted value.
bool HasDrive(std::string_view value) {
  if (value.size() < 2 || value[1] != ':') return false;
  char letter = static_cast<char>(value[0] & ~0x20);
  return letter >= 'A' && letter <= 'Z';
}

// The word up to its first ":", "=" or "/" is a name of the option list,
// in any case.
bool StartsWithOptionName(std::string_view word) {
  word = word.substr(0, word.find_first_of(":=/"));
  std::string_view names = kOptionList;
  for (;;) {
    size_t end = names.find_first_of(",;");
    std::string_view name = names.substr(0, end);
    if (name.size() == word.size() && strncasecmp(name.data(), word.data(), word.size()) == 0) {
      return true;
    }
    if (end == std::string_view::npos) return false;
    names.remove_prefix(end + 1);
  }
}

// An unquoted value holding "/" and no drive, where no "/" starts another
// option: a native relative path ("../apps"). "1/APNAME:X" is two options
// written together, as a Windows command line may hold them.
bool IsRelativeNativePath(std::string_view value) {
  if (value.empty() || IsQuote(value[0]) || HasDrive(value)) return false;
  size_t slash = value.find('/');
  if (slash == std::string_view::npos) return false;
  for (; slash != std::string_view::npos; slash = value.find('/', slash + 1)) {
    if (StartsWithOptionName(value.substr(slash + 1))) return false;
  }
  return true;
}

// One process argument as it would have stood in a Windows command line.
std::string ShapeArgument(std::string_view arg) {
  size_t head = OptionHead(arg);
  if (head != 0) {
    std::string_view value = arg.substr(head);
    std::string shaped(arg.substr(0, head));
    if (value.starts_with("/") || IsRelativeNativePath(value)) {
      return shaped + Quoted(RuntimeForm(value));
    }
    if (HasDrive(value)) return shaped + Quoted(value);
    return shaped + (NeedsQuotes(value) ? Quoted(value) : std::string(value));
  }
  std::string word = IsNativePath(arg) ? RuntimeForm(arg) : std::string(arg);
  return NeedsQuotes(word) ? Quoted(word) : word;
}

}  // namespace

TextSlice ArgumentJoin(int argc, const char* const* argv) {
  std::string joined;
  for (int i = 1; i < argc; i++) {
    if (argv[i] == nullptr || argv[i][0] == '\0') continue;
    if (!joined.empty()) joined += ' ';
    joined += ShapeArgument(argv[i]);
    if (joined.size() > kMaxTextLength + 1) break;
  }
  if (!joined.empty() && static_cast<unsigned char>(joined.back()) <= '\r') joined.pop_back();
  if (joined.size() > kMaxTextLength) return ErrorText(err::StringTooLong);
  Code code = Push(TextOf(joined));
  return code == 0 ? Top() : ErrorText(code);
}

Code NormalizeCommandLine(TextSlice command_line) {
  if (Code code = SliceStatus(command_line)) return code;
  AreaMark mark;
  TextSlice t = TrimText(command_line, 3);
  // Only a pass that still changes the text goes on: a double space inside
  // quotes is never replaced.
  for (;;) {
    TextSlice next = ReplaceText(t, T("  "), T(" "), false);
    if (next.is_error()) return SliceStatus(next);
    if (next.len == t.len) break;
    t = ReleasePush(mark.mark(), next);
  }
  t = ReplaceText(t, T(" --"), T(" /"), false);
  t = ReplaceText(t, T(" -"), T(" /"), false);
  return EnvSet(0, slot::kCommandLine, t);
}

TextSlice OptionName(uint16_t n) {
  if (n == 0) return T("");
  return ListItem(T(kOptionList), ',', n);
}

TextSlice NamedValue(TextSlice name, int mode) {
  if (name.is_error()) return name;
  TextSlice value = ParamValue(EnvGet(0, slot::kCommandLine), name, mode);
  if (!value.empty() || name.empty()) return value;
  AreaMark mark;
  TextSlice other = CaseText(name, name.at(0) <= '`' ? 0 : 1);
  return mark.Result(ParamValue(EnvGet(0, slot::kCommandLine), other, mode));
}

bool OptionPresent(TextSlice names) {
  AreaMark mark;
  TextSlice upper = CaseText(EnvGet(0, slot::kCommandLine), 1);
  uint16_t count = ListCount(names, ';');
  for (uint16_t i = 1; i <= count; i++) {
    TextSlice entry = ConcatText(T("/"), ListItem(names, ';', i));
    uint16_t from = 0;
    for (;;) {
      uint16_t at = FindTextFrom(upper, from, entry, false);
      if (at == NotFound) break;
      uint16_t after = static_cast<uint16_t>(at + entry.len);
      if (after == upper.len || FindChar(T(" \t:=/&"), upper.ptr[after], true) != NotFound) {
        return true;
      }
      from = static_cast<uint16_t>(at + 1);
    }
  }
  return false;
}

TextSlice OptionValue(uint16_t n) {
  TextSlice name = OptionName(n);
  if (name.empty()) return name;
  TextSlice value = NamedValue(name);
  if (value.empty() && n == opt::Help && OptionPresent(name)) return T("YES");
  return value;
}

TextSlice OptionText(uint16_t n) {
  TextSlice name = OptionName(n);
  if (name.empty()) return name;
  // A copy: the view would point into the arena.
  AreaMark mark;
  return mark.Result(NamedValue(name, kParamUnquote));
}

uint16_t OptionPosition(uint16_t n, TextSlice list) {
  AreaMark mark;
  TextSlice value = OptionValue(n);
  if (value.is_error() || value.empty()) return 0;
  return ListFind(list, value, ',');
}

TextSlice ProgramPathItem(uint16_t flags) {
  AreaMark mark;
  TextSlice item = ListItem(EnvGet(0, slot::kCommandLine), ' ', (flags & 1) ? 2 : 1);
  item = Unquote(TrimText(item, 3));
  if ((flags & 1) && item.len != 0 && item.ptr[0] == '/') item = T("");
  if (flags & 2) item = PathParts(item, part::DriveFolder);
  return mark.Result(item);
}

}  // namespace rt
