// Window definitions: the comma list with which menus and actions open a
// screen window («CLIENTS,1,40,12,3»; a menu's «CORVA-I,1»).
//
// Item 1 is the screen file's name and, after a ";", the key name the
// screen is registered under; item 2 the screen number; items 3 and 4 the
// default columns and rows; item 5 the main data file; items 6 and 7
// integers of the maintenance window (7: its mode flags); item 8 a return
// assignment; item 9 a text; item 10 the maximum rows (_WMAXROW). Numbers
// read blank or absent as 0.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

struct WindowDefinition {
  TextSlice file;      // views into the definition text
  TextSlice key_name;  // item 1's part after ";", else empty (the caller joins items 1 and 2)
  uint16_t screen = 0;
  uint16_t columns = 0;
  uint16_t rows = 0;
  uint16_t main_file = 0;
  int16_t options = 0;  // item 6
  int16_t mode = 0;     // item 7
  TextSlice return_assignment;
  TextSlice text;
  uint16_t max_rows = 0;
};

// Reads the items; the views live as long as the text.
WindowDefinition ReadWindowDefinition(TextSlice definition);

}  // namespace rt
