// Record maintenance windows: a screen over one data file, its main file, in
// which the operator looks records up by an index, browses, changes, adds
// and deletes them, with a bar of action buttons and a status line.
//
// Keys, buttons and notifications become commands (key_maps.h); the chain
// is MantActionWin → MantAction → the record operation → MantPostHandler,
// which turns a change of mode into the next command: leaving the key
// fields finds the record (41), moving past the last field saves it (42),
// Shift+Tab in the key fields switches the index (27).
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"
#include "maint/document_entry.h"
#include "screens/screen_windows.h"

namespace rt {

// The action button sets with their codes and labels (message 0028, 0029,
// 0030; a non-empty slot (0,9) replaces the labels).
namespace buttonset {
inline constexpr uint16_t kRecords = 1;
inline constexpr uint16_t kDocumentHeader = 2;
inline constexpr uint16_t kDocumentLines = 3;
}  // namespace buttonset

// Adds button set `set` (1-3) to the window with the companions `bar`
// (actionbar::*); `allowed` as AddActionButtons takes it. Set 1 on a screen
// of 30 columns or fewer is labelled "/ / /,<<,<,>,>>,?,[x],X".
Code AddButtonSet(WindowHandle window, uint16_t set, uint16_t bar, TextSlice allowed);

// Steps 1-5 of opening a maintenance window, which document entry shares:
// the window (kind 3, caption from message 0022 by flag 4, margins 0, 1, 1
// unless `bottom_margin` says otherwise), its screen and field controls,
// the main file open with its relation links (flag 16, unless RELOPT% is
// "NONE"), and SET$ item 1, all by the window flags `flags`. On failure
// the window is closed again and `code` says why.
struct MantOpening {
  Code code = 0;
  uint16_t index = 0;  // the screen window
  uint16_t flags = 0;
};
MantOpening OpenMantScreen(TextSlice definition, uint16_t flags, uint16_t bottom_margin);

// MantMain: opens a record maintenance window over the window definition
// («CLIENTS,1,25,9,1»; its flags item 7, else `flags`), positioned on the first record of its index
// (INDEX%) with the fields loaded, or on a new record when the file has none; mode 2 (3 with flag
// 32, 8 for a new record). 0, or the opening's error.
Code MantWindow(TextSlice definition, uint16_t flags);

// The window's key handler: command 95 puts the focus on the first key field
// of the current index; 29 closes; anything else goes to MantAction, and
// after 0 the status is shown again.
Code MantActionWin(ScreenWindow& window, uint16_t command);

// The maintenance commands: 18 lookup window, 21 cancel, 25 action button p
// (7 search, 101 the status button: index search, the next index when
// already there), 27 next index, 28 close (asking 0018 when something
// changed), 30 show the alarm, 38 a field was entered, 41 find by key, 42
// save, 91 return assignment; any other is the default field command with
// mode tracking, but for Enter on a field with a lookup window not yet
// opened from it, which opens it. The mode is applied
// again after each. 163 for commands the window does not take.
Code MantAction(ScreenWindow& window, uint16_t command);

// The command MantPostHandler gives when leaving the key fields has typed
// a key: find the record (or, on a document's header, the document) by it.
inline constexpr uint8_t kFindByKeyCommand = 41;

// The next command after `command` left the window in its mode, -1 for
// none; never `command` itself.
int32_t MantPostHandler(ScreenWindow& window, uint8_t mode_before, uint16_t command);

}  // namespace rt
