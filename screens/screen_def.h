// Screen definitions: a screen's fields, their parameters and its geometry,
// built once from a screen file (NAME.PAN) and the screen's parameter block,
// and shared by every window that shows the screen.
//
// A screen file holds keyed lines of kind 2 (the key is the screen number).
// A field line is "1", row, column, data file, field number, width (two
// digits each, blanks as 0) and a type letter; a label line is "0", row,
// column and its text. A label at row 1, column 1 starting "<" is the
// window's caption from its fourth character on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/text_slice.h"
#include "screens/geometry.h"
#include "windows/window_stack.h"

namespace rt {

inline constexpr uint16_t kMaxScreenFields = 80;
inline constexpr uint16_t kNoScreen = 0xFFFF;
inline constexpr uint16_t kHiddenOrder = 81;

// Field flags, computed once when the screen is built.
namespace fieldflag {
inline constexpr uint16_t kClear = 1;       // CLEAR$ item absent or 0
inline constexpr uint16_t kBound = 2;       // bound to a data file
inline constexpr uint16_t kAssign = 4;      // has an ASSIGN$ item
inline constexpr uint16_t kMainFile = 16;   // bound to the screen's main file
inline constexpr uint16_t kPerform = 32;    // has a PERFORM$ item or name parameter
inline constexpr uint16_t kUpdFields = 64;  // has an UPDFIELDS$ item
inline constexpr uint16_t kLookup = 256;    // WINDOWS$ item whose last ";" item is set
inline constexpr uint16_t kEditable = 512;  // edit order not 0
inline constexpr uint16_t kAlarm = 1024;    // has an ALARM$ item
}  // namespace fieldflag

// A stretch of the screen's texts: the field items it took from its block.
struct BlockPart {
  uint16_t offset = 0;
  uint16_t len = 0;
};

struct ScreenField {
  Code status = 0;
  uint16_t row = 0;
  uint16_t column = 0;
  uint16_t value_length = 0;
  uint16_t edit_length = 0;
  uint16_t display_width = 0;
  uint16_t edit_order = 0;
  uint8_t file = 0;
  uint16_t field = 0;
  uint16_t flags = 0;
  BlockPart name, assign, alarm, perform, update_fields, window;
  uint32_t value_offset = 0;
  char type = 'A';
  WindowHandle control = 0;
};

struct ScreenDef {
  bool used = false;
  uint16_t use_count = 0;
  uint16_t first_line = 0;  // the line area's first and last field, 0 for none
  uint16_t last_line = 0;
  uint16_t begin_field = 0;
  uint16_t build_mark = 0;
  uint32_t values_length = 0;
  uint8_t main_file = 0;
  uint8_t index_option = 0;
  uint8_t screen_status = 0;
  uint8_t window_flags = 0;
  uint8_t key_map = 0;
  ScreenGeometry geometry;
  std::vector<ScreenField> fields;
  std::string key_name;
  std::string block;  // the parameter block, as built
  std::string texts;  // the items the parts point into
  BlockPart set, key_expression, relation_option;
  std::vector<uint16_t> attribute_ids;
  std::vector<uint16_t> attribute_values;
  // Field numbers by the hash of their names (field_resolver.h): a power of
  // two slots, 0 for an empty one.
  std::vector<uint8_t> name_index;
};

// The text of a part of the screen's texts.
TextSlice PartText(const ScreenDef& screen, BlockPart part);
// The screen's parameter block as a text (at most 65535 bytes, as built).
TextSlice BlockText(const ScreenDef& screen);

// The registry: entries keep their index for their whole life.
inline constexpr uint16_t kMaxScreens = 32;
// The index of the newest screen registered under the key name; kNoScreen.
uint16_t FindScreen(TextSlice key_name);
// Registers the screen in a free entry: its index, or kNoScreen when full.
uint16_t RegisterScreen(ScreenDef&& screen);
ScreenDef* ScreenAt(uint16_t index);
// Drops one use; at none the entry is freed.
void ReleaseScreen(uint16_t index);
uint16_t ScreenCount();

// The screen being built or shown (the current window's), or kNoScreen.
uint16_t CurrentScreen();
void SetCurrentScreen(uint16_t index);

}  // namespace rt
