// The "EDIT" control's default behaviour.
#include <algorithm>

#include "platform/controls.h"
#include "platform/metrics.h"
#include "platform/window_data.h"

namespace platform {

namespace {

// A limit of 0, or one above kMaxWindowText, gives kMaxWindowText.
uint32_t Limit(const WindowData& w) {
  return w.edit.limit != 0 ? std::min(w.edit.limit, kMaxWindowText) : kMaxWindowText;
}

bool MultiLine(const WindowData& w) {
  return (w.style & style::kEditMultiLine) != 0;
}
bool ReadOnly(const WindowData& w) {
  return (w.style & style::kEditReadOnly) != 0;
}

// The anchor is the fixed end and the caret the moving one; the two are ordered here so start
// never exceeds end.
Selection Selected(const WindowData& w) {
  return Selection{std::min(w.edit.anchor, w.edit.caret), std::max(w.edit.anchor, w.edit.caret)};
}

// Positions are clamped to the text size; without extend, the anchor follows the caret and the
// selection collapses.
void MoveCaret(WindowData& w, uint32_t to, bool extend) {
  w.edit.caret = std::min<uint32_t>(to, static_cast<uint32_t>(w.text.size()));
  if (!extend) w.edit.anchor = w.edit.caret;
}

// Replaces the selection by `text`, as far as the limit lets it in.
bool ReplaceSelection(WindowData& w, std::string_view text) {
  const Selection s = Selected(w);
  // With a limit of 10 and an 8-character text with 2 selected, kept is 6 and room is 4, so a
  // 6-character paste is cut to 4.
  const size_t kept = w.text.size() - (s.end - s.start);
  const size_t room = Limit(w) > kept ? Limit(w) - kept : 0;
  if (text.size() > room) text = text.substr(0, room);
  // When nothing is inserted and nothing is selected, the result is false and no change is
  // notified.
  if (text.empty() && s.start == s.end) return false;
  w.text.replace(s.start, s.end - s.start, text);
  MoveCaret(w, static_cast<uint32_t>(s.start + text.size()), false);
  return true;
}

// Start of the line holding `pos` in a multi-line text (lines end in LF).
uint32_t LineStart(const std::string& text, uint32_t pos) {
  // The search starts at pos - 1, so a caret just after "\n" belongs to the next line.
  const size_t nl = pos == 0 ? std::string::npos : text.rfind('\n', pos - 1);
  return nl == std::string::npos ? 0 : static_cast<uint32_t>(nl + 1);
}

uint32_t LineEnd(const std::string& text, uint32_t pos) {
  const size_t nl = text.find('\n', pos);
  if (nl == std::string::npos) return static_cast<uint32_t>(text.size());
  // A CR before the LF is left out, so End stops before the CR LF pair.
  return static_cast<uint32_t>(nl > 0 && text[nl - 1] == '\r' ? nl - 1 : nl);
}

// The same column on the line above or below, or false at the first or last.
bool VerticalMove(WindowData& w, bool down, bool extend) {
  const std::string& t = w.text;
  const uint32_t start = LineStart(t, w.edit.caret);
  const uint32_t column = w.edit.caret - start;
  uint32_t target;
  if (down) {
    const size_t nl = t.find('\n', w.edit.caret);
    if (nl == std::string::npos) return false;
    target = static_cast<uint32_t>(nl + 1);
  } else {
    if (start == 0) return false;
    target = LineStart(t, start - 1);
  }
  // The column is clamped to the target line's end: column 7 moved to a 3-character line lands at
  // that line's end.
  MoveCaret(w, std::min(target + column, LineEnd(t, target)), extend);
  return true;
}

// A multi-line field shows the caret's line: its first shown line follows.
void FollowCaret(WindowData& w) {
  const auto line =
      static_cast<uint32_t>(std::count(w.text.begin(), w.text.begin() + w.edit.caret, '\n'));
  const auto rows = static_cast<uint32_t>(EditRows(w));
  if (line < w.edit.scroll) w.edit.scroll = line;
  if (line >= w.edit.scroll + rows) w.edit.scroll = line - rows + 1;
}

// PgUp and PgDn scroll the text and move the caret a field's height of
// lines.
bool PageMove(WindowData& w, bool down, bool extend) {
  const auto rows = static_cast<uint32_t>(EditRows(w));
  const auto last = static_cast<uint32_t>(std::count(w.text.begin(), w.text.end(), '\n'));
  // Down, the scroll stops at the last line's index; up, it stops at 0.
  w.edit.scroll = down ? std::min(w.edit.scroll + rows, last)
                       : (w.edit.scroll > rows ? w.edit.scroll - rows : 0);
  bool moved = false;
  // The loop stops at the first or last line; the result is false only when the caret could not
  // move at all.
  for (uint32_t i = 0; i < rows && VerticalMove(w, down, extend); i++) moved = true;
  return moved;
}

bool KeyDown(WindowData& w, uintptr_t k, intptr_t mods) {
  const bool extend = (mods & mod::kShift) != 0;
  const uint32_t size = static_cast<uint32_t>(w.text.size());
  const bool multi = MultiLine(w);
  switch (k) {
    case key::kLeft:
      MoveCaret(w, w.edit.caret > 0 ? w.edit.caret - 1 : 0, extend);
      return true;
    case key::kRight:
      MoveCaret(w, w.edit.caret + 1, extend);
      return true;
    case key::kHome:
      // In a multi-line field without Ctrl, Home goes to the line start; otherwise it goes to the
      // text start.
      MoveCaret(w, multi && (mods & mod::kCtrl) == 0 ? LineStart(w.text, w.edit.caret) : 0, extend);
      return true;
    case key::kEnd:
      // Ctrl+End in a single-line field is not taken, so it goes on to DefaultProcedure.
      if ((mods & mod::kCtrl) != 0 && !multi) return false;
      MoveCaret(w, multi && (mods & mod::kCtrl) == 0 ? LineEnd(w.text, w.edit.caret) : size,
                extend);
      return true;
    case key::kDel:
      // A read-only field takes Del but changes nothing.
      if (ReadOnly(w)) return true;
      // With no selection, the caret is extended one place right so the next character is removed.
      // At the text end the clamp leaves nothing, so nothing is notified.
      if (w.edit.anchor == w.edit.caret) MoveCaret(w, w.edit.caret + 1, true);
      if (ReplaceSelection(w, "")) Notify(w.id, notify::kChange);
      return true;
    case key::kUp:
    case key::kDown:
      return multi && VerticalMove(w, k == key::kDown, extend);
    case key::kPgUp:
    case key::kPgDn:
      return multi && PageMove(w, k == key::kPgDn, extend);
    case key::kBackspace:
    case key::kShift:
    case key::kCtrl:
      return true;  // Backspace acts on its character
    default:
      return false;
  }
}

void Char(WindowData& w, unsigned char c) {
  if (ReadOnly(w)) return;
  bool changed = false;
  if (c == '\b') {
    // With no selection, the anchor steps back one place, so the character before the caret is
    // removed; at position 0 nothing is removed.
    if (w.edit.anchor == w.edit.caret && w.edit.caret > 0) w.edit.anchor = w.edit.caret - 1;
    changed = ReplaceSelection(w, "");
  } else if (c == '\r' && MultiLine(w)) {
    // In a single-line field, '\r' is below 32 and is ignored.
    changed = ReplaceSelection(w, "\r\n");
  } else if (c >= 32) {
    // The upper-case style changes only 'a'..'z'; other bytes are typed as they are.
    if ((w.style & style::kEditUpperCase) != 0 && c >= 'a' && c <= 'z') c = c - 32;
    const char typed = static_cast<char>(c);
    changed = ReplaceSelection(w, std::string_view(&typed, 1));
  }
  if (changed) Notify(w.id, notify::kChange);
}

}  // namespace

int32_t EditRows(const WindowData& w) {
  // There is always at least one row, even in a field shorter than a cell.
  return std::max(w.rect.height / Cell().height, 1);
}

intptr_t EditProcedure(WindowId window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  WindowData* w = FindWindow(window);
  if (w == nullptr) return 0;
  switch (message) {
    case msg::kSetFocus:
      // A single-line field selects its whole text on focus, with the caret at the end.
      if (!MultiLine(*w)) {
        w->edit.anchor = 0;
        w->edit.caret = static_cast<uint32_t>(w->text.size());
      }
      return 0;
    case msg::kKeyDown:
      if (KeyDown(*w, wparam, lparam)) {
        // FollowCaret runs only after a key that KeyDown took.
        if (MultiLine(*w)) FollowCaret(*w);
        return 0;
      }
      break;
    case msg::kChar:
      Char(*w, static_cast<unsigned char>(wparam));
      return 0;
    case msg::kClick:
      // A disabled field takes the click without gaining the focus.
      if (w->enabled) SetFocus(window);
      return 0;
    default:
      break;
  }
  return DefaultProcedure(window, message, wparam, lparam);
}

void EditSetLimit(WindowId edit, uint32_t limit) {
  if (WindowData* w = FindWindow(edit)) w->edit.limit = limit;
}

uint32_t EditLimit(WindowId edit) {
  const WindowData* w = FindWindow(edit);
  return w != nullptr ? Limit(*w) : 0;
}

void EditSetSelection(WindowId edit, uint32_t start, uint32_t end) {
  WindowData* w = FindWindow(edit);
  if (w == nullptr) return;
  const uint32_t size = static_cast<uint32_t>(w->text.size());
  // Both ends are clamped separately; a start after the end is allowed, because Selected orders
  // them.
  w->edit.anchor = std::min(start, size);
  w->edit.caret = std::min(end, size);
}

Selection EditSelection(WindowId edit) {
  const WindowData* w = FindWindow(edit);
  return w != nullptr ? Selected(*w) : Selection{};
}

uint32_t EditCaret(WindowId edit) {
  const WindowData* w = FindWindow(edit);
  return w != nullptr ? w->edit.caret : 0;
}

std::string EditDisplayText(WindowId edit) {
  const WindowData* w = FindWindow(edit);
  if (w == nullptr) return std::string();
  if ((w->style & style::kEditPassword) != 0) return std::string(w->text.size(), '*');
  return w->text;
}

void Notify(WindowId control, uint16_t code) {
  const WindowData* w = FindWindow(control);
  // A control without a parent sends nothing.
  if (w == nullptr || w->parent == 0) return;
  // wparam carries the control id in the low 16 bits and the code in the high 16 bits, and lparam
  // carries the control: id 7 with code 2 gives 0x20007.
  const uintptr_t id = static_cast<uint16_t>(w->control_id);
  SendMessage(w->parent, msg::kCommand, id | (uintptr_t{code} << 16),
              static_cast<intptr_t>(control));
}

}  // namespace platform
