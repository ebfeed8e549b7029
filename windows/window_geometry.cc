/*
 * Decides the screen area, window sizes and window positions, all in pixels. A non-zero g_fixed
 * replaces the real screen in CurrentScreenArea. Every helper that centres, clamps or sizes asks
 * for that area, so SetScreenArea changes all of them at once. With a fixed area, WindowSize pads
 * by one character cell instead of asking the platform for the frame. NextWindowPosition and
 * PlaceTopWindow work on the top window of the window stack.
 */
#include "windows/window_geometry.h"

#include <algorithm>

#include "foundation/limits.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "platform/metrics.h"
#include "platform/windows.h"
#include "windows/app_fonts.h"

namespace rt {

namespace {

// Index of _WMAXROW among the system variables.
constexpr uint16_t kRunStart = 8;  // _SCRSTAT bit of a RUN start
constexpr Position kCascade{100, 60};

// Width and height are set together, both non-zero or both 0, so HasFixedScreenArea tests only the
// width.
ScreenArea g_fixed;

uint32_t KindStyle(uint16_t kind) {
  using namespace platform::style;
  return kind == kPopupKind ? kPopup | kCaption | kSysMenu : kCaption | kSysMenu | kMinimizeBox;
}

}  // namespace

void SetScreenArea(uint16_t width, uint16_t height) {
  g_fixed = width != 0 && height != 0 ? ScreenArea{width, height} : ScreenArea{};
}

bool HasFixedScreenArea() {
  return g_fixed.width != 0;
}

ScreenArea CurrentScreenArea() {
  if (HasFixedScreenArea()) return g_fixed;
  const platform::Rect screen = platform::ScreenRect();
  return ScreenArea{screen.width, screen.height};
}

ScreenArea ClientSize(WindowHandle window) {
  if (window == 0) return CurrentScreenArea();
  const platform::Rect client = platform::ClientRect(window);
  return ScreenArea{client.width, client.height};
}

ScreenArea WindowSize(int32_t width, int32_t height, uint16_t kind) {
  if (HasFixedScreenArea()) {
    const CellSize cell = CurrentCellSize();
    return ScreenArea{width + cell.width, height + cell.height};
  }
  const platform::Rect r = platform::AdjustWindowRect({0, 0, width, height}, KindStyle(kind));
  return ScreenArea{r.width, r.height};
}

Position WindowOrigin(WindowHandle window) {
  const platform::Rect r = platform::WindowRect(window);
  return Position{r.x, r.y};
}

Position CentredPosition(int32_t width, int32_t height) {
  const ScreenArea area = CurrentScreenArea();
  // A 200 by 100 window in a 640 by 480 area starts at (220, 190); a window larger than the area
  // starts at 0.
  return Position{std::max((area.width - width) >> 1, 0), std::max((area.height - height) >> 1, 0)};
}

Position ClampedPosition(int32_t x, int32_t y, int32_t width, int32_t height) {
  const ScreenArea area = CurrentScreenArea();
  // An x of 600 with width 200 in a 640-wide area becomes 440; a window wider than the area goes
  // to 0.
  return Position{std::max(std::min(x, area.width - width), 0),
                  std::max(std::min(y, area.height - height), 0)};
}

Position NextWindowPosition(uint16_t flags, int32_t width, int32_t height) {
  const WindowHandle top = TopWindow();
  const platform::WindowId focus = platform::FocusedWindow();
  // The focused window must have a parent, so only a control qualifies. The position is the
  // pointer's, moved down by the control's height.
  if ((flags & kUnderFocus) != 0 && focus != 0 && platform::Parent(focus) != 0) {
    // Under the control, so that a lookup window opens below its field.
    const platform::Point origin = platform::CursorPosition();
    Position p{origin.x, origin.y + platform::WindowRect(focus).height};
    const int16_t max_rows = SysIntGet(sysvar::WMaxRow);
    if (max_rows != 0 && top != 0) {
      // With the top window at y 60, _WMAXROW at 10 and cells 26 high, y stays at most 320.
      p.y = std::min(p.y, WindowOrigin(top).y + max_rows * CurrentCellSize().height);
    }
    return p;
  }
  if (top == 0 && !SysIntTest(sysvar::ScrStat, kRunStart)) return CentredPosition(width, height);
  const Position base = top != 0 ? WindowOrigin(top) : Position{};
  // A top window at (100, 60) puts the next one at (200, 120); with no top window the base is (0,
  // 0).
  return Position{base.x + kCascade.x, base.y + kCascade.y};
}

bool ScrollNeed(WindowHandle window, uintptr_t bar, int32_t content, int32_t visible) {
  // When the content fits, the bar is left as it is.
  if (content <= visible) return false;
  platform::SetScrollRange(window, bar, 0, content - visible);
  platform::ShowScrollBar(window, bar, true);
  return true;
}

void PlaceTopWindow(int32_t x, int32_t y, int32_t width, int32_t height) {
  const WindowHandle top = TopWindow();
  if (top == 0) return;
  // The height is taken from the client size too, whatever height was passed.
  if (width == kUseDefault) {
    const ScreenArea client = ClientSize(top);
    const bool popup = (platform::Style(top) & platform::style::kPopup) != 0;
    const ScreenArea size = WindowSize(client.width, client.height, popup ? kPopupKind : 0);
    width = size.width;
    height = size.height;
  }
  const ScreenArea area = CurrentScreenArea();
  const int32_t shown_width = std::min(width, area.width);
  const int32_t shown_height = std::min(height, area.height);
  // The ranges use the full size: a height of 800 in a 600-high area gives a vertical range of
  // 0..200.
  ScrollNeed(top, platform::scroll::kHorizontal, width, shown_width);
  ScrollNeed(top, platform::scroll::kVertical, height, shown_height);
  Position at{x, y};
  // Centring ignores y; any other x is used with y as given, without clamping.
  if (x == 0) {
    at = CentredPosition(shown_width, shown_height);
  } else if (x == kUseDefault) {
    const Position origin = WindowOrigin(top);
    at = ClampedPosition(origin.x, origin.y, shown_width, shown_height);
  }
  platform::MoveWindow(top, platform::Rect{at.x, at.y, shown_width, shown_height});
}

}  // namespace rt
