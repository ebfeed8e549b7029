// The text form of a window that the headless dump event writes.
//
// One line each, in this order: the title, the labels, the fields
// (identifier, value, state, and the check state of a check box), the
// focused control, the buttons (identifier, caption, state), the status-line
// controls and the panel text, then "end". Only visible controls are listed,
// in creation order. Texts are quoted as in the script (QuoteText):
//
//   window "Customers"
//   label 4001 "Name:"
//   field 2000 "ACME" enabled
//   field 2001 "" read-only
//   field 2002 "1" enabled checked
//   focus 2000
//   button 3001 "Save" enabled
//   status 1481 "Ready"
//   end
//
// A field's value is its text (a password field's as shown, in stars); a
// list's is its selected item. Its state is "read-only", "disabled" or
// "enabled". With no window open the dump is "no window".
#pragma once

#include <string>

#include "platform/window_types.h"

namespace platform {

std::string DumpWindow(WindowId window);

}  // namespace platform
