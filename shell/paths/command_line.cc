/*
 * Joins the program's arguments, normalises them into the command-line slot (0,1), and reads the
 * program path and option values back from that slot. NormalizeCommandLine must run before the
 * readers, because NamedValue, OptionValue and ProgramPathItem all parse the stored slot.
 */
#include "shell/paths/command_line.h"

#include "foundation/env_slots.h"
#include "foundation/lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "shell/paths/folders.h"

namespace rt {

TextSlice ArgumentJoin(int argc, const char* const* argv) {
  AreaMark mark;
  TextSlice joined = T("");
  for (int i = 1; i < argc; i++) {
    joined = JoinText(joined, T(" "), TextFromC(argv[i]));
    if (joined.is_error()) return mark.Result(joined);
  }
  // Only the last byte is checked: "a b\r" becomes "a b".
  if (joined.len != 0 && static_cast<unsigned char>(joined.ptr[joined.len - 1]) <= '\r') {
    joined = SubText(joined, 0, static_cast<uint16_t>(joined.len - 1));
  }
  return mark.Result(joined);
}

// Collapsing repeats only while a pass still changes the text: a double space
// inside quotes is never replaced and must not keep the loop going.
Code NormalizeCommandLine(TextSlice command_line) {
  AreaMark mark;
  TextSlice t = TrimText(command_line, 3);
  for (;;) {
    TextSlice next = ReplaceText(t, T("  "), T(" "), false);
    if (next.is_error()) return SliceStatus(next);
    // Stops when a pass shortens nothing: four spaces take two passes, first to two spaces and
    // then to one.
    if (next.len == t.len) break;
    t = next;
  }
  // " --" is replaced first, so "--x" becomes "/x" rather than "/-x".
  t = ReplaceText(t, T(" --"), T(" /"), false);
  t = ReplaceText(t, T(" -"), T(" /"), false);
  return EnvSet(0, slot::kCommandLine, t);
}

TextSlice OptionName(uint16_t n) {
  if (n == 0) return T("");
  return ListItem(T(kOptionList), ',', n);
}

TextSlice NamedValue(TextSlice name) {
  TextSlice line = EnvGet(0, slot::kCommandLine);
  TextSlice value = ParamValue(line, name, 3);
  if (!value.empty() || name.empty()) return value;
  AreaMark mark;
  // The retry passes flag 0 to CaseText when the first character is at or below '`', which covers
  // the capitals, and flag 1 otherwise.
  TextSlice other = CaseText(name, name.at(0) <= '`' ? 0 : 1);
  return mark.Result(ParamValue(EnvGet(0, slot::kCommandLine), other, 3));
}

TextSlice OptionValue(uint16_t n) {
  TextSlice name = OptionName(n);
  if (name.empty()) return name;
  TextSlice value = NamedValue(name);
  // Options 0 and 1 count as present when their name appears anywhere in the line, even with no
  // value.
  if (value.empty() && n <= opt::Help) {
    TextSlice line = EnvGet(0, slot::kCommandLine);
    if (FindText(line, name, false) != NotFound) return T("YES");
  }
  return value;
}

TextSlice ProgramPathItem(uint16_t flags) {
  AreaMark mark;
  // Items are split at spaces: item 1 is the program path and item 2 the first argument.
  TextSlice item = ListItem(EnvGet(0, slot::kCommandLine), ' ', (flags & 1) ? 2 : 1);
  item = Unquote(TrimText(item, 3));
  // With bit 1, an item starting with '/' is an option, not a path, and gives empty.
  if ((flags & 1) && item.len != 0 && item.ptr[0] == '/') item = T("");
  if (flags & 2) {
    // PathParts with 3 keeps drive and folder.
    return mark.Result(PathParts(CopyText(item), 3));
  }
  return mark.Result(item);
}

}  // namespace rt
