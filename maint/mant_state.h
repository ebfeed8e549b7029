// What a maintenance window keeps beside its screen window record: the main
// file's key it works by, its window flags, and whether its fields show the
// main file's current record. Kept by the screen window's index, and made
// anew when a maintenance window opens on that index.
#pragma once

#include <cstdint>

namespace rt {

// Window flags (item 7 of the window definition, or the opener's default).
namespace winflag {
inline constexpr uint16_t kFileMaintenance = 4;  // caption 0022 item 1; fields enabled by mode
inline constexpr uint16_t kTemporaryScreen = 8;  // a generated screen file, removed once open
inline constexpr uint16_t kOwnFiles = 16;        // opens the main file and its relation links
inline constexpr uint16_t kLoadAtOnce = 32;      // starts in mode 3 with the fields loaded
inline constexpr uint16_t kUnderField = 64;      // opens under the focused field
inline constexpr uint16_t kUnsaved = 128;        // the window always counts as changed
}  // namespace winflag

// The openers' defaults.
inline constexpr uint16_t kMantMainFlags = 86;
inline constexpr uint16_t kLookupMantFlags = 102;
inline constexpr uint16_t kActionWindowFlags = 82;
inline constexpr uint16_t kLookupActionFlags = 106;

struct MantState {
  uint16_t index = 1;         // INDEX%: the main file's key the window works by
  uint16_t flags = 0;         // winflag bits
  bool record_shown = false;  // the fields were loaded from the current record since the last clear
  uint8_t depth = 0;          // commands of the window under way (a command's focus moves nest)
};

// The state of screen window `window`; a spare one for an index past the
// window table, so that callers never need to check.
MantState& MantStateOf(uint16_t window);
// The state of the field window (field_window.h).
MantState& CurrentMant();

}  // namespace rt
