// The behaviour a screen adds to its field controls: keys become key
// classes and commands, focus changes become commands 91 and 92, and a
// prefixed input sequence (what a keyboard-wedge scanner types) ends in
// command 24.
//
// Edit fields: a key whose class is not 4 is stored in _LASTKEY and turned
// into a command by the screen's key map; the key is swallowed either way.
// A typed character sets _LASTKEY to 4. Command 91 answered 126 leaves the field without the visual
// focus (its text is not selected). Character 29 starts a sequence: the characters after it go to
// the field and are collected, the first one below 32 ends it, the text is pushed on environment
// group 30 and command 24 runs; the keys pressed meanwhile (the scanner's Enter) make no command.
//
// Check boxes (type "L"): Space and a click toggle the box, its text
// becoming the display form of "1" or empty; Enter, Tab, Shift+Tab and Esc
// run their own key map commands as on an edit field; the focus gives 91
// and 92 as on an edit field.
#pragma once

#include <cstdint>

#include "platform/window_types.h"

namespace rt {

// Adds the behaviour to a field control of the top screen window, for its
// class; nothing when _COMPAT has bit 512. Its commands go to the window's
// command entry (RunFieldCommand, field_commands.h).
void AddFieldBehaviour(platform::WindowId control);

}  // namespace rt
