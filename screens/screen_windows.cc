/*
 * Keeps a fixed table of screen window records, one per open window, found by handle or by index,
 * with at most one of them current. CreateScreenWindow sizes and places a platform window for the
 * current geometry and takes the first free record. ScreenWindowProcedure turns clicks, closes,
 * keys, scrolls, activations and scanner polls into commands run through RunWindowCommand.
 * Changing the current window moves the main file's record pair: SaveRecords copies it into the
 * outgoing window's buffer, and RestoreRecords re-reads and reinstates it for the incoming one.
 * Destruction frees the record in FreeRecord, which runs the release hook and releases the screen.
 */
#include "screens/screen_windows.h"

#include <algorithm>
#include <array>

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/open_file_list.h"
#include "data/record_buffers.h"
#include "foundation/env_slots.h"
#include "foundation/lists.h"
#include "foundation/messages.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "platform/windows.h"
#include "screens/action_buttons.h"
#include "screens/field_commands.h"
#include "screens/geometry.h"
#include "screens/key_maps.h"
#include "windows/app_fonts.h"
#include "windows/window_layer.h"

namespace rt {

namespace {

// A record is free while its window handle is 0; CreateScreenWindow takes the lowest free one.
std::array<ScreenWindow, kMaxWindows> g_windows;
// Index of the current record, or kNoWindow; FreeRecord resets it when the current window goes.
uint16_t g_current = kNoWindow;
// Window flag bit that makes ScreenActionSet succeed without touching the handlers.
constexpr uint16_t kNoActionHandler = 128;
constexpr uint16_t kQuietKind = 11;  // shown without being activated
// Pixels that FitToScreen adds for a scroll bar.
constexpr int32_t kScrollBarRoom = 24;

using namespace platform::style;

uint32_t KindStyle(uint16_t kind) {
  // Kind 11 gets no style bits at all; kinds 0-2 and 8 are captioned top-level windows, and the
  // rest are pop-ups.
  if (kind == kQuietKind) return 0;
  if (kind <= 2 || kind == 8) return kCaption | kSysMenu | kMinimizeBox;
  return kPopup | kCaption | kSysMenu;
}

// The class of a kind: item kind + 1 of the class list, or the first ":"
// item of the application name for kinds 0 and 8-11.
TextSlice KindClass(uint16_t kind) {
  // The list opens with a comma, so item 1 is empty and kind 0 falls through to the application
  // name; kind 3 gives item 4, MantDlg.
  const TextSlice named = ListItem(T(kScreenWindowClasses), ',', static_cast<uint16_t>(kind + 1));
  if (!named.empty()) return named;
  return CopyText(ListItem(EnvGet(0, slot::kAppName), ':', 1));
}

// A menu window maps its panel's identifiers straight to entry commands.
uint16_t MenuCommand(int32_t id) {
  // Example: identifier 1503 gives 16 | 3 << 8, with entry 3 in the high byte; identifiers outside
  // 1500-1699 give 0, which is no command.
  if (id < kMenuFirstId || id > kMenuLastId) return 0;
  return static_cast<uint16_t>(command::kMenuEntry | (id - kMenuFirstId) << 8);
}

// Up and Left move to the previous button of a menu, Down and Right to the
// next, as Shift+Tab and Tab do.
bool MoveAmongButtons(platform::WindowId window, uintptr_t key) {
  namespace k = platform::key;
  // Other keys return false so that the window procedure handles them.
  if (key != k::kUp && key != k::kDown && key != k::kLeft && key != k::kRight) return false;
  const bool backwards = key == k::kUp || key == k::kLeft;
  const platform::WindowId next =
      platform::NextTabStop(window, platform::FocusedWindow(), backwards);
  // With no next stop the focus stays where it is, yet the key still counts as handled.
  if (next != 0) platform::SetFocus(next);
  return true;
}

uint16_t IndexOf(const ScreenWindow* w) {
  return static_cast<uint16_t>(w - g_windows.data());
}

// Where the record pair lies in a window's buffer.
size_t RecordsAt(const ScreenWindow& w) {
  const ScreenDef* s = ScreenAt(w.screen);
  // The pair follows the values and saved values, at twice values_length; without a screen it lies
  // at the buffer's end, where SaveRecords finds no room.
  return s != nullptr ? 2 * size_t{s->values_length} : w.buffer.size();
}

uint8_t MainFileOf(const ScreenWindow& w) {
  const ScreenDef* s = ScreenAt(w.screen);
  return s != nullptr ? s->main_file : 0;
}

void SaveRecords(ScreenWindow& w) {
  const uint8_t file = MainFileOf(w);
  const TextSlice pair = file != 0 ? recordBuffer(file, buffer::kPair) : T("");
  const size_t at = RecordsAt(w);
  // An error, an empty pair or a buffer too short leaves records_saved unchanged; the replace
  // writes pair.len bytes over pair.len, so the buffer keeps its size.
  if (pair.is_error() || pair.empty() || at + pair.len > w.buffer.size()) return;
  w.buffer.replace(at, pair.len, pair.ptr, pair.len);
  w.records_saved = true;
}

void RestoreRecords(ScreenWindow& w) {
  const uint8_t file = MainFileOf(w);
  // Only a pair that SaveRecords stored is put back, and only once, since the flag is cleared
  // afterwards.
  if (file == 0 || !w.records_saved) return;
  const uint16_t length = recordLength(file);
  const size_t at = RecordsAt(w);
  if (at + 2 * size_t{length} > w.buffer.size()) return;
  AreaMark mark;
  // Example: values_length 40 and record length 100 put the working record at 80-179 and the
  // as-read one at 180-279.
  const TextSlice working = CopyText(MakeText(w.buffer.data() + at, length));
  const TextSlice as_read = CopyText(MakeText(w.buffer.data() + at + length, length));
  const uint16_t key = currentKeyNumber(file);
  // The re-read comes first to put the file on the saved record; the two setBuffer calls after it
  // then lay the saved images over what was read.
  if (key != 0) readByKey(file, key, keyValue(file, key, as_read), 0);
  setBuffer(file, buffer::kWorking, working);
  setBuffer(file, buffer::kAsRead, as_read);
  w.records_saved = false;
}

// Moves the window's contents (its child controls) to the bar position
// `target`, clamped to the bar's range.
void ScrollTo(platform::WindowId window, uintptr_t bar, int32_t target) {
  const platform::ScrollBar state = platform::ScrollBarOf(window, bar);
  if (!state.shown) return;
  // Example: a bar of 0-100 at position 90, asked for 130, clamps to 100 and moves 10, so every
  // child shifts 10 pixels up or left.
  target = std::clamp(target, state.min, state.max);
  const int32_t moved = target - state.position;
  if (moved == 0) return;
  for (platform::WindowId child : platform::Children(window)) {
    platform::Rect r = platform::WindowRect(child);
    (bar == platform::scroll::kHorizontal ? r.x : r.y) -= moved;
    platform::MoveWindow(child, r);
  }
  platform::SetScrollPosition(window, bar, target);
}

// A scroll request: lines move 2 pixels, pages a character, top and bottom
// to the ends.
void Scroll(platform::WindowId window, uintptr_t bar, intptr_t request) {
  namespace s = platform::scroll;
  const platform::ScrollBar state = platform::ScrollBarOf(window, bar);
  const CellSize cell = CurrentCellSize();
  // A page is one character cell: its width across, its height down.
  const int32_t page = bar == s::kHorizontal ? cell.width : cell.height;
  switch (request) {
    case s::kLineUp:
      return ScrollTo(window, bar, state.position - 2);
    case s::kLineDown:
      return ScrollTo(window, bar, state.position + 2);
    case s::kPageUp:
      return ScrollTo(window, bar, state.position - page);
    case s::kPageDown:
      return ScrollTo(window, bar, state.position + page);
    case s::kTop:
      return ScrollTo(window, bar, state.min);
    case s::kBottom:
      return ScrollTo(window, bar, state.max);
    default:
      return;
  }
}

// Shows the bar over content larger than what is visible, hides it
// otherwise.
void SetScrollBar(platform::WindowId window, uintptr_t bar, int32_t content, int32_t visible) {
  // When no bar is needed, the contents go back to position 0 before the bar hides, so no child
  // stays offset.
  if (!ScrollNeed(window, bar, content, visible)) {
    ScrollTo(window, bar, 0);
    platform::ShowScrollBar(window, bar, false);
  }
}

// A window too tall for the screen gets its height and room for a
// vertical bar; one too wide its width and room for a horizontal bar;
// never more than the screen.
ScreenArea FitToScreen(ScreenArea size) {
  const ScreenArea area = CurrentScreenArea();
  // Example on an 800x600 screen: 700x900 becomes 724x600, and 900x500 becomes 800x524. A size
  // that is too tall may widen past the screen and then be cut by the second test.
  if (size.height > area.height) {
    size.height = area.height;
    size.width += kScrollBarRoom;
  }
  if (size.width > area.width) {
    size.width = area.width;
    size.height = std::min(size.height + kScrollBarRoom, area.height);
  }
  return size;
}

uint16_t SizeKind(uint16_t kind) {
  // Pop-up kinds are sized as kPopupKind, the others by their own kind.
  return (KindStyle(kind) & kPopup) ? kPopupKind : kind;
}

void FreeRecord(platform::WindowId window) {
  ScreenWindow* w = ScreenWindowOf(window);
  if (w == nullptr) return;
  if (IndexOf(w) == g_current) g_current = kNoWindow;
  // The record is emptied before the hook and the screen release run, so ScreenWindowOf no longer
  // finds this window during them; the hook gets the moved-out copy.
  ScreenWindow gone = std::move(*w);
  *w = ScreenWindow{};
  if (gone.release != nullptr) gone.release(gone);
  if (gone.screen != kNoScreen) ReleaseScreen(gone.screen);
  // A window that pushed an open-file state has it put back.
  if (gone.files_pushed) OpenFileList(T("RESTORE"));
  // The shared geometry is reset for whatever is sized next.
  CurrentGeometry() = ScreenGeometry{};
}

// Maintenance windows and field dialogs: a list's double click presses OK,
// its confirmed selection is command 94.
bool TakesListSelections(uint16_t kind) {
  return kind == kMaintenanceWindowKind || kind == kDialogWindowKind;
}

// A click or choice, a list's double click or confirmed selection, as a
// command; 0 for none.
uint16_t NotifiedCommand(const ScreenWindow& w, uintptr_t wparam) {
  // The low word of wparam is the control's identifier and the high word the notification code.
  const int32_t id = static_cast<int32_t>(wparam & 0xFFFF);
  const auto code = static_cast<uint16_t>(wparam >> 16);
  // Menu windows answer clicks only, mapping identifiers to entries.
  if (w.kind == kMenuWindowKind) return code == platform::notify::kClicked ? MenuCommand(id) : 0;
  switch (code) {
    case platform::notify::kClicked:
      return NotificationCommand(id);
    case platform::notify::kDoubleClick:
      return TakesListSelections(w.kind) ? NotificationCommand(kOkButtonId) : 0;
    case platform::notify::kSelOk:
      return TakesListSelections(w.kind) ? command::kSelectionConfirmed : 0;
    default:
      return 0;
  }
}

// The window got the focus: it becomes current, and its handler hears of it.
void FocusArrived(ScreenWindow& w) {
  const platform::WindowId window = w.window;
  SelectScreenWindow(IndexOf(&w));
  if (w.handler == nullptr) return;
  const uint16_t command = w.seen ? fieldcommand::kFocus : fieldcommand::kFirstFocus;
  // seen is set before the command runs, so a focus that arrives during the command gets the later
  // command.
  w.seen = true;
  RunWindowCommand(window, command);
}

intptr_t ScreenWindowProcedure(platform::WindowId window, uint32_t message, uintptr_t wparam,
                               intptr_t lparam) {
  ScreenWindow* w = ScreenWindowOf(window);
  const bool menu = w != nullptr && w->kind == kMenuWindowKind;
  switch (message) {
    case platform::msg::kCommand:
      if (w != nullptr) {
        const uint16_t command = NotifiedCommand(*w, wparam);
        if (command == 0) return 0;
        if (!menu) SysIntSet(sysvar::LastKey, keyclass::kPassed);
        RunWindowCommand(window, command);
      }
      return 0;
    case platform::msg::kClose:
      if (w != nullptr && w->handler != nullptr) {
        RunWindowCommand(window, menu ? command::kMenuClose : command::kWindowClose);
        return 0;
      }
      // Without a handler, the close goes on to the default procedure.
      break;
    case platform::msg::kKeyDown:
      if (menu && wparam == platform::key::kF1) {
        RunWindowCommand(window, command::kHelp);
        return 0;
      }
      if (menu && MoveAmongButtons(window, wparam)) return 0;
      // Page keys scroll the window by one character in any window kind.
      if (wparam == platform::key::kPgUp || wparam == platform::key::kPgDn) {
        Scroll(window, platform::scroll::kVertical,
               wparam == platform::key::kPgUp ? platform::scroll::kPageUp
                                              : platform::scroll::kPageDown);
        return 0;
      }
      break;
    case platform::msg::kDestroy:
      // The record is freed, then default handling finishes the destroy.
      FreeRecord(window);
      break;
    case platform::msg::kScroll:
      Scroll(window, wparam, lparam);
      return 0;
    case platform::msg::kActivate:
      // Only a nonzero wparam makes the window current.
      if (w != nullptr && wparam != 0) FocusArrived(*w);
      break;
    case kScanPollMessage:
      // Example: slot 3 in wparam gives 23 | 3 << 8; the bits of wparam above the low byte are
      // dropped.
      RunWindowCommand(window, static_cast<uint16_t>(command::kCustom | (wparam & 0xFF) << 8));
      return 0;
    default:
      break;
  }
  return platform::DefaultProcedure(window, message, wparam, lparam);
}

}  // namespace

ScreenWindowResult CreateScreenWindow(uint16_t kind, uint16_t flags, TextSlice title) {
  // Kinds of 12 or more are refused before any record is taken.
  if (kind >= kWindowKinds) return ScreenWindowResult{err::BadInputData, 0};
  uint16_t index = 0;
  while (index < g_windows.size() && g_windows[index].window != 0) index++;
  if (index == g_windows.size()) return ScreenWindowResult{err::WindowsControlError, 0};

  AreaMark mark;
  const ScreenArea client = GeometryClientSize(CurrentGeometry());
  // The geometry's client size becomes a frame size for the kind and is cut to the screen, then
  // placed by the flags and clamped to stay visible.
  const ScreenArea size = FitToScreen(WindowSize(client.width, client.height, SizeKind(kind)));
  const Position next = NextWindowPosition(flags, size.width, size.height);
  const Position at = ClampedPosition(next.x, next.y, size.width, size.height);
  const bool quiet = kind == kQuietKind;
  const WindowHandle window =
      CreateAppWindow(KindClass(kind), title, KindStyle(kind) | (quiet ? 0 : kVisible), at.x, at.y,
                      size.width, size.height, &ScreenWindowProcedure);
  if (window == 0) return ScreenWindowResult{err::WindowsControlError, 0};
  // The class may have been registered by another window procedure first.
  platform::SetProcedure(window, &ScreenWindowProcedure);
  // The record is filled only after the window exists, so a creation failure leaves it free.
  g_windows[index] = ScreenWindow{};
  g_windows[index].window = window;
  g_windows[index].kind = kind;
  g_windows[index].flags = flags;
  SelectScreenWindow(index);
  // The record must already hold the handle here, since FitScreenWindow finds it by handle.
  FitScreenWindow(window);
  if (quiet) platform::ShowWindowInactive(window);
  return ScreenWindowResult{0, index};
}

void FitScreenWindow(WindowHandle window) {
  const ScreenWindow* w = ScreenWindowOf(window);
  if (w == nullptr) return;
  const ScreenArea client = GeometryClientSize(CurrentGeometry());
  const ScreenArea full = WindowSize(client.width, client.height, SizeKind(w->kind));
  const ScreenArea size = FitToScreen(full);
  const platform::Rect now = platform::WindowRect(window);
  const Position at = ClampedPosition(now.x, now.y, size.width, size.height);
  platform::MoveWindow(window, platform::Rect{at.x, at.y, size.width, size.height});
  // The frame takes what it took of the full size.
  SetScrollBar(window, platform::scroll::kHorizontal, client.width,
               size.width - (full.width - client.width));
  SetScrollBar(window, platform::scroll::kVertical, client.height,
               size.height - (full.height - client.height));
}

void ShowScreenWindow(uint16_t index) {
  ScreenWindow* w = ScreenWindowAt(index);
  if (w == nullptr) return;
  if (w->kind == kQuietKind) {
    platform::ShowWindowInactive(w->window);
    return;
  }
  // Already active, it hears of the focus now, before a field does.
  const WindowHandle window = w->window;
  if (!w->seen && platform::ActiveWindow() == window) FocusArrived(*w);
  platform::ShowWindow(window, true);
}

void RevealControl(platform::WindowId control) {
  const platform::WindowId window = platform::Parent(control);
  const platform::Rect r = platform::WindowRect(control);
  const platform::Rect client = platform::ClientRect(window);
  const struct {
    uintptr_t bar;
    int32_t at, extent, visible;
  } bars[] = {{platform::scroll::kHorizontal, r.x, r.width, client.width},
              {platform::scroll::kVertical, r.y, r.height, client.height}};
  for (const auto& b : bars) {
    const int32_t position = platform::ScrollBarOf(window, b.bar).position;
    // Example: a control at y -30 scrolls up 30; one at y 500 and 40 high, in a client 480 high,
    // scrolls down 60.
    if (b.at < 0) {
      ScrollTo(window, b.bar, position + b.at);
    } else if (b.at + b.extent > b.visible) {
      ScrollTo(window, b.bar, position + b.at + b.extent - b.visible);
    }
  }
}

ScreenWindow* ScreenWindowOf(WindowHandle window) {
  if (window == 0) return nullptr;
  // A linear search; a handle of 0 is refused first, so it never matches a free record.
  for (ScreenWindow& w : g_windows) {
    if (w.window == window) return &w;
  }
  return nullptr;
}

ScreenWindow* ScreenWindowAt(uint16_t index) {
  if (index >= g_windows.size() || g_windows[index].window == 0) return nullptr;
  return &g_windows[index];
}

void SetActionHandler(uint16_t index, CommandHandler handler, ReleaseHook release, uintptr_t data) {
  ScreenWindow* w = ScreenWindowAt(index);
  if (w == nullptr) return;
  w->handler = handler;
  w->release = release;
  w->data = data;
}

Code RunWindowCommand(WindowHandle window, uint16_t command) {
  const ScreenWindow* w = ScreenWindowOf(window);
  // The command then runs by record index.
  if (w == nullptr) return err::ScreenStructError;
  return ScreenCommand(IndexOf(w), command, 0);
}

Code CloseScreenWindow(WindowHandle window) {
  if (ScreenWindowOf(window) == nullptr) return err::ScreenStructError;
  // The destroy reaches ScreenWindowProcedure, whose kDestroy case frees the record.
  platform::DestroyWindow(window);
  return 0;
}

uint16_t CurrentWindowIndex() {
  return g_current;
}

void SelectScreenWindow(uint16_t index) {
  ScreenWindow* in = ScreenWindowAt(index);
  // Selecting the current window again does nothing, so its records are neither saved nor re-read.
  if (in == nullptr || index == g_current) return;
  ScreenWindow* out = ScreenWindowAt(g_current);
  // The outgoing window keeps its pair before the file moves on.
  if (out != nullptr) SaveRecords(*out);
  g_current = index;
  const ScreenDef* screen = ScreenAt(in->screen);
  // An incoming window without a screen becomes current, but the current screen and key map stay
  // as they were.
  if (screen == nullptr) return;
  SetCurrentScreen(in->screen);
  SysIntSet(sysvar::KeyMap, screen->key_map);
  RestoreRecords(*in);
}

Code ScreenActionSet(CommandHandler handler, PostHandler post, uintptr_t data) {
  ScreenWindow* w = ScreenWindowAt(g_current);
  if (w == nullptr) return err::ScreenStructError;
  // With bit 128 set, the call succeeds without changing anything.
  if (w->flags & kNoActionHandler) return 0;
  w->handler = handler;
  w->post_handler = post;
  w->data = data;
  return 0;
}

uint16_t ScreenWindowCount() {
  uint16_t n = 0;
  for (const ScreenWindow& w : g_windows) {
    if (w.window != 0) n++;
  }
  return n;
}

}  // namespace rt
