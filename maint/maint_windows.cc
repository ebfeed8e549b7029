/*
 * Opens and drives record maintenance windows. OpenMantScreen builds the window, its screen and
 * its main file, and MantWindow adds the starting index and mode, the handlers and the button bar.
 * Each command then reaches MantActionWin, which counts nesting in the window's MantState, and
 * goes on to MantAction, which hands close, cancel, action buttons, index switches, find-by-key
 * and save to the record operations and applies the mode again afterwards. MantPostHandler then
 * reads the mode the command left and names the next command in the chain. A window is always
 * reached through its index in the screen window table, and StillOpen is checked again after steps
 * that can close it.
 */
#include "maint/maint_windows.h"

#include <array>

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/relations/relation_definitions.h"
#include "foundation/action_words.h"
#include "foundation/env_slots.h"
#include "foundation/lists.h"
#include "foundation/messages.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "maint/key_texts.h"
#include "maint/lookup_windows.h"
#include "maint/maint_modes.h"
#include "maint/mant_state.h"
#include "maint/operation_words.h"
#include "maint/record_operations.h"
#include "maint/record_search.h"
#include "maint/temporary_screen.h"
#include "params/parameter_blocks.h"
#include "params/parameter_names.h"
#include "screens/action_buttons.h"
#include "screens/field_commands.h"
#include "screens/field_navigation.h"
#include "screens/field_window.h"
#include "screens/geometry.h"
#include "screens/key_maps.h"
#include "screens/open_screen.h"
#include "screens/screen_utilities.h"
#include "screens/window_definition.h"

namespace rt {

namespace {

// One button set: the comma-separated action codes and the message whose text supplies their
// labels.
struct ButtonSet {
  const char* codes;
  const char* labels;  // message reference
};
// Indexed by set number minus one, so buttonset::kRecords (1) is the first entry.
constexpr std::array<ButtonSet, 3> kButtonSets = {{
    {"NEW,TOP,PRV,NXT,BOT,FND,SVE,DEL", "0028"},
    {"NEW,FND,SVE,INS,DEL,IMP,DDE,PRN", "0029"},
    {"NEW,NLS,BLS,SVE,INS,DEL,IMP,MDE", "0030"},
}};
// Labels used instead of message text for set 1 on screens of kShortLabelColumns or fewer columns.
constexpr char kShortLabels[] = "\"/ / /\",<<,<,>,>>,?,[x],X";
constexpr uint16_t kShortLabelColumns = 30;
// Environment slot (0, 9). A non-empty, readable text there replaces any set's labels.
constexpr uint16_t kCaptionSlot = 9;

// MantPostHandler chains this command after a previous-field command in index-search mode.
constexpr uint8_t kNextIndexCommand = 27;
constexpr uint8_t kParameterFind = 7;  // action FND
// CloseWindow's answer once the window has been closed.
constexpr uint8_t kCloseAnswer = 4;
// CancelRecord's answer that the window should close rather than clear.
constexpr uint8_t kCloseWindow = 8;
constexpr uint16_t kButtonCommands = 256;  // from here on a command carries a parameter

// Counts the window's commands under way: the focus moves a command makes
// come back as command 38, which must then not track the mode on its own.
struct DepthGuard {
  // Increments on entry and decrements on every exit, early returns included, so the depth stays
  // balanced.
  explicit DepthGuard(MantState& state) : state_(state) { state_.depth++; }
  ~DepthGuard() { state_.depth--; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  MantState& state_;
};

// Linear search of the screen window table by address. Answers kNoWindow when the window is not in
// the table.
uint16_t IndexOf(const ScreenWindow& window) {
  for (uint16_t i = 0; i < kMaxWindows; i++) {
    if (ScreenWindowAt(i) == &window) return i;
  }
  return kNoWindow;
}

// Enters field n (0: nothing) and tracks the mode from there.
void EnterAndTrack(uint16_t n) {
  // The field is entered before the mode is computed, so the mode follows the field actually
  // reached. With 0, the mode is recomputed for the field already current.
  if (n != 0) GoToField(n);
  ApplyMode(mantmode::kCompute);
}

// The window's first key field of its index, else its first editable field.
uint16_t FirstKeyField(const FieldSite& site) {
  // Uses the window's current INDEX% key number, so switching the index changes which field gets
  // the focus.
  const FieldList keys = KeyFieldsOf(*site.screen, MantStateOf(site.index).index);
  if (!keys.empty()) return keys.front();
  // Searches forward from field 0. A result of 0 or less means there is no editable field and
  // gives 0.
  const int32_t first = NextField(0, 1);
  return first > 0 ? static_cast<uint16_t>(first) : 0;
}

// Asks message 0018 only when there are unsaved changes. A No answers 0 and keeps the window.
// Relation definitions are unloaded by the screen's build mark only for kOwnFiles windows, the
// same windows that OpenMantScreen loads them for.
Code CloseWindow(ScreenWindow& window, uint16_t index) {
  const FieldSite site = SiteOf(index);
  if (site.screen != nullptr && HasUnsavedChanges(index) && !AskYesNo(MessageText(T("0018")))) {
    return 0;
  }
  if (site.screen != nullptr && (MantStateOf(index).flags & winflag::kOwnFiles)) {
    UnloadRelationDefinitions(site.screen->build_mark);
  }
  CloseScreenWindow(window.window);
  return kCloseAnswer;
}

// Command 25 by its parameter p. The find button and the status button are handled here, and any
// other action goes through RunAction, which returns the mode to apply.
Code ActionButton(ScreenWindow& window, uint16_t index, uint8_t p) {
  if (p == kParameterFind) {
    const Code code = SearchRecord(index);
    if (code == 0) ApplyMode(mantmode::kEditing);
    // A cancelled search, and any status below the error range, answers 0. The mode turns to
    // Editing only after an exact find (0).
    return code == err::UserCanceled || code < err::FirstError ? 0 : code;
  }
  // The status button. When already in index search it first switches to the next index. It then
  // clears the record and restarts index search at the first key field.
  if (p == kStatusParameter) {
    const FieldSite site = SiteOf(index);
    if (window.mode == mantmode::kIndexSearch && site.screen != nullptr) {
      NextIndex(index, site.screen->main_file);
    }
    const Code code = ClearRecordFields();
    if (!StillOpen(site)) return code;
    FieldWindowScope scope(index);
    // The mode is stored before the focus moves and applied again afterwards, so the field reached
    // is checked against what index search allows.
    window.mode = mantmode::kIndexSearch;
    GoToField(FirstKeyField(site));
    ApplyMode(mantmode::kIndexSearch);
    return code >= err::FirstError ? code : 0;
  }
  const uint8_t mode = RunAction(p, index);
  // RunAction can close the window or reuse its slot. The mode is applied only if this same record
  // still sits at the index with a live handle.
  if (ScreenWindowAt(index) == &window && window.window != 0) ApplyMode(mode);
  return 0;
}

}  // namespace

// Set numbers outside 1..3 answer BadInputData. Labels come from slot (0, 9) first. When that slot
// is empty or an error, set 1 on a screen of 30 columns uses the short labels, 31 columns uses
// message 0028, and the other sets always use their own message.
Code AddButtonSet(WindowHandle window, uint16_t set, uint16_t bar, TextSlice allowed) {
  if (set < 1 || set > kButtonSets.size()) return err::BadInputData;
  const ButtonSet& s = kButtonSets[set - 1];
  AreaMark mark;
  TextSlice labels = CopyText(EnvGet(0, kCaptionSlot));
  const ScreenDef* screen = ScreenAt(CurrentScreen());
  if (labels.is_error() || labels.empty()) {
    labels = set == buttonset::kRecords && screen != nullptr &&
                     screen->geometry.columns <= kShortLabelColumns
                 ? T(kShortLabels)
                 : CopyText(MessageText(T(s.labels)));
  }
  return AddActionButtons(window, T(s.codes), labels, bar, allowed);
}

// Order matters here. The row limit and geometry are set before the window exists, and the
// MantState of the new index is reset before the screen opens. Every failure after the window is
// created closes it and leaves the code in the opening.
MantOpening OpenMantScreen(TextSlice definition, uint16_t flags, uint16_t bottom_margin) {
  MantOpening opening;
  AreaMark mark;
  const WindowDefinition d = ReadWindowDefinition(definition);
  opening.flags = flags;
  SysIntSet(sysvar::WMaxRow, static_cast<int16_t>(d.max_rows));
  CurrentGeometry() = ScreenGeometry{d.columns, d.rows, 0, 1, bottom_margin, 0};
  // Caption item 1 of message 0022 for file maintenance windows, item 2 otherwise.
  const uint16_t item = (opening.flags & winflag::kFileMaintenance) ? 1 : 2;
  const TextSlice caption = CopyText(ListItem(MessageText(T("0022")), ',', item));
  const ScreenWindowResult created =
      CreateScreenWindow(kMaintenanceWindowKind, opening.flags & winflag::kUnderField, caption);
  if (created.code != 0) {
    opening.code = created.code;
    return opening;
  }
  opening.index = created.index;
  // Fresh state for the index: INDEX% 1, the given flags, no record shown, depth 0 by default.
  MantStateOf(created.index) = MantState{1, opening.flags, false};
  const WindowHandle window = ScreenWindowAt(created.index)->window;
  ScreenRequest request;
  request.file = d.file;
  request.key_name = d.key_name;
  request.screen = d.screen;
  request.columns = d.columns;
  request.rows = d.rows;
  request.main_file = static_cast<uint8_t>(d.main_file);
  request.return_assignment = d.return_assignment;
  Code code = OpenScreen(request);
  if (code == 0) code = ScreenSetWin(opening.flags);
  const ScreenDef* screen = ScreenAt(CurrentScreen());
  if (code == 0 && screen != nullptr && screen->main_file != 0 &&
      (opening.flags & winflag::kOwnFiles)) {
    // openFile's status is kept so that a warning below the error range still lets the relation
    // links load.
    if (!fileIsOpen(screen->main_file)) code = openFile(screen->main_file, fileopen::kMakeCurrent);
    const TextSlice relations = PartText(*screen, screen->relation_option);
    // Relation links load unless the trimmed relation option reads NONE.
    if (code < err::FirstError && CompareText(TrimText(relations, 3), T("NONE")) != 0) {
      code = LoadRelationDefinitions(screen->main_file, relations);
    }
    // Warnings from opening the file or loading the links become 0, so they do not close the
    // window.
    if (code < err::FirstError) code = 0;
  }
  if (code == 0) code = ScrBack();
  // The window is fitted only when a screen was actually opened.
  if (code == 0 && screen != nullptr) FitScreenWindow(window);
  if (code != 0) {
    CloseScreenWindow(window);
    opening.code = code;
  }
  return opening;
}

// Builds on OpenMantScreen, then picks the index and starting mode, positions on a record,
// installs handlers and buttons, and shows the window. Every failure after the opening closes the
// window.
Code MantWindow(TextSlice definition, uint16_t flags) {
  const int16_t own = ReadWindowDefinition(definition).mode;
  // A nonzero item 7 replaces `flags` with its low byte; for example, 0x0156 gives 0x56.
  if (own != 0) flags = static_cast<uint16_t>(own & 0xFF);
  const MantOpening opening = OpenMantScreen(definition, flags, 1);
  if (opening.code != 0) return opening.code;
  const FieldSite site = SiteOf(opening.index);
  if (site.screen == nullptr) return err::ScreenStructError;
  FieldWindowScope scope(opening.index);
  const uint8_t file = site.screen->main_file;
  const uint16_t f = opening.flags;
  MantState& state = MantStateOf(opening.index);
  {
    AreaMark mark;
    const int16_t index = ParameterInt(param::Index, 0, BlockText(*site.screen));
    // INDEX% outside 1..keyCount(file) falls back to key 1. For example, INDEX% 3 on a file with 2
    // keys gives 1.
    state.index = index >= 1 && index <= keyCount(file) ? static_cast<uint16_t>(index) : 1;
  }
  uint8_t mode = (f & winflag::kLoadAtOnce) ? mantmode::kEditing : mantmode::kIndexSearch;
  // A main file whose last status is not Found starts on a new record, whatever the flags say.
  if (file != 0 && lastStatus(file) != filestatus::kFound) mode = mantmode::kNew;
  Code code = 0;
  if (file != 0 && (f & winflag::kFileMaintenance) && !(f & winflag::kLoadAtOnce)) {
    setCurrentKey(file, state.index);
    // CommitRecord positions the file and loads or clears the fields. If the move to an end
    // answers anything but 0, the window starts on a new record instead.
    code = CommitRecord(mode == mantmode::kNew
                            ? opword::kNewRecord
                            : static_cast<uint16_t>(opword::kMoveEnd | opword::kBackward));
    if (mode != mantmode::kNew && code != 0) mode = mantmode::kNew;
  } else if (f & winflag::kLoadAtOnce) {
    code = LoadRecordFields(valueflag::kLoad);
  }
  // An error, or the window closing during the load, ends the opening. A window closed without an
  // error still reports ScreenStructError.
  if (code >= err::FirstError || !StillOpen(site)) {
    if (StillOpen(site)) CloseScreenWindow(site.handle);
    return code >= err::FirstError ? code : err::ScreenStructError;
  }
  // MantActionWin receives the window's commands and MantPostHandler chains the next one. A
  // nonzero answer here is returned at once.
  if (const Code set = ScreenActionSet(&MantActionWin, &MantPostHandler, 0)) return set;
  // The window's scanner port, if its screen names one, goes with the window.
  ScreenWindowAt(opening.index)->release = [](ScreenWindow& closing) {
    closeScanner(closing.window);
  };
  // The record set, with the status button and the status line. A failure closes the window.
  code = AddButtonSet(site.handle, buttonset::kRecords,
                      actionbar::kStatusButton | actionbar::kStatusLine, T(""));
  if (code != 0) {
    CloseScreenWindow(site.handle);
    return code;
  }
  ShowScreenWindow(opening.index);
  // Showing the window can run commands that close it. In that case the call still answers 0.
  if (!StillOpen(site)) return 0;
  FieldWindowScope again(opening.index);
  openScanner();
  // ApplyMode settles the mode for the current field first, and the mode it stores is the one
  // shown.
  UpdateMaintenanceStatus(ApplyMode(mode), T(""), opening.index);
  if (f & winflag::kTemporaryScreen) RemoveTemporaryScreen(definition);
  return 0;
}

// Only the low byte selects the command. DepthGuard counts this command, so commands nested by its
// focus moves see a depth above 1. Only the outermost command that answers 0 refreshes the status,
// and only if the window is still open.
Code MantActionWin(ScreenWindow& window, uint16_t command) {
  const uint16_t index = IndexOf(window);
  const FieldSite site = SiteOf(index);
  if (site.screen == nullptr) return DefaultFieldCommand(command);
  MantState& state = MantStateOf(index);
  DepthGuard depth(state);
  const auto number = static_cast<uint8_t>(command & 0xFF);
  // First focus bypasses MantAction and the status update.
  if (number == fieldcommand::kFirstFocus) {
    GoToField(FirstKeyField(site));
    return 0;
  }
  if (number == fieldcommand::kClose) return DefaultFieldCommand(command);
  const Code code = MantAction(window, command);
  if (code == 0 && state.depth == 1 && StillOpen(site)) {
    UpdateMaintenanceStatus(mantmode::kCompute, T(""), index);
  }
  return code;
}

// The low byte selects the command and the high byte carries p; for example, (7 << 8) | 25 = 1817
// is command 25 with p 7, a search. The scope makes this window the field window for the record
// operations.
Code MantAction(ScreenWindow& window, uint16_t command) {
  const uint16_t index = IndexOf(window);
  const FieldSite site = SiteOf(index);
  if (site.screen == nullptr) return DefaultFieldCommand(command);
  FieldWindowScope scope(index);
  const auto number = static_cast<uint8_t>(command & 0xFF);
  const auto p = static_cast<uint8_t>(command >> 8);
  const MantState& state = MantStateOf(index);
  switch (number) {
    case command::kPerform:
      return OpenFieldWindow(index);
    case command::kCancel: {
      const Code code = CancelRecord(index);
      // CancelRecord answers 1 when the operator kept the changes, which is answered 0 here.
      if (code == kCloseWindow) return CloseWindow(window, index);
      if (code != 0 || !StillOpen(site)) return code == 1 ? 0 : code;
      // The mode CancelRecord switched to is kept across clearing the fields and then applied
      // again.
      const uint8_t mode = window.mode;
      const Code cleared = ClearRecordFields();
      if (StillOpen(site)) ApplyMode(mode);
      return cleared;
    }
    case fieldcommand::kAction:
      return ActionButton(window, index, p);
    case kNextIndexCommand:
      // NextIndex answers the field to enter, 0 for none.
      EnterAndTrack(NextIndex(index, site.screen->main_file));
      return 0;
    case command::kWindowClose:
      return CloseWindow(window, index);
    case fieldcommand::kShowAlarm:
    case fieldcommand::kFocus:
      return DefaultFieldCommand(command);
    case fieldcommand::kEntered:
      // A field entered by a nested command's focus move leaves the mode alone; only the outermost
      // command recomputes it.
      if (state.depth <= 1) ApplyMode(mantmode::kCompute);
      return 0;
    case kFindByKeyCommand: {
      AreaMark mark;
      // Looks up the key typed for the current INDEX%. A miss returns to index search, and
      // statuses below the error range answer 0.
      const Code code = FindByKey(KeyText(state.index), state.index);
      if (!StillOpen(site)) return code;
      ApplyMode(code == 0 ? mantmode::kCompute : mantmode::kIndexSearch);
      return code >= err::FirstError ? code : 0;
    }
    case fieldcommand::kSave: {
      const uint8_t mode = RunAction(action::Save, index);
      if (StillOpen(site)) ApplyMode(mode);
      return 0;
    }
    default:
      break;
  }
  // Enter on a field with a lookup window opens it once; the next Enter
  // moves on.
  const uint16_t current = window.current_field;
  // lookup_field holds the field whose lookup window was opened last. A second Enter on that field
  // therefore falls through to a plain move. The bound check keeps fields[current - 1] inside the
  // list.
  if (number == fieldcommand::kNext && SysIntGet(sysvar::LastKey) == keyclass::kEnter &&
      current != 0 && current <= site.screen->fields.size() &&
      (site.screen->fields[current - 1].flags & fieldflag::kLookup) &&
      window.lookup_field != current) {
    return OpenFieldWindow(index);
  }
  if (number == command::kHelp || number == command::kCustom || number == command::kScanned) {
    return UtilityCommand(command);
  }
  return TrackedFieldCommand(command);
}

// Previous field in index search chains the next index. A plain command below kButtonCommands that
// moved the mode from index search to Editing chains find-by-key. Mode 6 with or without the new
// bit (6 or 14) chains save. The command just run is never named again, so the chain cannot repeat
// itself.
int32_t MantPostHandler(ScreenWindow& window, uint8_t mode_before, uint16_t command) {
  // A command nested in another of the window's leaves the chain to it.
  if (MantStateOf(IndexOf(window)).depth > 0) return -1;
  int32_t next = -1;
  if (window.mode == mantmode::kIndexSearch && command == fieldcommand::kPrevious) {
    next = kNextIndexCommand;
  } else if (window.mode == mantmode::kEditing && mode_before == mantmode::kIndexSearch &&
             command < kButtonCommands) {
    next = kFindByKeyCommand;
  } else if ((window.mode & ~mantmode::kNew) == mantmode::kSaved) {
    next = fieldcommand::kSave;
  }
  return next == command ? -1 : next;
}

}  // namespace rt
