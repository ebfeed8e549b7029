/*
 * Keeps every window in one process-wide registry reached through R(): a map from id to the owned
 * WindowData, a bottom-to-top list of top-level windows, the class table, and the focused and
 * active ids. CreateWindow finds a class by case-insensitive name, links the new window into its
 * parent's children or the z-order, and then sends kCreate. DestroyWindow removes owned windows
 * and children before erasing the window itself. Every message goes through SendMessage to the
 * window's current procedure, and that procedure may call back into any function here, so several
 * functions look the WindowData up again by id after a send. Focus and activation depend on each
 * other: SetFocus activates the focused window's top-level window, and ActivateWindow passes the
 * focus into it.
 */
#include "platform/windows.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/controls.h"
#include "platform/metrics.h"
#include "platform/window_data.h"

namespace platform {

namespace {

// A registered class: its name is matched case-insensitively, and its procedure is copied into
// each window made from it.
struct WindowClass {
  std::string name;
  WindowProc procedure;
};

struct Registry {
  std::map<WindowId, std::unique_ptr<WindowData>> windows;
  std::vector<WindowId> z_order;  // top-level windows, bottom to top
  // The four control classes are present from the start, so RegisterWindowClass refuses these
  // names in any letter case.
  std::vector<WindowClass> classes{{kEditClass, &EditProcedure},
                                   {kButtonClass, &ButtonProcedure},
                                   {kStaticClass, &StaticProcedure},
                                   {kListBoxClass, &ListBoxProcedure}};
  // Both are 0 when no window holds them; active only ever names a top-level window.
  WindowId focus = 0;
  WindowId active = 0;
  // Ids start at 1 and only count up, so 0 never names a window and every lookup can treat 0 as
  // "none".
  WindowId next_id = 1;
  DestroyHook destroy_hook = nullptr;
};

// The function-local static is built on first use, so the preloaded classes exist before any
// registration or creation.
Registry& R() {
  static Registry registry;
  return registry;
}

// Folds ASCII 'A'..'Z' only, by adding 32, so "EDIT" equals "Edit"; all other bytes must match
// exactly.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
           return lower(x) == lower(y);
         });
}

// Linear search that returns a pointer into the class vector, so the caller must use it before
// another class is registered.
const WindowClass* FindClass(std::string_view name) {
  for (const WindowClass& c : R().classes) {
    if (SameName(c.name, name)) return &c;
  }
  return nullptr;
}

void Erase(std::vector<WindowId>& list, WindowId id) {
  list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

// Static controls never take the focus; when need_tab_stop is set, the kTabStop style is required
// as well.
bool Focusable(const WindowData& w, bool need_tab_stop) {
  if (!w.visible || !w.enabled || SameName(w.class_name, kStaticClass)) return false;
  return !need_tab_stop || (w.style & style::kTabStop) != 0;
}

// The topmost visible top-level window other than `except`, preferring its
// owner.
WindowId NextActive(const WindowData& except) {
  const WindowData* owner = FindWindow(except.owner);
  if (owner != nullptr && owner->visible) return owner->id;
  // Walks from the back to find the topmost window. The window itself may still be listed
  // (ShowWindow hides a window without unlisting it), so it is skipped by id.
  for (auto it = R().z_order.rbegin(); it != R().z_order.rend(); ++it) {
    const WindowData* w = FindWindow(*it);
    if (w != nullptr && *it != except.id && w->visible) return *it;
  }
  return 0;
}

}  // namespace

// Gives null for 0 and unknown ids. The pointer stays valid until that window's map entry is
// erased.
WindowData* FindWindow(WindowId window) {
  auto it = R().windows.find(window);
  return it == R().windows.end() ? nullptr : it->second.get();
}

bool RegisterWindowClass(std::string_view name, WindowProc procedure) {
  if (name.empty() || procedure == nullptr || FindClass(name) != nullptr) return false;
  R().classes.push_back({std::string(name), procedure});
  return true;
}

bool IsClassRegistered(std::string_view name) {
  return FindClass(name) != nullptr;
}

// A child needs a live parent. For a top-level window, `parent` is the owner, and it is reduced to
// its top-level window, so naming a control as owner makes the control's dialog the owner.
WindowId CreateWindow(const WindowSpec& wanted) {
  const WindowClass* window_class = FindClass(wanted.class_name);
  if (window_class == nullptr) return 0;
  const bool child = (wanted.style & style::kChild) != 0;
  WindowData* parent = FindWindow(wanted.parent);
  if (child && parent == nullptr) return 0;

  auto data = std::make_unique<WindowData>();
  WindowData& w = *data;
  w.id = R().next_id++;
  w.class_name = window_class->name;
  w.procedure = window_class->procedure;
  w.style = wanted.style;
  w.rect = wanted.rect;
  // Text is cut to kMaxWindowText; the caret and anchor both sit at its end, which leaves an empty
  // selection.
  w.text = std::string(wanted.text.substr(0, kMaxWindowText));
  w.enabled = (wanted.style & style::kDisabled) == 0;
  w.visible = (wanted.style & style::kVisible) != 0;
  w.edit.caret = static_cast<uint32_t>(w.text.size());
  w.edit.anchor = w.edit.caret;
  if (child) {
    w.parent = parent->id;
    w.control_id = wanted.id;
    // The child takes its parent's font. Its place in `children` fixes its tab order, because
    // NextTabStop walks that list.
    w.font = parent->font;
    parent->children.push_back(w.id);
  } else {
    w.owner = TopLevel(wanted.parent);
    // A new top-level window goes to the top of the z-order even when it is hidden or never
    // activated.
    R().z_order.push_back(w.id);
  }
  const WindowId id = w.id;
  // The window is stored before kCreate, so its procedure can already use every function here on
  // its id.
  R().windows.emplace(id, std::move(data));

  // A procedure that answers -1 refuses creation; the window then gets kDestroy and is removed.
  if (SendMessage(id, msg::kCreate, 0, 0) == -1) {
    DestroyWindow(id);
    return 0;
  }
  // The procedure may have destroyed the window during kCreate, so it is looked up again.
  const WindowData* made = FindWindow(id);
  if (made == nullptr) return 0;
  if (!child && made->visible) ActivateWindow(id);
  return id;
}

void DestroyWindow(WindowId window) {
  WindowData* w = FindWindow(window);
  // The flag stops re-entry, for example when a procedure calls DestroyWindow again from its
  // kDestroy.
  if (w == nullptr || w->destroying) return;
  w->destroying = true;
  std::vector<WindowId> owned;
  // Owned ids are gathered first, because each recursive destroy erases entries from the map being
  // walked.
  for (const auto& [id, other] : R().windows) {
    if (other->owner == window) owned.push_back(id);
  }
  for (WindowId id : owned) DestroyWindow(id);
  // Owned windows are gone before this window's kDestroy; its children get theirs afterwards.
  SendMessage(window, msg::kDestroy, 0, 0);
  w = FindWindow(window);
  // Iterates a copy, because each child's destroy erases itself from this list.
  for (WindowId child : std::vector<WindowId>(w->children)) DestroyWindow(child);
  if (R().destroy_hook != nullptr) R().destroy_hook(window);

  w = FindWindow(window);
  // The focus is dropped silently here, with no kKillFocus.
  if (R().focus == window) R().focus = 0;
  if (WindowData* parent = FindWindow(w->parent)) {
    Erase(parent->children, window);
    WindowData* top = FindWindow(TopLevel(parent->id));
    // Keeps the top-level window's remembered focus from naming the removed control.
    if (top != nullptr && top->last_focus == window) top->last_focus = 0;
  }
  Erase(R().z_order, window);
  const bool was_active = R().active == window;
  // The next window is chosen before the erase, because NextActive reads w.
  const WindowId next = was_active ? NextActive(*w) : 0;
  R().windows.erase(window);
  if (was_active) {
    // Active is cleared first, so ActivateWindow sees a change and sends kActivate(1) to the next
    // window.
    R().active = 0;
    if (next != 0) ActivateWindow(next);
  }
}

void DestroyAllWindows() {
  while (!R().z_order.empty()) DestroyWindow(R().z_order.back());
  R().focus = 0;
  R().active = 0;
}

bool IsWindow(WindowId window) {
  return FindWindow(window) != nullptr;
}

// Unknown ids, including 0, answer 0 without a call, so sends to "no window" (such as a previous
// focus of 0) are harmless.
intptr_t SendMessage(WindowId window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  const WindowData* w = FindWindow(window);
  if (w == nullptr) return 0;
  return w->procedure(window, message, wparam, lparam);
}

intptr_t DefaultProcedure(WindowId window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  WindowData* w = FindWindow(window);
  if (w == nullptr) return 0;
  switch (message) {
    case msg::kClose:
      DestroyWindow(window);
      return 0;
    case msg::kSetFocus: {
      // Only a top-level window forwards the focus; a control keeps it.
      if (w->parent != 0) return 0;
      const WindowData* last = FindWindow(w->last_focus);
      // The remembered control is reused only while it is visible, enabled and not static;
      // otherwise the first tab stop is used.
      WindowId target = last != nullptr && Focusable(*last, false) ? last->id : 0;
      if (target == 0) target = NextTabStop(window, 0, false);
      if (target != 0) SetFocus(target);
      return 0;
    }
    case msg::kKeyDown:
      // Keys a control leaves alone go up to its window.
      if (w->parent != 0) return SendMessage(w->parent, message, wparam, lparam);
      if (wparam == key::kTab) {
        // Moves from the current focus. If the focus is not one of the window's controls, Tab
        // starts at the first stop and Shift+Tab at the last.
        const WindowId next = NextTabStop(window, R().focus, (lparam & mod::kShift) != 0);
        if (next != 0) SetFocus(next);
      } else if (wparam == key::kEsc) {
        // Esc goes through kClose rather than DestroyWindow, so a procedure can refuse to close.
        SendMessage(window, msg::kClose, 0, 0);
      }
      return 0;
    case msg::kClick:
      // The window's own kSetFocus handler then passes the focus on to a control.
      if (w->parent == 0) SetFocus(window);
      return 0;
    default:
      return 0;
  }
}

WindowProc SetProcedure(WindowId window, WindowProc procedure) {
  WindowData* w = FindWindow(window);
  // Returns null when nothing was replaced; a null procedure is never installed.
  if (w == nullptr || procedure == nullptr) return nullptr;
  WindowProc old = w->procedure;
  w->procedure = procedure;
  return old;
}

intptr_t CallProcedure(WindowProc procedure, WindowId window, uint32_t message, uintptr_t wparam,
                       intptr_t lparam) {
  // Lets a subclassing procedure forward messages to the procedure it replaced.
  if (procedure == nullptr || !IsWindow(window)) return 0;
  return procedure(window, message, wparam, lparam);
}

void SetUserData(WindowId window, intptr_t value) {
  if (WindowData* w = FindWindow(window)) w->user_data = value;
}

intptr_t UserData(WindowId window) {
  const WindowData* w = FindWindow(window);
  return w != nullptr ? w->user_data : 0;
}

std::string WindowText(WindowId window) {
  const WindowData* w = FindWindow(window);
  return w != nullptr ? w->text : std::string();
}

void SetWindowText(WindowId window, std::string_view text) {
  WindowData* w = FindWindow(window);
  if (w == nullptr) return;
  // An exact compare is enough here, because class_name holds the registered spelling of the edit
  // class.
  const bool multi_line = w->class_name == kEditClass && (w->style & style::kEditMultiLine) != 0;
  w->text = std::string(text.substr(0, multi_line ? kMaxMultiLineText : kMaxWindowText));
  // Caret and anchor move to the end, and scrolling resets, as at creation.
  w->edit.caret = static_cast<uint32_t>(w->text.size());
  w->edit.anchor = w->edit.caret;
  w->edit.scroll = 0;
}

std::string ClassName(WindowId window) {
  const WindowData* w = FindWindow(window);
  return w != nullptr ? w->class_name : std::string();
}

uint32_t Style(WindowId window) {
  const WindowData* w = FindWindow(window);
  return w != nullptr ? w->style : 0;
}

WindowId Parent(WindowId window) {
  const WindowData* w = FindWindow(window);
  return w != nullptr ? w->parent : 0;
}

WindowId Owner(WindowId window) {
  const WindowData* w = FindWindow(window);
  return w != nullptr ? w->owner : 0;
}

int32_t ControlId(WindowId window) {
  const WindowData* w = FindWindow(window);
  return w != nullptr ? w->control_id : 0;
}

// Returns the first child with that id, so among duplicates the earliest created wins.
WindowId Control(WindowId parent, int32_t id) {
  const WindowData* p = FindWindow(parent);
  if (p == nullptr) return 0;
  for (WindowId child : p->children) {
    if (FindWindow(child)->control_id == id) return child;
  }
  return 0;
}

std::vector<WindowId> Children(WindowId parent) {
  const WindowData* p = FindWindow(parent);
  return p != nullptr ? p->children : std::vector<WindowId>();
}

WindowId TopLevel(WindowId window) {
  const WindowData* w = FindWindow(window);
  while (w != nullptr && w->parent != 0) w = FindWindow(w->parent);
  return w != nullptr ? w->id : 0;
}

std::vector<WindowId> TopLevelWindows() {
  return R().z_order;
}

void EnableWindow(WindowId window, bool enabled) {
  WindowData* w = FindWindow(window);
  // No kEnable is sent when the state does not change.
  if (w == nullptr || w->enabled == enabled) return;
  w->enabled = enabled;
  SendMessage(window, msg::kEnable, enabled ? 1 : 0, 0);
}

bool IsEnabled(WindowId window) {
  const WindowData* w = FindWindow(window);
  return w != nullptr && w->enabled;
}

void ShowWindow(WindowId window, bool visible) {
  WindowData* w = FindWindow(window);
  if (w == nullptr) return;
  const bool changed = w->visible != visible;
  w->visible = visible;
  // kShow goes only on a change, but a top-level window is still activated when shown again.
  if (changed) SendMessage(window, msg::kShow, visible ? 1 : 0, 0);
  // The kShow handler may have destroyed the window.
  w = FindWindow(window);
  if (w == nullptr || w->parent != 0) return;
  if (visible) {
    ActivateWindow(window);
  } else if (R().active == window) {
    R().active = 0;
    if (const WindowId next = NextActive(*w)) ActivateWindow(next);
  }
}

void ShowWindowInactive(WindowId window) {
  WindowData* w = FindWindow(window);
  if (w == nullptr) return;
  if (!w->visible) {
    w->visible = true;
    SendMessage(window, msg::kShow, 1, 0);
  }
  // Raises the window without touching the active or focused ids.
  if (w->parent == 0 && FindWindow(window) != nullptr) {
    Erase(R().z_order, window);
    R().z_order.push_back(window);
  }
}

bool IsVisible(WindowId window) {
  const WindowData* w = FindWindow(window);
  return w != nullptr && w->visible;
}

void ActivateWindow(WindowId window) {
  // Accepts a control and activates the window it belongs to.
  const WindowId top = TopLevel(window);
  if (top == 0) return;
  Erase(R().z_order, top);
  R().z_order.push_back(top);
  const WindowId old = R().active;
  if (old != top) {
    R().active = top;
    // The old window hears kActivate(0) first, then the new one kActivate(1); an old id of 0 gets
    // nothing.
    SendMessage(old, msg::kActivate, 0, 0);
    SendMessage(top, msg::kActivate, 1, 0);
  }
  // A kActivate handler may have activated another window; in that case the focus is left alone.
  if (R().active != top) return;
  if (TopLevel(R().focus) != top) {
    // DefaultProcedure turns a top-level window's kSetFocus into focus on a control.
    SetFocus(top);
  } else if (R().focus == top) {
    // Controls made since it got the focus: pass it on to one.
    SendMessage(top, msg::kSetFocus, top, 0);
  }
}

WindowId ActiveWindow() {
  return R().active;
}

void SetFocus(WindowId window) {
  if (window != 0 && !IsWindow(window)) return;
  const WindowId old = R().focus;
  if (old == window) return;
  R().focus = window;
  SendMessage(old, msg::kKillFocus, window, 0);
  // A kKillFocus handler may already have moved the focus elsewhere; in that case this call stops.
  if (window == 0 || R().focus != window) return;
  const WindowId top = TopLevel(window);
  // The top-level window remembers the control, for use by its next kSetFocus.
  if (top != window) FindWindow(top)->last_focus = window;
  // Repeats ActivateWindow's raise and notices, but without its focus step, which would re-enter
  // SetFocus.
  if (R().active != top) {
    Erase(R().z_order, top);
    R().z_order.push_back(top);
    const WindowId was = R().active;
    R().active = top;
    SendMessage(was, msg::kActivate, 0, 0);
    SendMessage(top, msg::kActivate, 1, 0);
  }
  SendMessage(window, msg::kSetFocus, old, 0);
}

WindowId FocusedWindow() {
  return R().focus;
}

WindowId NextTabStop(WindowId parent, WindowId from, bool backwards) {
  const WindowData* p = FindWindow(parent);
  if (p == nullptr) return 0;
  std::vector<WindowId> stops;
  // Tab-stop controls are preferred; only when there are none does any focusable control count.
  for (bool need_tab_stop : {true, false}) {
    for (WindowId child : p->children) {
      if (Focusable(*FindWindow(child), need_tab_stop)) stops.push_back(child);
    }
    if (!stops.empty()) break;
  }
  if (stops.empty()) return 0;
  const auto at = std::find(stops.begin(), stops.end(), from);
  const size_t n = stops.size();
  // Example: stops {4,7,9}. Forwards from 9 gives index (2+1)%3=0, which is 4. Backwards from 4
  // gives (0+3-1)%3=2, which is 9.
  if (at == stops.end()) return backwards ? stops.back() : stops.front();
  const size_t i = static_cast<size_t>(at - stops.begin());
  return stops[backwards ? (i + n - 1) % n : (i + 1) % n];
}

Rect WindowRect(WindowId window) {
  const WindowData* w = FindWindow(window);
  return w != nullptr ? w->rect : Rect{};
}

void MoveWindow(WindowId window, const Rect& rect) {
  if (WindowData* w = FindWindow(window)) w->rect = rect;
}

namespace {
int32_t CaptionOf(uint32_t window_style) {
  // Every bit of kCaption must be set for a caption to count.
  return (window_style & style::kCaption) == style::kCaption ? CaptionHeight() : 0;
}
}  // namespace

Rect ClientRect(WindowId window) {
  const WindowData* w = FindWindow(window);
  if (w == nullptr) return Rect{};
  // Only top-level windows lose a caption row. Example: height 100 with caption 18 gives 82; a
  // height below the caption gives 0.
  const int32_t caption = w->parent == 0 ? CaptionOf(w->style) : 0;
  return Rect{0, 0, w->rect.width, std::max(w->rect.height - caption, 0)};
}

Rect AdjustWindowRect(const Rect& client, uint32_t window_style) {
  const int32_t caption = CaptionOf(window_style);
  // The inverse of ClientRect: the top moves up by the caption and the height grows by the same
  // amount.
  return Rect{client.x, client.y - caption, client.width, client.height + caption};
}

void ShowScrollBar(WindowId window, uintptr_t bar, bool shown) {
  WindowData* w = FindWindow(window);
  // The bar value indexes the window's scroll array; any bar above kVertical is ignored.
  if (w != nullptr && bar <= scroll::kVertical) w->scroll[bar].shown = shown;
}

void SetScrollRange(WindowId window, uintptr_t bar, int32_t min, int32_t max) {
  WindowData* w = FindWindow(window);
  if (w == nullptr || bar > scroll::kVertical) return;
  ScrollBar& b = w->scroll[bar];
  b.min = min;
  // A max below min is raised to min (min 10, max 5 gives 10..10), and the position is clamped
  // into the new range.
  b.max = std::max(min, max);
  b.position = std::clamp(b.position, b.min, b.max);
}

void SetScrollPosition(WindowId window, uintptr_t bar, int32_t position) {
  WindowData* w = FindWindow(window);
  if (w == nullptr || bar > scroll::kVertical) return;
  ScrollBar& b = w->scroll[bar];
  b.position = std::clamp(position, b.min, b.max);
}

ScrollBar ScrollBarOf(WindowId window, uintptr_t bar) {
  const WindowData* w = FindWindow(window);
  return w != nullptr && bar <= scroll::kVertical ? w->scroll[bar] : ScrollBar{};
}

void SetPanelText(WindowId window, std::string_view text) {
  if (WindowData* w = FindWindow(window)) w->panel = std::string(text.substr(0, kMaxWindowText));
}

std::string PanelText(WindowId window) {
  const WindowData* w = FindWindow(window);
  return w != nullptr ? w->panel : std::string();
}

void SetStatusLine(WindowId window, bool on) {
  if (WindowData* w = FindWindow(window)) w->status_line = on;
}

void SetDestroyHook(DestroyHook hook) {
  // Only one hook is kept; null turns it off.
  R().destroy_hook = hook;
}

}  // namespace platform
