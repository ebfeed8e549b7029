// The headless front end's input script: one event a line.
//
//   key NAME        a key: F1..F12, Enter, Esc, Tab, Space, Up, Down, Left,
//                   Right, PgUp, PgDn, Home, End, Del, Ins, Backspace, with
//                   any of the prefixes Shift+ and Ctrl+ (any case)
//   char N          the raw character code N (0..255)
//   type TEXT       the text typed into the focused control: the rest of the
//                   line as it stands, or a quoted text
//   focus N         the focus to the field with identifier N
//   focus "LABEL"   ... or to the field that follows the label
//   press N         the button with identifier N is clicked
//   press "CAPTION" ... or the button with that caption
//   close           the close box of the top window
//   answer BUTTON   the answer to the message box on screen: Yes, No, OK,
//                   Cancel or Retry (any case)
//   choose N        the pop-up menu item with id N, or "TEXT" by its text
//   pause MS        lets MS milliseconds pass, so that timers fire
//   dump            writes the top window's state on standard output
//
// Blank lines and lines starting with "#" are skipped. A quoted text is
// written in double quotes, with \" for a quote, \\ for a backslash and \xNN
// for any byte. Texts are the runtime's bytes (Windows-1252), as they stand.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/message_box.h"

namespace platform {

enum class EventKind {
  kNone,  // blank line or comment
  kError,
  kKey,
  kChar,
  kType,
  kFocus,
  kPress,
  kClose,
  kAnswer,
  kChoose,
  kPause,
  kDump,
};

struct ScriptEvent {
  EventKind kind = EventKind::kNone;
  uint32_t key = 0;
  intptr_t modifiers = 0;
  int64_t number = -1;  // char code, identifier, milliseconds; -1 when a text is given
  std::string text;     // typed text, label, caption, item text; the error message
  BoxAnswer answer = BoxAnswer::Ok;
};

// Lines longer than this are reported and skipped.
inline constexpr size_t kMaxScriptLine = 4096;
// The longest pause: an hour.
inline constexpr int64_t kMaxPause = 3600000;

ScriptEvent ParseScriptLine(std::string_view line);

// Writes `text` as a quoted text of the script and the dump.
std::string QuoteText(std::string_view text);

// Reads events from a script file, keeping one read ahead so that a message
// box can look at the next event before deciding whether it is its answer.
struct ScriptReader {
  std::FILE* file = nullptr;
  bool owned = false;  // closed by ScriptClose
  uint64_t line = 0;   // number of the line of the last event read
  bool at_end = false;
  bool has_next = false;
  ScriptEvent next;
  uint64_t next_line = 0;
};

// The next event that is not a blank line or comment; false at the end. An
// over-long line or a read error comes back as a kError event.
bool ScriptPeek(ScriptReader& reader, ScriptEvent* event);
bool ScriptTake(ScriptReader& reader, ScriptEvent* event);
void ScriptClose(ScriptReader& reader);

}  // namespace platform
