/*
 * Keeps at most one status window in g_popup and creates it on demand. showStatus makes a new
 * window only when none is held or the held one no longer exists; otherwise it only replaces the
 * text. hideStatus destroys the window and forgets the handle.
 */
#include "utility/status_popup.h"

#include <algorithm>

#include "foundation/separated_lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "platform/metrics.h"
#include "platform/windows.h"

namespace rt {

namespace {

constexpr char kClass[] = "StatusPopUp";
constexpr int32_t kScreenMargin = 10;

platform::WindowId g_popup = 0;

platform::Rect PopupRect(TextSlice text) {
  const platform::CellSize cell = platform::Cell();
  const platform::Rect screen = platform::ScreenRect();
  const uint16_t lines = ListCount(text, '\r');
  int32_t longest = 0;
  TextSlice rest = text;
  for (uint16_t i = 0; i < lines; i++) {
    longest = std::max<int32_t>(longest, ListSeparatorPos(rest, '\r'));
    rest = ListRest(rest, '\r');
  }
  platform::Rect r;
  r.height = cell.height * (lines + 3);
  r.width = std::min(cell.width * longest, screen.width - kScreenMargin);
  r.x = screen.x + (screen.width - r.width) / 2;
  r.y = screen.y + (screen.height - r.height) / 2;
  return r;
}

}  // namespace

void showStatus(TextSlice text) {
  if (text.is_error()) return;
  // The size is computed only when the window is created, so later texts keep the first text's
  // size.
  if (g_popup == 0 || !platform::IsWindow(g_popup)) {
    if (!platform::IsClassRegistered(kClass)) {
      platform::RegisterWindowClass(kClass, &platform::DefaultProcedure);
    }
    platform::WindowSpec wanted;
    wanted.class_name = kClass;
    wanted.style = platform::style::kPopup | platform::style::kBorder | platform::style::kVisible;
    wanted.rect = PopupRect(text);
    g_popup = platform::CreateWindow(wanted);
  }
  platform::SetWindowText(g_popup, View(text));
}

void hideStatus() {
  if (g_popup != 0) platform::DestroyWindow(g_popup);
  g_popup = 0;
}

}  // namespace rt
