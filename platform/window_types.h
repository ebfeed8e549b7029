// Window system: the types and numbers shared by windows, controls, the
// message queue and the front ends.
//
// A window is named by a WindowId that is never reused, so a stale id names
// no window and every call on it is harmless. Geometry is in pixels; the
// character-cell model (metrics.h) divides it by the cell size. Style values
// are the ones the runtime computes for its windows and controls.
#pragma once

#include <cstdint>

namespace platform {

using WindowId = uint32_t;  // 0: no window

// A window procedure answers every message sent or dispatched to its window.
using WindowProc = intptr_t (*)(WindowId window, uint32_t message, uintptr_t wparam,
                                intptr_t lparam);

struct Rect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

struct Message {
  WindowId window = 0;
  uint32_t message = 0;
  uintptr_t wparam = 0;
  intptr_t lparam = 0;
};

// Messages.
namespace msg {
inline constexpr uint32_t kCreate = 1;     // answer -1 to refuse the window
inline constexpr uint32_t kDestroy = 2;    // the window is going; its children still exist
inline constexpr uint32_t kClose = 3;      // the close box; the default destroys the window
inline constexpr uint32_t kSetFocus = 4;   // wparam: the window that lost it
inline constexpr uint32_t kKillFocus = 5;  // wparam: the window that gets it
inline constexpr uint32_t kKeyDown = 6;    // wparam: key (key::), lparam: modifiers (mod::)
inline constexpr uint32_t kChar = 7;       // wparam: a Windows-1252 byte
inline constexpr uint32_t kCommand = 8;    // wparam: id | notification << 16, lparam: control
inline constexpr uint32_t kTimer = 9;      // wparam: the timer's id
inline constexpr uint32_t kQuit = 10;      // ends the message loop that takes it
inline constexpr uint32_t kClick = 11;     // a left click on the window
inline constexpr uint32_t kEnable = 12;    // wparam: 1 enabled, 0 disabled
inline constexpr uint32_t kShow = 13;      // wparam: 1 shown, 0 hidden
inline constexpr uint32_t kScroll = 14;    // wparam: bar (scroll::), lparam: request (scroll::)
inline constexpr uint32_t kSetFont = 15;   // wparam: the font
inline constexpr uint32_t kActivate = 16;  // wparam: 1 activated, 0 deactivated
inline constexpr uint32_t kUser = 0x400;   // first number free for window procedures
}  // namespace msg

// Notifications sent to a control's parent in kCommand.
namespace notify {
inline constexpr uint16_t kClicked = 0;      // button
inline constexpr uint16_t kSelChange = 1;    // list: the selection moved
inline constexpr uint16_t kDoubleClick = 2;  // list: a second click while it has the focus
inline constexpr uint16_t kSelOk = 6;        // list: the selection was confirmed (Enter)
inline constexpr uint16_t kChange = 0x300;   // edit: the text was changed by the user
}  // namespace notify

// Keys: the numbers the runtime's key tables expect.
namespace key {
inline constexpr uint32_t kBackspace = 8;
inline constexpr uint32_t kTab = 9;
inline constexpr uint32_t kEnter = 13;
inline constexpr uint32_t kShift = 16;
inline constexpr uint32_t kCtrl = 17;
inline constexpr uint32_t kEsc = 27;
inline constexpr uint32_t kSpace = 32;
inline constexpr uint32_t kPgUp = 33;
inline constexpr uint32_t kPgDn = 34;
inline constexpr uint32_t kEnd = 35;
inline constexpr uint32_t kHome = 36;
inline constexpr uint32_t kLeft = 37;
inline constexpr uint32_t kUp = 38;
inline constexpr uint32_t kRight = 39;
inline constexpr uint32_t kDown = 40;
inline constexpr uint32_t kIns = 45;
inline constexpr uint32_t kDel = 46;
inline constexpr uint32_t kF1 = 112;  // F1..F12 are 112..123
inline constexpr uint32_t kF12 = 123;
}  // namespace key

// Modifier bits of a key.
namespace mod {
inline constexpr intptr_t kShift = 1;
inline constexpr intptr_t kCtrl = 2;
}  // namespace mod

// Scroll bars and scroll requests.
namespace scroll {
inline constexpr uintptr_t kHorizontal = 0;
inline constexpr uintptr_t kVertical = 1;
inline constexpr intptr_t kLineUp = 0;
inline constexpr intptr_t kLineDown = 1;
inline constexpr intptr_t kPageUp = 2;
inline constexpr intptr_t kPageDown = 3;
inline constexpr intptr_t kTop = 6;
inline constexpr intptr_t kBottom = 7;
}  // namespace scroll

// Window styles.
namespace style {
inline constexpr uint32_t kPopup = 0x80000000;
inline constexpr uint32_t kChild = 0x40000000;
inline constexpr uint32_t kVisible = 0x10000000;
inline constexpr uint32_t kDisabled = 0x08000000;
inline constexpr uint32_t kCaption = 0x00C00000;
inline constexpr uint32_t kBorder = 0x00800000;
inline constexpr uint32_t kVScroll = 0x00200000;
inline constexpr uint32_t kHScroll = 0x00100000;
inline constexpr uint32_t kSysMenu = 0x00080000;
inline constexpr uint32_t kTabStop = 0x00010000;
inline constexpr uint32_t kMinimizeBox = 0x00020000;
// Edit controls.
inline constexpr uint32_t kEditRight = 0x0002;
inline constexpr uint32_t kEditMultiLine = 0x0004;
inline constexpr uint32_t kEditUpperCase = 0x0008;
inline constexpr uint32_t kEditPassword = 0x0020;
inline constexpr uint32_t kEditAutoHScroll = 0x0080;
inline constexpr uint32_t kEditReadOnly = 0x0800;
// Buttons: the low four bits are the kind.
inline constexpr uint32_t kButtonKindMask = 0x000F;
inline constexpr uint32_t kButtonPush = 0x0000;
inline constexpr uint32_t kButtonDefault = 0x0001;
inline constexpr uint32_t kButtonCheckBox = 0x0002;
inline constexpr uint32_t kButtonAutoCheckBox = 0x0003;
inline constexpr uint32_t kButtonOwnerDraw = 0x000B;
// Statics.
inline constexpr uint32_t kStaticCenter = 0x0001;
inline constexpr uint32_t kStaticRight = 0x0002;
}  // namespace style

// The control classes.
inline constexpr const char kEditClass[] = "EDIT";
inline constexpr const char kButtonClass[] = "BUTTON";
inline constexpr const char kStaticClass[] = "STATIC";
inline constexpr const char kListBoxClass[] = "LISTBOX";

}  // namespace platform
