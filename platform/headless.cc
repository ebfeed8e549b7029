/*
 * Implements the headless front end over one file-level state: a script reader, a clock and a
 * pending pause. Each Wait either advances the clock through a pause or takes one script event and
 * turns it into window input, reporting any event that has nothing to act on. Box and Menu peek at
 * the next event and consume it only when it is an answer or a choice, so such events reach Wait
 * only when no box or menu is open.
 */
#include "platform/headless.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/controls.h"
#include "platform/headless_script.h"
#include "platform/input.h"
#include "platform/message_queue.h"
#include "platform/window_dump.h"
#include "platform/windows.h"

namespace platform {

namespace {

struct Headless {
  ScriptReader script;
  int64_t now = 0;
  // While this is non-negative, Wait moves now toward it instead of reading events.
  int64_t pause_until = -1;  // the end of a pause in progress
  WindowId closing = 0;      // the window last asked to close after the end
};

Headless g_headless;

// One write, so that the line is not split among other output.
void WriteAll(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

void Report(uint64_t line, const std::string& what) {
  WriteAll(stderr, "input line " + std::to_string(line) + ": " + what + "\n");
}

// The window events act on: the active one, else the topmost.
WindowId TopWindow() {
  if (const WindowId active = ActiveWindow()) return active;
  const std::vector<WindowId> tops = TopLevelWindows();
  return tops.empty() ? 0 : tops.back();
}

bool IsField(WindowId w) {
  const std::string c = ClassName(w);
  return c == kEditClass || c == kListBoxClass || IsCheckBox(w);
}

// The control an event names: by identifier, or by its text, or (for a
// label) the field after the label.
WindowId FindControl(WindowId top, const ScriptEvent& e, bool by_label) {
  const std::vector<WindowId> children = Children(top);
  for (size_t i = 0; i < children.size(); i++) {
    const WindowId c = children[i];
    if (!IsVisible(c)) continue;
    // A non-negative number matches the control identifier; otherwise the visible text must match
    // exactly.
    const bool named = e.number >= 0 ? ControlId(c) == e.number : WindowText(c) == e.text;
    if (!named) continue;
    // With a label, a matched non-field is taken as the label and the search moves on to the next
    // visible field after it; for example, children [label "Name", edit] with focus Name select
    // the edit.
    if (!by_label || e.number >= 0 || IsField(c)) return c;
    for (size_t j = i + 1; j < children.size(); j++) {
      if (IsField(children[j]) && IsVisible(children[j])) return children[j];
    }
  }
  return 0;
}

std::string Named(const ScriptEvent& e) {
  return e.number >= 0 ? std::to_string(e.number) : QuoteText(e.text);
}

void Focus(const ScriptEvent& e, uint64_t line) {
  const WindowId control = FindControl(TopWindow(), e, true);
  if (control == 0) return Report(line, "no field " + Named(e));
  if (!Reachable(control)) return Report(line, "field " + Named(e) + " is disabled");
  SetFocus(control);
}

void Press(const ScriptEvent& e, uint64_t line) {
  const WindowId button = FindControl(TopWindow(), e, false);
  if (button == 0 || ClassName(button) != kButtonClass) {
    return Report(line, "no button " + Named(e));
  }
  if (!Reachable(button)) return Report(line, "button " + Named(e) + " is disabled");
  InputClick(button);
}

void Type(const ScriptEvent& e, uint64_t line) {
  // Keys go to whatever has keyboard input; when nothing has it, the event is reported and
  // dropped.
  if (KeyboardTarget() == 0) return Report(line, "no window to type into");
  if (e.kind == EventKind::kKey) {
    InputKey(e.key, e.modifiers);
  } else if (e.kind == EventKind::kChar) {
    InputChar(static_cast<unsigned char>(e.number));
  } else {
    InputText(e.text);
  }
}

void Wait(int64_t timeout_ms) {
  Headless& h = g_headless;
  if (h.pause_until >= 0) {
    // Step to the next timer within the pause, or to its end.
    const int64_t step =
        timeout_ms >= 0 ? std::min(h.now + timeout_ms, h.pause_until) : h.pause_until;
    // For example, with now at 100, a pause until 600 and a timeout of 200, now becomes 300 and
    // the pause goes on; a timeout of -1 jumps straight to 600.
    h.now = step;
    if (h.now >= h.pause_until) h.pause_until = -1;
    return;
  }
  ScriptEvent e;
  // Once the script has ended, each Wait hands the top window to CloseTopForGood instead of
  // reading an event.
  if (!ScriptTake(h.script, &e)) return CloseTopForGood(&h.closing);
  const uint64_t line = h.script.line;
  switch (e.kind) {
    case EventKind::kNone:
      break;
    case EventKind::kError:
      Report(line, e.text);
      break;
    case EventKind::kKey:
    case EventKind::kChar:
    case EventKind::kType:
      Type(e, line);
      break;
    case EventKind::kFocus:
      Focus(e, line);
      break;
    case EventKind::kPress:
      Press(e, line);
      break;
    case EventKind::kClose:
      if (TopWindow() == 0) return Report(line, "no window to close");
      InputClose(TopWindow());
      break;
    // Answers and choices are consumed by Box and Menu while one is open, so reaching here means
    // none was.
    case EventKind::kAnswer:
      Report(line, "no message box to answer");
      break;
    case EventKind::kChoose:
      Report(line, "no pop-up menu to choose from");
      break;
    case EventKind::kPause:
      // For example, pause 500 at now 100 sets the end to 600; the clock first moves on the next
      // Wait.
      h.pause_until = h.now + e.number;
      break;
    case EventKind::kDump:
      WriteAll(stdout, DumpWindow(TopWindow()));
      break;
  }
}

int64_t Now() {
  return g_headless.now;
}

BoxAnswer Box(std::string_view caption, std::string_view text, BoxKind kind, BoxIcon) {
  std::string line;
  line.reserve(caption.size() + text.size() + 3);
  line.append(caption).append(": ").append(text).push_back('\n');
  WriteAll(stderr, line);
  ScriptEvent e;
  if (!ScriptPeek(g_headless.script, &e) || e.kind != EventKind::kAnswer) {
    // When no answer comes next, the script is left untouched and the default answer for the kind
    // is given.
    return DefaultAnswer(kind);
  }
  ScriptTake(g_headless.script, &e);
  // An answer naming a button this box lacks is still consumed, then reported and replaced by the
  // default.
  if (HasButton(kind, e.answer)) return e.answer;
  Report(g_headless.script.line, "the message box has no " + e.text + " button");
  return DefaultAnswer(kind);
}

uint32_t Menu(const std::vector<MenuItem>& items, Point) {
  ScriptEvent e;
  if (!ScriptPeek(g_headless.script, &e) || e.kind != EventKind::kChoose) return 0;
  ScriptTake(g_headless.script, &e);
  for (const MenuItem& item : items) {
    const bool named = e.number >= 0 ? item.id == e.number : item.text == e.text;
    // Items with id 0 never match, by name or by number; 0 is also what Menu returns when nothing
    // was chosen.
    if (item.id != 0 && named) return item.id;
  }
  Report(g_headless.script.line, "no menu item " + Named(e));
  return 0;
}

void Close() {
  ScriptClose(g_headless.script);
}

constexpr FrontEnd kHeadless{&Wait, &Now, &Box, &Menu, &Close};

}  // namespace

const FrontEnd* StartHeadlessWith(std::FILE* script, bool owned) {
  UseFrontEnd(nullptr);
  g_headless = Headless{};
  g_headless.script.file = script;
  g_headless.script.owned = owned;
  UseFrontEnd(&kHeadless);
  return &kHeadless;
}

const FrontEnd* StartHeadless() {
  const char* path = std::getenv("CORVANE_INPUT");
  if (path == nullptr || *path == '\0') return StartHeadlessWith(stdin, false);
  std::FILE* file = std::fopen(path, "rb");
  // A missing file is reported and a null file is handed on, which the reader treats as an empty
  // script.
  if (file == nullptr) WriteAll(stderr, std::string("input script not found: ") + path + "\n");
  return StartHeadlessWith(file, file != nullptr);
}

}  // namespace platform
