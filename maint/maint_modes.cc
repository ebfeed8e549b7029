/*
 * Keeps a maintenance window's mode in step with where its current field lies, and shows that mode
 * on the window. FieldZone places a field in a zone from the screen's begin, first and last line
 * fields and its key fields. ApplyMode turns the zone into a mode and moves to an allowed field.
 * TrackedFieldCommand runs each field move through this and skips key fields while editing.
 * UpdateMaintenanceStatus writes the mode name and notes to the status line and enables the fields
 * the mode allows. The mode lives in the window's mode field, with kNew as a bit carried across
 * changes.
 */
#include "maint/maint_modes.h"

#include "foundation/lists.h"
#include "foundation/messages.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "maint/key_texts.h"
#include "maint/mant_state.h"
#include "params/bracket_expansion.h"
#include "params/parameter_blocks.h"
#include "params/parameter_names.h"
#include "platform/windows.h"
#include "screens/action_buttons.h"
#include "screens/field_commands.h"
#include "screens/field_navigation.h"
#include "screens/field_window.h"
#include "screens/value_areas.h"

namespace rt {

namespace {

constexpr uint16_t kMessageReference = 4;
// Modes from kLastNamedMode on share one name: mode 3 takes item 4 of the message list, mode 12
// item 9.
constexpr uint8_t kLastNamedMode = 8;

bool IsEditable(const ScreenField& f) {
  return (f.flags & fieldflag::kEditable) && f.edit_order != kHiddenOrder;
}

// Whether `mode` lets the operator reach field n; every field when the mode
// sets no limit.
bool Allowed(const ScreenDef& screen, uint8_t mode, uint16_t n, uint16_t index) {
  // Index search reaches only the key fields. Editing skips them, and for index 2 and above also
  // the fields of key 1.
  if (mode == mantmode::kIndexSearch) return IsKeyField(screen, n, index);
  if (mode == mantmode::kEditing) {
    return !IsKeyField(screen, n, index) && !(index >= 2 && IsKeyField(screen, n, 1));
  }
  return true;
}

// The first editable field in edit order that the mode allows, or 0.
uint16_t FirstAllowed(const ScreenDef& screen, uint8_t mode, uint16_t index) {
  // NextField from 0 gives the first field in edit order; a result of 0 or below ends the walk.
  for (int32_t n = NextField(0, 1); n > 0; n = NextField(static_cast<uint16_t>(n), 1)) {
    if (Allowed(screen, mode, static_cast<uint16_t>(n), index)) return static_cast<uint16_t>(n);
  }
  return 0;
}

// The status line's note: bracket-expanded, a message reference replaced by
// its message; empty after an expansion error.
TextSlice Note(TextSlice text) {
  if (text.empty()) return text;
  const TextSlice expanded = ExpandBrackets(text, expand::kPlainSearch, T(""));
  if (expanded.is_error()) return T("");
  // An expansion exactly kMessageReference characters long is tried as a message reference; it is
  // kept as is when no message has that reference.
  if (expanded.len == kMessageReference) {
    const TextSlice message = MessageText(expanded);
    if (!message.empty()) return message;
  }
  return expanded;
}

TextSlice WithNote(TextSlice line, TextSlice note) {
  // Line "X" and note "Y" give "X [Y]".
  return note.empty() ? line : FormatText(1024, "%s [%s]", CText(line), CText(note));
}

// Enables the editable fields the mode allows (window flag 4).
void EnableFields(const ScreenDef& screen, uint8_t mode, uint16_t index) {
  const auto keys = static_cast<uint16_t>(KeyFieldsOf(screen, index).size());
  for (uint16_t n = 1; n <= screen.fields.size(); n++) {
    const ScreenField& f = screen.fields[n - 1];
    if (f.control == 0 || !IsEditable(f)) continue;
    bool on;
    // A new record enables every editable field with a control. Document screens enable the lines,
    // editing and later modes, or the fields up to last_line plus the key-field count. Other
    // screens enable only the key fields in index search, and the other fields otherwise.
    if (mode & mantmode::kNew) {
      on = true;
    } else if (screen.last_line != 0) {
      on = mode == mantmode::kLines || mode >= mantmode::kEditing || n <= screen.last_line + keys;
    } else {
      on = mode == mantmode::kIndexSearch ? IsKeyField(screen, n, index)
                                          : !IsKeyField(screen, n, index);
    }
    platform::EnableWindow(f.control, on);
  }
}

}  // namespace

TextSlice ModeName(uint8_t mode) {
  const uint16_t item = mode >= kLastNamedMode ? kLastNamedMode + 1 : mode + 1;
  return ListItem(MessageText(T("0027")), ',', item);
}

uint8_t FieldZone(const ScreenDef& screen, uint16_t n, uint16_t index) {
  if (n == 0 || n > screen.fields.size()) return mantmode::kSaved;
  if (screen.begin_field != 0 && n < screen.begin_field) return mantmode::kHeader;
  if (screen.begin_field != 0 && n == screen.begin_field) return mantmode::kDocumentType;
  if (screen.last_line != 0 && n > screen.last_line) return mantmode::kSummary;
  if (screen.last_line != 0 && n >= screen.first_line) return mantmode::kLines;
  return IsKeyField(screen, n, index) ? mantmode::kIndexSearch : mantmode::kEditing;
}

uint8_t ApplyMode(uint8_t mode) {
  const FieldSite site = SiteOf(FieldWindow());
  if (site.screen == nullptr) return mode;
  ScreenWindow& w = *site.window;
  const uint16_t index = MantStateOf(site.index).index;
  if (mode == mantmode::kCompute) {
    const uint8_t zone = FieldZone(*site.screen, w.current_field, index);
    // With a begin field past 1, reaching a key field saves the values of the fields before it.
    if (zone == mantmode::kIndexSearch && site.screen->begin_field > 1) {
      CopyValues(kToSaved, 1, static_cast<uint16_t>(site.screen->begin_field - 1));
    }
    mode =
        zone <= mantmode::kDocumentType && w.mode == mantmode::kEditing ? mantmode::kEditing : zone;
    mode = static_cast<uint8_t>(mode | (w.mode & mantmode::kNew));
  }
  w.mode = mode;
  uint16_t to = 0;
  // Plain kNew always moves to its first allowed field; another mode moves only when the current
  // field is not allowed.
  if (mode == mantmode::kNew) {
    to = FirstAllowed(*site.screen, mode, index);
  } else if (!(mode & mantmode::kNew) && !Allowed(*site.screen, mode, w.current_field, index)) {
    to = FirstAllowed(*site.screen, mode, index);
  }
  if (to != 0 && to != w.current_field) {
    FieldWindowScope scope(site.index);
    SetCurrentField(to);
  }
  return mode;
}

Code TrackedFieldCommand(uint16_t command) {
  const FieldSite site = SiteOf(FieldWindow());
  if (site.screen == nullptr) return DefaultFieldCommand(command);
  ScreenWindow& w = *site.window;
  const uint16_t index = MantStateOf(site.index).index;
  const uint16_t start = w.current_field;
  Code code = DefaultFieldCommand(command);
  if (!StillOpen(site)) return code;
  // Running past the last field puts the window in saved mode, keeping kNew, and is not an error.
  if (code == kEndOfFields) {
    ApplyMode(static_cast<uint8_t>(mantmode::kSaved | (w.mode & mantmode::kNew)));
    return 0;
  }
  if (code != 0) return code;
  // Editing skips the key fields: the same move again, for as long as it
  // moves (a move that stays put would repeat for ever).
  uint8_t zone = FieldZone(*site.screen, w.current_field, index);
  while (w.mode == mantmode::kEditing && zone >= mantmode::kDocumentType &&
         zone <= mantmode::kIndexSearch) {
    const uint16_t before = w.current_field;
    code = DefaultFieldCommand(command);
    if (!StillOpen(site)) return code;
    if (code != 0 || w.current_field == before) break;
    zone = FieldZone(*site.screen, w.current_field, index);
  }
  if (code == kEndOfFields) {
    ApplyMode(static_cast<uint8_t>(mantmode::kSaved | (w.mode & mantmode::kNew)));
    return 0;
  }
  // A move that still lands in a zone that editing skips returns to the field it started from.
  if (w.mode == mantmode::kEditing && zone >= mantmode::kDocumentType &&
      zone <= mantmode::kIndexSearch) {
    FieldWindowScope scope(site.index);
    GoToField(start);
    return code;
  }
  // A move that went well recomputes the mode for the new field.
  if (code == 0) ApplyMode(mantmode::kCompute);
  return code;
}

Code UpdateMaintenanceStatus(uint8_t mode, TextSlice text, uint16_t window) {
  const FieldSite site = SiteOf(window);
  if (site.screen == nullptr) return err::ScreenStructError;
  ScreenWindow& w = *site.window;
  if (mode != mantmode::kCompute) w.mode = mode;
  const MantState& state = MantStateOf(site.index);
  AreaMark mark;
  // Screens without lines show the index number, such as "[ 2 ]", on the status button.
  if (site.screen->last_line == 0) {
    const TextSlice number = FormatText(16, "[ %u ]", state.index);
    platform::SetWindowText(platform::Control(w.window, kStatusButtonId), View(number));
  }
  TextSlice line = CopyText(ModeName(w.mode));
  line = WithNote(line, Note(text));
  line = WithNote(line, Note(ParameterValue(param::StatMsg, 0, BlockText(*site.screen))));
  if (!line.is_error()) {
    platform::SetWindowText(platform::Control(w.window, kStatusLineId), View(line));
  }
  // Fields are enabled only on file-maintenance windows.
  if (site.screen->window_flags & winflag::kFileMaintenance) {
    EnableFields(*site.screen, w.mode, state.index);
  }
  if (w.current_field != 0) {
    FieldWindowScope scope(site.index);
    GoToField(w.current_field);
  }
  return 0;
}

}  // namespace rt
