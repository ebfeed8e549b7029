// Window system: in-process windows, their classes and procedures, focus,
// activation and geometry.
//
// A top-level window has an owner (or none) and a rectangle on the screen; a
// child control has a parent and a rectangle in its parent's client area.
// Every window has a class, whose procedure it starts with, and may be
// subclassed by replacing its procedure; the replaced one is called through
// CallProcedure. Calls on an id that names no window do nothing and give 0,
// false or an empty value. Everything runs on one thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window_types.h"

namespace platform {

// Registers a class; false when the name is taken or empty. The control
// classes are registered from the start.
bool RegisterWindowClass(std::string_view name, WindowProc procedure);
bool IsClassRegistered(std::string_view name);

struct WindowSpec {
  std::string_view class_name;
  std::string_view text;
  uint32_t style = 0;
  Rect rect;
  WindowId parent = 0;  // for a child control (style::kChild); else the owner
  int32_t id = 0;       // a child control's identifier
};

// Creates the window and sends it kCreate; a window that answers -1 is
// destroyed again. A visible top-level window becomes the active one. Gives 0
// for an unknown class, a child without a live parent, or a refusal.
WindowId CreateWindow(const WindowSpec& wanted);
// Sends kDestroy to the window and then to its children and the windows it
// owns, and removes them all. A window may destroy itself from its own
// procedure. When the active window goes, the one below it is activated.
void DestroyWindow(WindowId window);
// Destroys every window (at shutdown).
void DestroyAllWindows();
bool IsWindow(WindowId window);

intptr_t SendMessage(WindowId window, uint32_t message, uintptr_t wparam, intptr_t lparam);
// The standard answers: kClose destroys the window, kSetFocus on a top-level
// window passes the focus to its last focused (or first tab-stop) control,
// Tab and Shift+Tab move the focus among the controls, Esc asks to close.
intptr_t DefaultProcedure(WindowId window, uint32_t message, uintptr_t wparam, intptr_t lparam);
// Replaces the window's procedure and gives the one it had.
WindowProc SetProcedure(WindowId window, WindowProc procedure);
intptr_t CallProcedure(WindowProc procedure, WindowId window, uint32_t message, uintptr_t wparam,
                       intptr_t lparam);

// One value the window's owner may keep with it.
void SetUserData(WindowId window, intptr_t value);
intptr_t UserData(WindowId window);

std::string WindowText(WindowId window);
void SetWindowText(WindowId window, std::string_view text);
std::string ClassName(WindowId window);
uint32_t Style(WindowId window);
WindowId Parent(WindowId window);
WindowId Owner(WindowId window);
int32_t ControlId(WindowId window);
// The child of `parent` with identifier `id`, or 0.
WindowId Control(WindowId parent, int32_t id);
// The children in creation order.
std::vector<WindowId> Children(WindowId parent);
// The top-level window a window belongs to (itself for a top-level window).
WindowId TopLevel(WindowId window);
// Top-level windows from the bottom to the top.
std::vector<WindowId> TopLevelWindows();

void EnableWindow(WindowId window, bool enabled);
bool IsEnabled(WindowId window);
// Shown or hidden; showing a top-level window activates it.
void ShowWindow(WindowId window, bool visible);
// Shown, in front of the others, without taking the activation or focus.
void ShowWindowInactive(WindowId window);
bool IsVisible(WindowId window);

// The active window is the top-level window in front, which takes keyboard
// input; activating one raises it and gives it the focus.
void ActivateWindow(WindowId window);
WindowId ActiveWindow();
// Moves the keyboard focus (0: nobody has it), sending kKillFocus and
// kSetFocus, and activates the window's top-level window.
void SetFocus(WindowId window);
WindowId FocusedWindow();
// The next (or previous) tab-stop control of `parent` after `from`, wrapping
// round; visible and enabled ones only. 0 when there is none.
WindowId NextTabStop(WindowId parent, WindowId from, bool backwards);

// A top-level window's rectangle is on the screen, a control's in its
// parent's client area.
Rect WindowRect(WindowId window);
void MoveWindow(WindowId window, const Rect& rect);
// Client size: the rectangle less the caption row of a captioned window.
Rect ClientRect(WindowId window);
// A window's full size for a client size with the given style.
Rect AdjustWindowRect(const Rect& client, uint32_t style);

// Scroll bars.
struct ScrollBar {
  bool shown = false;
  int32_t min = 0;
  int32_t max = 0;
  int32_t position = 0;
};
void ShowScrollBar(WindowId window, uintptr_t bar, bool shown);
void SetScrollRange(WindowId window, uintptr_t bar, int32_t min, int32_t max);
// Clamped to the range.
void SetScrollPosition(WindowId window, uintptr_t bar, int32_t position);
ScrollBar ScrollBarOf(WindowId window, uintptr_t bar);

// A panel text fills the client area, centred (the report window's).
void SetPanelText(WindowId window, std::string_view text);
std::string PanelText(WindowId window);
// Marks a control as part of its window's status line, which the dump lists
// apart from the fields.
void SetStatusLine(WindowId window, bool on);

// Called with every window just before it is removed, after its kDestroy.
using DestroyHook = void (*)(WindowId window);
void SetDestroyHook(DestroyHook hook);

}  // namespace platform
