// The window layer: creating the runtime's top-level windows, their texts,
// message boxes over them, and its start and end.
//
// Every window of the runtime (menus, screens, dialogs, report windows) is
// created here and kept on the window stack (window_stack.h); geometry,
// fonts and the message loop have their own units (window_geometry.h,
// app_fonts.h, message_loop.h). Window procedures and controls belong to the
// screens that create them.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"
#include "platform/window_types.h"
#include "windows/window_geometry.h"
#include "windows/window_stack.h"

namespace rt {

// Installs the layer: message boxes are shown through it, and a window the
// window system destroys leaves the stack.
void StartWindowLayer();
// Destroys every window and forgets the stack, fonts, screen area and
// timers. At teardown; the front end stays until the process ends.
void WindowLayerReset();

// Style bit that makes a window modal: its owner is disabled while it is
// open.
inline constexpr uint32_t kModalStyle = 128;
// Creates a window of the class (registered with `procedure`, or the default
// procedure when null, on first use) owned by the top window, and registers
// it with value -1. x, y, width or height kUseDefault: centred, half the
// screen area. A modal window disables the top window first; when it cannot
// be created or registered (the stack is full), the owner is enabled again,
// the window is destroyed and the result is 0. Another window that finds the
// stack full is created but not registered, so it never becomes the top.
WindowHandle CreateAppWindow(TextSlice class_name, TextSlice title, uint32_t style, int32_t x,
                             int32_t y, int32_t width, int32_t height,
                             platform::WindowProc procedure);

void SetTitle(WindowHandle window, TextSlice title);
// The text of the top window's control `id`; 179 when there is none.
Code SetControlText(int32_t id, TextSlice text);
// At most `maximum` (kUseDefault: 384) bytes of the window's text on the
// string area; ErrorText(163) for no window.
TextSlice WindowText(WindowHandle window, uint16_t maximum);
// The pointer's position on the screen.
Position CursorPosition();
// Fills the client area with the text, centred (the report window).
void PaintPanel(WindowHandle window, TextSlice text);

// The style of a field's edit control: child, visible, tab stop and
// automatic horizontal scroll, right-aligned for type L; read-only when the
// field has no edit position or `read_only` is set; otherwise type P is a
// password and the types in "NL123456789" are right-aligned.
uint32_t EditStyle(char type, bool has_edit_position, bool read_only);

}  // namespace rt
