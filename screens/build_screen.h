// Building a screen definition from its field lines and the parameter block
// on top of the parameter stack, and its registration.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text_slice.h"
#include "screens/screen_def.h"

namespace rt {

// _SCRSTAT bits the build reads.
namespace scrstat {
inline constexpr uint16_t kInline = 2;      // an inline field dialog: Field() gives 124
inline constexpr uint16_t kBindByName = 4;  // fields named like main-file fields bind to them
}  // namespace scrstat

// What the screen's lines (or an inline field text) give the build.
struct ScreenSource {
  std::vector<ScreenField> fields;  // row, column, file, field, width (display_width), type
  uint8_t main_file = 0;
  uint8_t screen_status = 0;  // the low byte of _SCRSTAT at the opening
  uint16_t first_line = 0;    // a line area of its own; else BOUNDS$ gives it
  uint16_t last_line = 0;
  ScreenGeometry geometry;
};

// Builds the definition and registers it under the key name: its index in
// `*index`. 0, or: 177 with the file named for more than 80 fields, 145 when
// the values or the window's buffer would pass 65535 bytes, 168 with message
// 0017 for a field that cannot be set up, kNoScreen entries left: 179.
Code BuildScreen(ScreenSource&& source, TextSlice key_name, uint16_t* index);

// Message 0017 "Bad params for screen field %s\r\n (%s)" filled with the
// field's number and `text`, as the error text of `code`; gives `code`.
Code BadFieldParams(Code code, uint16_t n, TextSlice text);

}  // namespace rt
