/*
 * Runs the program's windows on a text terminal through curses. StartTerminal must run first: it
 * hands out a FrontEnd table of Wait, Now, Box, Menu and Close. Each Wait redraws every visible
 * top-level window from the shared window records. It then reads one key and passes it on as a
 * key, a character or a close request. Drawing converts pixel rectangles to character cells,
 * frames each window, and clips its controls to the window's inside through the shared g_clip. Box
 * and Menu draw a box of choices over the windows and read keys until one is taken.
 */
#include "platform/terminal.h"

#include <curses.h>
#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/cp1252.h"
#include "platform/input.h"
#include "platform/message_queue.h"
#include "platform/metrics.h"
#include "platform/window_data.h"

namespace platform {

namespace {

// Milliseconds curses waits after an Esc byte for the rest of an escape sequence; kept short so
// that a lone Esc reaches Choose and the windows quickly.
constexpr int kEscDelayMs = 25;
// The character code read for Ctrl+W, which FromCharacter turns into a close request instead of a
// character.
constexpr int kCloseBoxKey = 23;  // Ctrl+W

struct Terminal {
  SCREEN* screen = nullptr;
  // Set from the locale's codeset. It decides whether Put converts its text through Utf8Of or
  // replaces every byte above 127 with '?'.
  bool utf8 = false;
  WindowId closing = 0;  // asked to close after the terminal went away
};

// Reset by StartTerminal. Its screen is null before that and after Close, which is how Close knows
// it has already run.
Terminal g_terminal;

// ---- Drawing ----

// The cells drawing may touch: the screen, or a window's inside while its
// controls are drawn, so that a control wider than its window stays in it.
struct Clip {
  int top = 0;
  int left = 0;
  // The maximum values stand for no limit; Put still bounds every write by LINES and COLS.
  int bottom = INT32_MAX;  // exclusive
  int right = INT32_MAX;
};
// Set by DrawWindow only while it draws a window's controls, and reset afterwards, so frames,
// scroll bars and choice boxes draw unclipped.
Clip g_clip;

// Writes at most `width` bytes of `text` from (row, col), each one cell.
void Put(int row, int col, std::string_view text, int width, attr_t attr) {
  // The effective box is the clip cut to the screen. Rows or columns outside it, or a width of
  // zero or less, write nothing.
  const int left = std::max(g_clip.left, 0);
  const int right = std::min(g_clip.right, COLS);
  if (row < std::max(g_clip.top, 0) || row >= std::min(g_clip.bottom, LINES) || col >= right ||
      width <= 0) {
    return;
  }
  // Text starting left of the box loses its first cells. With left 11, col 9 and "abcdef", two
  // bytes go, leaving "cdef" at column 11 with the width two smaller.
  if (col < left) {
    const size_t skip = static_cast<size_t>(left - col);
    if (skip >= text.size()) return;
    text.remove_prefix(skip);
    width -= left - col;
    col = left;
  }
  width = std::min(width, right - col);
  std::string cells(text.substr(0, static_cast<size_t>(width)));
  for (char& c : cells) {
    const auto b = static_cast<unsigned char>(c);
    // Control bytes, and without UTF-8 any byte above 127, become '?', so each byte still fills
    // exactly one cell.
    if (b < 32 || b == 127 || (!g_terminal.utf8 && b >= 128)) c = '?';
  }
  attron(attr);
  mvaddstr(row, col, g_terminal.utf8 ? Utf8Of(cells).c_str() : cells.c_str());
  attroff(attr);
}

// `text` padded or cut to exactly `width` cells.
std::string Fit(std::string_view text, int width) {
  // A negative width counts as zero and gives an empty string.
  std::string out(text.substr(0, static_cast<size_t>(std::max(width, 0))));
  out.resize(static_cast<size_t>(std::max(width, 0)), ' ');
  return out;
}

// Pads the left with half the spare cells, then Fit fills the rest: "OK" in 10 cells gets 4 spaces
// before and 4 after. Text longer than the width is cut on the right.
std::string Centred(std::string_view text, int width) {
  const int pad = std::max((width - static_cast<int>(text.size())) / 2, 0);
  return Fit(std::string(static_cast<size_t>(pad), ' ') + std::string(text), width);
}

// Draws a box of rows by cols with line-drawing corners and edges and blanks its inside; the
// active window's frame is bold. Off-screen cells are skipped one by one, so a partly visible
// frame still draws.
void Frame(int top, int left, int rows, int cols, std::string_view title, bool active) {
  const attr_t attr = active ? A_BOLD : A_NORMAL;
  attron(attr);
  for (int r = top; r < top + rows; r++) {
    if (r < 0 || r >= LINES) continue;
    for (int c = left; c < left + cols; c++) {
      if (c < 0 || c >= COLS) continue;
      const bool edge_row = r == top || r == top + rows - 1;
      const bool edge_col = c == left || c == left + cols - 1;
      chtype ch = ' ';
      if (edge_row && edge_col) {
        ch = r == top ? (c == left ? ACS_ULCORNER : ACS_URCORNER)
                      : (c == left ? ACS_LLCORNER : ACS_LRCORNER);
      } else if (edge_row) {
        ch = ACS_HLINE;
      } else if (edge_col) {
        ch = ACS_VLINE;
      }
      mvaddch(r, c, ch);
    }
  }
  attroff(attr);
  // The title is wrapped in spaces and starts two cells in. It is cut to cols - 4 cells so that a
  // corner and an edge cell stay free on each side.
  if (!title.empty() && cols > 4)
    Put(top, left + 2, " " + std::string(title) + " ", cols - 4, attr);
}

// A position and size in character cells.
struct Cells {
  int row = 0;
  int col = 0;
  int rows = 1;
  int cols = 1;
};

// Rounded down, so that a control scrolled above or left of its window's
// edge lies outside it.
int FloorDiv(int32_t a, int32_t b) {
  // Integer division truncates toward zero. For a negative a, this rounds down instead: -1 / 8
  // gives -((1 + 7) / 8) = -1 rather than 0.
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Rows and columns are at least 1, so a rectangle smaller than one cell still draws as one cell.
Cells CellsOf(const Rect& r) {
  const CellSize cell = Cell();
  return Cells{FloorDiv(r.y, cell.height), FloorDiv(r.x, cell.width),
               std::max(r.height / cell.height, 1), std::max(r.width / cell.width, 1)};
}

// Where the terminal cursor goes: the focused field's caret.
struct Caret {
  bool shown = false;
  int row = 0;
  int col = 0;
};

// Draws an edit field. When the field has the focus, it also records where the terminal cursor
// goes.
void DrawEdit(const WindowData& w, const Cells& at, bool focused, Caret* caret) {
  const std::string shown = EditDisplayText(w.id);
  // Disabled or read-only fields are dim, the focused field is reversed, and other fields are
  // underlined.
  const attr_t attr = !w.enabled || (w.style & style::kEditReadOnly) != 0
                          ? A_DIM
                          : (focused ? A_REVERSE : A_UNDERLINE);
  if ((w.style & style::kEditMultiLine) != 0) {
    size_t start = 0;
    // Skips edit.scroll lines. Once no break is left, find jumps start past the text, which ends
    // the skip.
    for (uint32_t skipped = 0; skipped < w.edit.scroll && start < shown.size(); skipped++) {
      start = std::min(shown.find('\n', start), shown.size()) + 1;
    }
    // Every row is written, padded with blanks past the text's end, so stale cells of the field
    // are cleared. A trailing CR from a CR LF break is dropped.
    for (int r = 0; r < at.rows; r++) {
      const size_t end = std::min(shown.find('\n', start), shown.size());
      std::string line = start < shown.size() ? shown.substr(start, end - start) : "";
      if (!line.empty() && line.back() == '\r') line.pop_back();
      Put(at.row + r, at.col, Fit(line, at.cols), at.cols, attr);
      start = end + 1;
    }
    return;
  }
  const uint32_t width = static_cast<uint32_t>(at.cols);
  // Once the caret passes the width, the view slides so the caret sits in the last column. With
  // width 10 and caret 15, the text shows from byte 6 and the caret is in column 9.
  const uint32_t first = w.edit.caret >= width ? w.edit.caret - width + 1 : 0;
  std::string_view visible(shown);
  visible = first < visible.size() ? visible.substr(first) : std::string_view();
  // Right alignment applies only while the whole text fits; longer text scrolls like left-aligned
  // text.
  const bool right = (w.style & style::kEditRight) != 0 && shown.size() < width;
  const std::string text =
      right ? std::string(width - shown.size(), ' ') + shown : Fit(visible, at.cols);
  Put(at.row, at.col, text, at.cols, attr);
  if (focused) {
    *caret = Caret{true, at.row, at.col + static_cast<int>(w.edit.caret - first)};
    // With right alignment, the caret is counted back from the right edge by the number of bytes
    // after it.
    if (right) caret->col = at.col + at.cols - static_cast<int>(shown.size() - w.edit.caret);
  }
}

// Shows at.rows items starting from list.top. The selected item is reversed when the list is
// focused and bold otherwise.
void DrawList(const WindowData& w, const Cells& at, bool focused) {
  for (int r = 0; r < at.rows; r++) {
    const int32_t i = w.list.top + r;
    const bool selected = i == w.list.selected;
    const attr_t attr = selected ? (focused ? A_REVERSE : A_BOLD) : A_NORMAL;
    Put(at.row + r, at.col, Fit(ListItem(w.id, i), at.cols), at.cols, attr);
  }
}

// Draws one child control at its cells, offset by the window's inner corner. The class decides the
// form: edit, list or button (check box or push button). Anything else is drawn as a status line
// if flagged, otherwise as static text.
void DrawControl(const WindowData& w, int base_row, int base_col, Caret* caret) {
  Cells at = CellsOf(w.rect);
  at.row += base_row;
  at.col += base_col;
  const bool focused = FocusedWindow() == w.id;
  const attr_t dim = w.enabled ? A_NORMAL : A_DIM;
  if (w.class_name == kEditClass) return DrawEdit(w, at, focused, caret);
  if (w.class_name == kListBoxClass) return DrawList(w, at, focused);
  if (w.class_name == kButtonClass) {
    const attr_t attr = dim | (focused ? A_REVERSE : A_NORMAL);
    if (IsCheckBox(w.id)) {
      Put(at.row, at.col, Fit((w.check != 0 ? "[x] " : "[ ] ") + w.text, at.cols), at.cols, attr);
    } else {
      // Brackets only where they leave the caption whole.
      const bool room = static_cast<int>(w.text.size()) + 2 <= at.cols;
      // A caption of "Save" in 8 cells fits with its brackets and is centred as " [Save] ".
      Put(at.row, at.col, Centred(room ? "[" + w.text + "]" : w.text, at.cols), at.cols, attr);
    }
    return;
  }
  if (w.status_line) {
    Put(at.row, at.col, Fit(w.text, at.cols), at.cols, A_REVERSE);
    return;
  }
  std::string text = Fit(w.text, at.cols);
  if ((w.style & style::kStaticCenter) != 0) text = Centred(w.text, at.cols);
  // Right alignment overrides centring, but only when the text is shorter than the cells;
  // otherwise the fitted or centred text stays.
  if ((w.style & style::kStaticRight) != 0 && static_cast<int>(w.text.size()) < at.cols) {
    text = std::string(static_cast<size_t>(at.cols) - w.text.size(), ' ') + w.text;
  }
  Put(at.row, at.col, text, at.cols, dim);
}

// A shown scroll bar along the frame's right (vertical) or bottom edge:
// arrows at its ends and the thumb where its position lies in the range.
void DrawScrollBar(const WindowData& w, uintptr_t bar, const Cells& at) {
  // The bar lies on the frame's right column or bottom row, between its corners. Its first and
  // last cells are arrows, and the thumb takes one of the track cells between them.
  const ScrollBar& b = w.scroll[bar];
  if (!b.shown) return;
  const bool vertical = bar == scroll::kVertical;
  const int first = vertical ? at.row + 1 : at.col + 1;
  const int length = (vertical ? at.rows : at.cols) - 2;
  // Three cells are the fewest that hold two arrows and one track cell.
  if (length < 3) return;
  const int track = length - 2;
  const int range = std::max(b.max - b.min, 1);
  // Scales position - min into 0..track-1, computed in 64 bits; the range is at least 1, so min
  // equal to max does not divide by zero. Example: 12 rows give length 10 and track 8; position 50
  // of 0..100 gives 50 * 7 / 100 = 3, drawn at cell 4 after the arrow.
  const int thumb = static_cast<int>(int64_t{b.position - b.min} * (track - 1) / range);
  const int fixed = vertical ? at.col + at.cols - 1 : at.row + at.rows - 1;
  for (int i = 0; i < length; i++) {
    chtype ch = ACS_CKBOARD;
    if (i == 0) ch = vertical ? ACS_UARROW : ACS_LARROW;
    if (i == length - 1) ch = vertical ? ACS_DARROW : ACS_RARROW;
    if (i == thumb + 1) ch = ACS_BLOCK;
    const int row = vertical ? first + i : fixed;
    const int col = vertical ? fixed : first + i;
    if (row >= 0 && row < LINES && col >= 0 && col < COLS) mvaddch(row, col, ch);
  }
}

// The frame's position comes from the window rectangle, but its size comes from the client
// rectangle plus one border cell on each side.
void DrawWindow(const WindowData& w, Caret* caret) {
  Cells at = CellsOf(w.rect);
  const Rect client = ClientRect(w.id);
  at.rows = std::max(client.height / Cell().height, 1) + 2;
  at.cols = std::max(client.width / Cell().width, 1) + 2;
  Frame(at.row, at.col, at.rows, at.cols, w.text, ActiveWindow() == w.id);
  if (!w.panel.empty())
    Put(at.row + at.rows / 2, at.col + 1, Centred(w.panel, at.cols - 2), at.cols - 2, A_BOLD);
  // Controls are clipped to the frame's inside and offset by its top-left inner cell. The clip is
  // reset before the scroll bars, which draw on the frame itself.
  g_clip = Clip{at.row + 1, at.col + 1, at.row + at.rows - 1, at.col + at.cols - 1};
  for (WindowId id : w.children) {
    const WindowData* c = FindWindow(id);
    if (c != nullptr && c->visible) DrawControl(*c, at.row + 1, at.col + 1, caret);
  }
  g_clip = Clip{};
  DrawScrollBar(w, scroll::kVertical, at);
  DrawScrollBar(w, scroll::kHorizontal, at);
}

// Clears the screen and draws each visible top-level window in the order TopLevelWindows gives, so
// later windows cover earlier ones. The cursor goes to the caret of the last focused edit field
// drawn; without one, the cursor is hidden.
void DrawAll() {
  erase();
  Caret caret;
  for (WindowId id : TopLevelWindows()) {
    const WindowData* w = FindWindow(id);
    if (w != nullptr && w->visible) DrawWindow(*w, &caret);
  }
  curs_set(caret.shown ? 1 : 0);
  if (caret.shown) move(caret.row, caret.col);
  refresh();
}

// ---- Keys ----

struct Key {
  // A key number from key::. When it is 0, the Key carries a character, a close or a resize
  // instead.
  uint32_t key = 0;  // 0: a character
  intptr_t modifiers = 0;
  // -1 means no character.
  int character = -1;  // a Windows-1252 byte
  bool close = false;
  bool resize = false;
};

// Extended key names such as "kEND5": the key, then 2 Shift, 5 Ctrl, 6 both.
Key FromName(const char* name) {
  static const struct {
    const char* prefix;
    uint32_t key;
  } kNames[] = {{"kUP", key::kUp},     {"kDN", key::kDown},  {"kLFT", key::kLeft},
                {"kRIT", key::kRight}, {"kHOM", key::kHome}, {"kEND", key::kEnd},
                {"kPRV", key::kPgUp},  {"kNXT", key::kPgDn}, {"kDC", key::kDel},
                {"kIC", key::kIns}};
  Key k;
  if (name == nullptr) return k;
  for (const auto& n : kNames) {
    const size_t len = std::strlen(n.prefix);
    // Matches only a known prefix followed by exactly one digit from 2 up. Plain names and unknown
    // names leave the key 0, so Wait passes nothing on.
    if (std::strncmp(name, n.prefix, len) != 0 || name[len] < '2' || name[len + 1] != '\0') {
      continue;
    }
    // The digit minus one gives the modifier bits. "kEND5" gives 4, Ctrl; "kEND6" gives 5, Shift
    // and Ctrl; "kUP3" gives 2, which has no mod:: bit, so it arrives as a plain Up.
    const int m = name[len] - '1';  // xterm: bit 1 Shift, bit 4 Ctrl
    k.key = n.key;
    k.modifiers = ((m & 1) != 0 ? mod::kShift : 0) | ((m & 4) != 0 ? mod::kCtrl : 0);
  }
  return k;
}

Key FromCode(int code) {
  Key k;
  // Function keys 13 to 24 are read as Shift with F1 to F12: F14 gives n = 13, which becomes F2
  // with Shift.
  if (code >= KEY_F(1) && code <= KEY_F(24)) {
    const int n = code - KEY_F(1);
    k.key = key::kF1 + static_cast<uint32_t>(n % 12);
    k.modifiers = n >= 12 ? mod::kShift : 0;
    return k;
  }
  switch (code) {
    case KEY_UP:
      k.key = key::kUp;
      break;
    case KEY_DOWN:
      k.key = key::kDown;
      break;
    case KEY_LEFT:
      k.key = key::kLeft;
      break;
    case KEY_RIGHT:
      k.key = key::kRight;
      break;
    case KEY_SR:
      k = Key{key::kUp, mod::kShift};
      break;
    case KEY_SF:
      k = Key{key::kDown, mod::kShift};
      break;
    case KEY_SLEFT:
      k = Key{key::kLeft, mod::kShift};
      break;
    case KEY_SRIGHT:
      k = Key{key::kRight, mod::kShift};
      break;
    case KEY_PPAGE:
      k.key = key::kPgUp;
      break;
    case KEY_NPAGE:
      k.key = key::kPgDn;
      break;
    case KEY_HOME:
      k.key = key::kHome;
      break;
    case KEY_END:
      k.key = key::kEnd;
      break;
    case KEY_SHOME:
      k = Key{key::kHome, mod::kShift};
      break;
    case KEY_SEND:
      k = Key{key::kEnd, mod::kShift};
      break;
    case KEY_DC:
      k.key = key::kDel;
      break;
    case KEY_IC:
      k.key = key::kIns;
      break;
    case KEY_BACKSPACE:
      k.key = key::kBackspace;
      break;
    case KEY_ENTER:
      k.key = key::kEnter;
      break;
    case KEY_BTAB:
      k = Key{key::kTab, mod::kShift};
      break;
    case KEY_RESIZE:
      k.resize = true;
      break;
    default:
      // Other codes are looked up by their curses name, so that modified arrows and editing keys
      // such as kEND5 still arrive.
      k = FromName(keyname(code));
      break;
  }
  return k;
}

// Maps Enter (CR or LF), Tab, Esc, Backspace (8 or 127), Space and the close key; any other
// character becomes a Windows-1252 byte through ByteOf.
Key FromCharacter(wint_t ch) {
  Key k;
  switch (ch) {
    case '\r':
    case '\n':
      k.key = key::kEnter;
      break;
    case '\t':
      k.key = key::kTab;
      break;
    case 27:
      k.key = key::kEsc;
      break;
    case 8:
    case 127:
      k.key = key::kBackspace;
      break;
    case ' ':
      k.key = key::kSpace;
      break;
    case kCloseBoxKey:
      k.close = true;
      break;
    default:
      k.character = ByteOf(static_cast<uint32_t>(ch));
      break;
  }
  return k;
}

// The next key, or false when none came within the time (-1: no limit).
bool ReadKey(int64_t timeout_ms, Key* k, bool* gone) {
  // A negative timeout waits without limit; longer waits are capped at 2^30 ms to fit timeout's
  // int.
  timeout(timeout_ms < 0 ? -1 : static_cast<int>(std::min<int64_t>(timeout_ms, 1 << 30)));
  wint_t ch = 0;
  const int r = get_wch(&ch);
  *gone = r == ERR && timeout_ms < 0;  // a wait without limit only fails when input is gone
  if (r == ERR) return false;
  *k = r == KEY_CODE_YES ? FromCode(static_cast<int>(ch)) : FromCharacter(ch);
  // A resize hands the new size to the cell model before the next redraw.
  if (k->resize) SetScreenCells(COLS, LINES);
  return true;
}

// ---- Front end ----

void Wait(int64_t timeout_ms) {
  // Redraws before every wait, so the screen shows all changes made since the last key. At most
  // one key is then read and passed on.
  DrawAll();
  Key k;
  bool gone = false;
  if (!ReadKey(timeout_ms, &k, &gone)) {
    // When input is gone, g_terminal.closing is handed to CloseTopForGood.
    if (gone) CloseTopForGood(&g_terminal.closing);
    return;
  }
  if (k.close) {
    // Ctrl+W asks the active window to close.
    InputClose(ActiveWindow());
  } else if (k.key != 0) {
    InputKey(k.key, k.modifiers);
  } else if (k.character >= 0) {
    InputChar(static_cast<unsigned char>(k.character));
  }
}

// Milliseconds of the steady clock, which never goes backward when the system time changes.
int64_t Now() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A box of lines and a row of choices over the windows, taken with the
// arrows, Tab and Enter, a choice's first letter, or Esc (`escape`).
struct Choices {
  std::string title;
  std::vector<std::string> lines;
  std::vector<std::string> buttons;
  int selected = 0;
  int escape = -1;  // the choice Esc gives; -1: none
};

// Each time round, redraws the windows and the box and reads a key. It returns the chosen index
// only on a choice, on Esc when Esc is allowed, or when input is lost.
int Choose(Choices& c) {
  for (;;) {
    DrawAll();
    // The box is wide enough for the title, the row of buttons and each line plus its border, but
    // never wider than the screen. Each button takes size + 5 cells: "[ b ]" and one space.
    int width = static_cast<int>(c.title.size()) + 4;
    int row_width = 0;
    for (const std::string& b : c.buttons) row_width += static_cast<int>(b.size()) + 5;
    width = std::min(std::max(width, row_width + 2), COLS);
    for (const std::string& l : c.lines)
      width = std::min(std::max(width, static_cast<int>(l.size()) + 4), COLS);
    // One row per line, plus two frame rows, a blank row and the button row.
    const int height = static_cast<int>(c.lines.size()) + 4;
    const int top = std::max((LINES - height) / 2, 0);
    const int left = std::max((COLS - width) / 2, 0);
    Frame(top, left, height, width, c.title, true);
    for (size_t i = 0; i < c.lines.size(); i++) {
      Put(top + 1 + static_cast<int>(i), left + 2, c.lines[i], width - 4, A_NORMAL);
    }
    int col = left + std::max((width - row_width) / 2, 1);
    for (size_t i = 0; i < c.buttons.size(); i++) {
      const std::string label = "[ " + c.buttons[i] + " ]";
      Put(top + height - 2, col, label, width,
          static_cast<int>(i) == c.selected ? A_REVERSE : A_NORMAL);
      col += static_cast<int>(label.size()) + 1;
    }
    curs_set(0);
    refresh();
    Key k;
    bool gone = false;
    // Lost input gives the Esc choice when there is one, else the current selection, so the loop
    // does not wait forever on input that cannot come.
    if (!ReadKey(-1, &k, &gone)) {
      if (gone) return c.escape >= 0 ? c.escape : c.selected;
      continue;
    }
    const int n = static_cast<int>(c.buttons.size());
    if (k.key == key::kEnter || k.key == key::kSpace) return c.selected;
    if (k.key == key::kEsc && c.escape >= 0) return c.escape;
    const bool back =
        k.key == key::kLeft || k.key == key::kUp || (k.key == key::kTab && k.modifiers != 0);
    const bool next =
        k.key == key::kRight || k.key == key::kDown || (k.key == key::kTab && k.modifiers == 0);
    // Wraps both ways: with 3 buttons, next from 2 goes to 0 and back from 0 goes to 2.
    if (next) c.selected = (c.selected + 1) % n;
    if (back) c.selected = (c.selected + n - 1) % n;
    // A character picks the first button whose first letter matches it, ignoring case, and returns
    // at once.
    for (int i = 0; k.character > 0 && i < n; i++) {
      if (std::tolower(c.buttons[static_cast<size_t>(i)][0]) == std::tolower(k.character)) return i;
    }
  }
}

// Splits at CR or LF. CR LF and LF CR count as one break, but CR CR counts as two. "a\r\nb" gives
// "a" and "b"; a trailing break adds an empty last line; empty text gives one empty line.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    if (end + 1 < text.size() && text[end] != text[end + 1] &&
        (text[end + 1] == '\r' || text[end + 1] == '\n')) {
      end++;  // CR LF or LF CR is one break
    }
    start = end + 1;
  }
  return lines;
}

// Shows a message box and returns the answer of the button taken.
BoxAnswer Box(std::string_view caption, std::string_view text, BoxKind kind, BoxIcon icon) {
  static const char* kIcons[] = {"", "(i) ", "(!) ", "(X) "};
  Choices c;
  c.title = kIcons[static_cast<int>(icon)] + std::string(caption);
  c.lines = Lines(text);
  std::vector<BoxAnswer> answers;
  // Buttons appear in the fixed order of this list, whatever the kind.
  for (BoxAnswer a :
       {BoxAnswer::Ok, BoxAnswer::Retry, BoxAnswer::Yes, BoxAnswer::No, BoxAnswer::Cancel}) {
    if (!HasButton(kind, a)) continue;
    static const char* kLabels[] = {"OK", "Cancel", "Retry", "Yes", "No"};
    c.buttons.push_back(kLabels[static_cast<int>(a)]);
    answers.push_back(a);
  }
  // Esc gives Cancel when the box has it, else No.
  for (size_t i = 0; i < answers.size(); i++) {
    if (answers[i] == BoxAnswer::Cancel || (c.escape < 0 && answers[i] == BoxAnswer::No)) {
      c.escape = static_cast<int>(i);
    }
  }
  // A box with a single button also gives that button on Esc.
  if (answers.size() == 1) c.escape = 0;
  // For NoYes, the Esc answer starts selected, so Enter alone gives it.
  if (kind == BoxKind::NoYes) c.selected = c.escape;
  return answers[static_cast<size_t>(Choose(c))];
}

// Shows each item with a nonzero id as a choice, plus a Cancel that returns 0. With no such items
// it returns 0 without drawing. The point is not used.
uint32_t Menu(const std::vector<MenuItem>& items, Point) {
  Choices c;
  std::vector<uint32_t> ids;
  for (const MenuItem& item : items) {
    if (item.id == 0) continue;
    c.buttons.push_back(item.text);
    ids.push_back(item.id);
  }
  if (ids.empty()) return 0;
  c.buttons.push_back("Cancel");
  ids.push_back(0);
  c.escape = static_cast<int>(ids.size() - 1);
  return ids[static_cast<size_t>(Choose(c))];
}

// A second call finds the screen null and does nothing.
void Close() {
  if (g_terminal.screen == nullptr) return;
  endwin();
  delscreen(g_terminal.screen);
  g_terminal.screen = nullptr;
}

void CloseAtExit() {
  Close();
}

constexpr FrontEnd kTerminal{&Wait, &Now, &Box, &Menu, &Close};

}  // namespace

const FrontEnd* StartTerminal() {
  // The locale must be set before nl_langinfo, so that CODESET reflects the environment rather
  // than the C locale.
  std::setlocale(LC_ALL, "");
  g_terminal = Terminal{};
  g_terminal.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  // Runs curses on stdout and stdin; a null screen means no terminal could be set up.
  g_terminal.screen = newterm(nullptr, stdout, stdin);
  if (g_terminal.screen == nullptr) return nullptr;
  set_escdelay(kEscDelayMs);
  // Keys arrive one at a time without echo. nonl keeps Enter as CR, which FromCharacter maps to
  // Enter just as it does LF. keypad turns escape sequences into KEY_ codes.
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  // Tells the cell model the screen's size in cells before the first draw.
  SetScreenCells(COLS, LINES);
  static bool exit_registered = false;
  // The atexit handler restores the terminal on a normal exit. Registration happens at most once
  // per process and is tried again on a later start only if it failed.
  if (!exit_registered) exit_registered = std::atexit(&CloseAtExit) == 0;
  return &kTerminal;
}

}  // namespace platform
