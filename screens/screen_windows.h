// Screen windows: the open windows of menus and screens, their kinds, and
// the commands their keys, buttons and close boxes become.
//
// A command is 16 bits: the low byte its number, the high byte a parameter.
// Each window has an action handler that answers its commands (0 done, 163
// not handled, 128 and above an error, shown once here) and may have a
// release hook, run when the window goes however it goes. Records keep their
// index for their whole life; a freed record is reused.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/text_slice.h"
#include "screens/screen_def.h"
#include "windows/window_stack.h"

namespace rt {

// Window kinds: 1-7 name their class in kScreenWindowClasses; 0 and 8-11
// use the application's main class. Menu windows are kind 0.
inline constexpr const char kScreenWindowClasses[] =
    ",LnMant,Mant,MantDlg,Grid,Dialogx,DevSel,Progress";
inline constexpr uint16_t kMenuWindowKind = 0;
inline constexpr uint16_t kMaintenanceWindowKind = 3;
inline constexpr uint16_t kDialogWindowKind = 5;
inline constexpr uint16_t kWindowKinds = 12;

// Command numbers (the low byte of a command) of the windows and their
// controls; the field commands are in field_commands.h.
namespace command {
inline constexpr uint8_t kPanel = 15;      // parameter: identifier - 1700
inline constexpr uint8_t kMenuEntry = 16;  // parameter: the entry number
inline constexpr uint8_t kMenuClose = 17;
inline constexpr uint8_t kPerform = 18;
inline constexpr uint8_t kHelp = 19;
inline constexpr uint8_t kCancel = 21;
inline constexpr uint8_t kCustom = 23;   // parameter: the message's
inline constexpr uint8_t kScanned = 24;  // a prefixed input sequence ended
inline constexpr uint8_t kWindowClose = 28;
inline constexpr uint8_t kList = 43;   // parameter: identifier - 3600
inline constexpr uint8_t kOther = 44;  // parameter: identifier - 3650
inline constexpr uint8_t kSelectionConfirmed = 94;
}  // namespace command

// Window messages the screen windows take: a scanner poll with its serial
// slot in wparam runs command 23 with the slot; the perform message, sent
// to a field control, runs command 18.
inline constexpr uint32_t kScanPollMessage = 35040;
inline constexpr uint32_t kPerformMessage = 35041;

// Menu panel buttons take identifiers from here; 200 of them at most.
inline constexpr int32_t kMenuFirstId = 1500;
inline constexpr int32_t kMenuLastId = 1699;

struct ScreenWindow;
using CommandHandler = Code (*)(ScreenWindow& window, uint16_t command);
using ReleaseHook = void (*)(ScreenWindow& window);
// Called after the handler answered a command with 0 or 2, with the mode
// the window had before it: the next command to run, or -1 for none.
using PostHandler = int32_t (*)(ScreenWindow& window, uint8_t mode_before, uint16_t command);

struct ScreenWindow {
  WindowHandle window = 0;  // 0: a free record
  uint16_t kind = 0;
  uint16_t flags = 0;
  CommandHandler handler = nullptr;
  ReleaseHook release = nullptr;
  uintptr_t data = 0;           // the handler's
  uint16_t screen = kNoScreen;  // the screen shown, once OpenScreen has run
  bool files_pushed = false;    // an open-file state to put back at the close
  // Values, saved values and the main file's two record buffers, which hold
  // the window's record while another window is current.
  std::string buffer;
  bool records_saved = false;
  bool seen = false;  // its handler has had command 95
  // A lookup window's return assignment, waiting for this window (its
  // opener) to be current again; dropped when this window closes.
  std::string pending_assignment;
  // The field being edited (0 for none), the maintenance mode,
  // the post-handler of ScreenActionSet, and the field whose lookup window
  // the next Enter opens (0 for none).
  uint16_t current_field = 0;
  uint8_t mode = 0;
  PostHandler post_handler = nullptr;
  uint16_t lookup_field = 0;
  // The line grid of the document the window shows (maint/document_grid.h),
  // -1 for none; it passes from window to window of one document.
  int16_t grid = -1;
};

// Creates and shows a window of the kind for the current screen geometry,
// owned by the top window. Placed under the focused control (flag 64), at
// (+100, +60) from the top window, or centred; moved and cut to stay on the
// screen: a window too tall gets the screen's height and 24 pixels more
// width, one too wide the screen's width and 24 pixels more height, with
// scroll bars over the contents that do not show. Kind 11 is shown without
// being activated. Gives the record's index, or 163 for a kind of 12 or
// more, 179 when the window or its record cannot be made.
struct ScreenWindowResult {
  Code code = 0;
  uint16_t index = 0;
};
ScreenWindowResult CreateScreenWindow(uint16_t kind, uint16_t flags, TextSlice title);
// Sizes the window again for the current geometry, as CreateScreenWindow
// does, keeping its origin where the screen allows.
void FitScreenWindow(WindowHandle window);
// Shows the window and gives it the focus; its handler gets command 95 the
// first time the window gets the focus with a handler installed, 91 after.
void ShowScreenWindow(uint16_t index);
// Scrolls the control's window so that the control shows.
void RevealControl(platform::WindowId control);

// The record of an open window, or null. Valid until a window opens or closes.
ScreenWindow* ScreenWindowOf(WindowHandle window);
ScreenWindow* ScreenWindowAt(uint16_t index);
// Sets the window's action handler and release hook.
void SetActionHandler(uint16_t index, CommandHandler handler, ReleaseHook release, uintptr_t data);
// Runs a command through the window's command entry (ScreenCommand,
// field_commands.h); an error of 128 or more is shown. 177 for no such
// window.
Code RunWindowCommand(WindowHandle window, uint16_t command);
// Destroys the window; its record goes with it, releasing its screen and
// putting back the open files of its state. 177 for no such window.
Code CloseScreenWindow(WindowHandle window);
// Open screen windows.
uint16_t ScreenWindowCount();

inline constexpr uint16_t kNoWindow = 0xFFFF;
// The current screen window's index, or kNoWindow.
uint16_t CurrentWindowIndex();
// Makes the window current, with its screen and key map. The outgoing
// window keeps its main file's record pair; a window that comes back puts
// its pair back and the file on that record again, so that a save writes
// the record it shows.
void SelectScreenWindow(uint16_t index);
// Installs the current window's key handler, post-handler and their data,
// unless its window flags have bit 128. 177 when no window is current.
Code ScreenActionSet(CommandHandler handler, PostHandler post, uintptr_t data);

}  // namespace rt
