/*
 * Keeps the open windows in fixed records, plus an order list of record numbers whose last entry
 * is the top. A record keeps its number while the window is open, and only the order list moves.
 * This lets RegisterWindow raise a window by unlinking its number and appending it.
 * UnregisterWindow frees the record and gives enable and focus to the new top.
 */
#include "windows/window_stack.h"

#include <algorithm>

#include "foundation/limits.h"
#include "platform/windows.h"
#include "windows/window_geometry.h"

namespace rt {

namespace {

struct WindowRecord {
  WindowHandle handle = 0;
  int16_t value = 0;
  int16_t show_mode = 0;
};

struct WindowStack {
  WindowRecord records[kMaxWindows];
  uint8_t order[kMaxWindows] = {};  // record numbers, bottom to top
  uint16_t count = 0;
};

WindowStack g_stack;

// The record number of a window, or kMaxWindows.
uint16_t RecordOf(WindowHandle window) {
  for (uint16_t i = 0; i < kMaxWindows; i++) {
    // Searches every record, not just the order list; free records hold 0, and a handle of 0 never
    // matches.
    if (window != 0 && g_stack.records[i].handle == window) return i;
  }
  return kMaxWindows;
}

// Removes record `r` from the order list.
void Unlink(uint16_t r) {
  uint8_t* end = g_stack.order + g_stack.count;
  // std::remove keeps the other entries in their order, and the count drops only when the number
  // was present.
  if (std::remove(g_stack.order, end, static_cast<uint8_t>(r)) != end) g_stack.count--;
}

WindowRecord* TopRecord() {
  return g_stack.count == 0 ? nullptr : &g_stack.records[g_stack.order[g_stack.count - 1]];
}

}  // namespace

WindowHandle TopWindow() {
  const WindowRecord* top = TopRecord();
  return top != nullptr ? top->handle : 0;
}

WindowHandle RegisterWindow(WindowHandle window, int16_t value) {
  if (window == 0) return 0;
  uint16_t r = RecordOf(window);
  if (r != kMaxWindows) {
    Unlink(r);
    // The show mode is kept when a window is raised again.
    g_stack.records[r].value = value;
  } else {
    r = 0;
    while (r < kMaxWindows && g_stack.records[r].handle != 0) r++;
    if (r == kMaxWindows) return 0;
    g_stack.records[r] = WindowRecord{window, value, 0};
  }
  g_stack.order[g_stack.count++] = static_cast<uint8_t>(r);
  return window;
}

bool UnregisterWindow(WindowHandle window) {
  const uint16_t r = RecordOf(window);
  // An unknown window changes nothing.
  if (r == kMaxWindows) return g_stack.count == 0;
  g_stack.records[r] = WindowRecord{};
  Unlink(r);
  if (const WindowHandle top = TopWindow()) {
    platform::EnableWindow(top, true);
    platform::SetFocus(top);
  }
  return g_stack.count == 0;
}

uint16_t WindowValue(WindowHandle window) {
  const uint16_t r = RecordOf(window);
  return r == kMaxWindows ? kUseDefault : static_cast<uint16_t>(g_stack.records[r].value);
}

uint16_t OpenWindowCount() {
  return g_stack.count;
}

int16_t ShowTopWindow(int16_t mode) {
  WindowRecord* top = TopRecord();
  if (top == nullptr) return 0;
  if (mode == 2 || mode == -1) {
    // After ShowTopWindow(4) stores the mode, ShowTopWindow(-1) moves the window to (0, 0) at the
    // full area's size before showing it.
    if (mode == -1 && top->show_mode == kShowMaximized && !HasFixedScreenArea()) {
      const ScreenArea area = CurrentScreenArea();
      platform::MoveWindow(top->handle, platform::Rect{0, 0, area.width, area.height});
    }
    platform::ShowWindow(top->handle, true);
  } else {
    top->show_mode = mode == 1 ? 0 : mode;
  }
  return top->show_mode;
}

void ClearWindowStack() {
  g_stack = WindowStack{};
}

}  // namespace rt
