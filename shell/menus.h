// Menus: menu files, the entries of one menu level, and menu windows whose
// buttons dispatch the entries' actions.
//
// A menu file (NAME.PMT) has one entry a line: as many leading TABs as its
// depth, a caption, and optionally a comma and an action. An entry without
// an action opens its sub-menu, the deeper entries below it. A menu text
// names the file, optionally window items («CORVA-I,1») and, in
// parentheses, the path of 0-based entry numbers to a sub-menu
// («F,(0,1)»). The actions of the entries of every open menu window are
// kept in environment group 5; a window releases its own when it goes.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

inline constexpr uint16_t kMenuEntries = 5;

// The captions of the entries of the level the menu text names, as a comma
// list, with each entry's action appended to group 5 in the same order. An
// entry whose action cannot be stored is left out. Empty when the file
// cannot be read or the addressed entry has no sub-entries. A new
// string-area entry.
TextSlice LoadMenu(TextSlice menu);

// "Menu F,(path,i)": the action of sub-menu entry i of the menu level
// `path` of the file part F (the menu's text before "(").
TextSlice SubMenuAction(TextSlice file_part, TextSlice path, uint16_t i);
// The text after an entry's first comma (quote-aware), trimmed.
TextSlice EntryAction(TextSlice entry);

// Opens a menu window for the menu text: its size from the window items and the SCREENSIZE$ of its
// parameter block (the PPN lines of its screen number), one button per entry from identifier 1500.
// A file that cannot be read gives a window without buttons. 0, or the window's error.
Code OpenMenuWindow(TextSlice menu);

}  // namespace rt
