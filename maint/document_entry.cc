// Document entry: the header, lines and summary screens in turn, one
// window each, the grid passing from window to window.
#include "maint/document_entry.h"

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/open_file_list.h"
#include "data/record_buffers.h"
#include "foundation/lists.h"
#include "foundation/messages.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "maint/document_event.h"
#include "maint/document_grid.h"
#include "maint/document_stages.h"
#include "maint/document_store.h"
#include "maint/maint_modes.h"
#include "maint/maint_windows.h"
#include "maint/mant_state.h"
#include "maint/record_operations.h"
#include "platform/windows.h"
#include "screens/action_buttons.h"
#include "screens/field_commands.h"
#include "screens/field_values.h"
#include "screens/field_window.h"
#include "screens/geometry.h"
#include "screens/key_maps.h"
#include "screens/open_screen.h"
#include "screens/screen_utilities.h"
#include "screens/screen_windows.h"
#include "screens/window_definition.h"
#include "windows/message_loop.h"
#include "windows/window_stack.h"

namespace rt {

namespace {

constexpr int16_t kSafeEntry = 243;
constexpr int16_t kNoKey = 4;
// The handler's answer that closes the window (bit 8) and ends the command.
constexpr Code kCloseWindow = 24;
constexpr Code kClosing = 4;
constexpr Code kCancelCloses = 8;

// What the windows of one entry hand back when they close.
struct EntryState {
  int16_t grid = kNoGrid;
};

// A stage window that goes hands its grid back and closes its scanner port.
void ReleaseStageWindow(ScreenWindow& window) {
  reinterpret_cast<EntryState*>(window.data)->grid = window.grid;
  closeScanner(window.window);
}

uint16_t IndexOf(const ScreenWindow& window) {
  for (uint16_t i = 0; i < kMaxWindows; i++) {
    if (ScreenWindowAt(i) == &window) return i;
  }
  return kNoWindow;
}

// The header by the key typed: found, its fields; not there, a new
// document.
Code FindHeader() {
  const Code status = ReadDocumentHeader();
  if (status == filestatus::kFound) return RefreshRange(valueflag::kTyped, 1, -1);
  if (status == filestatus::kNotFound || status == filestatus::kEndOfFile) return 0;
  return status;
}

Code RunEvent(ScreenWindow& window, int16_t event) {
  const Code code = DocumentEvent(StageOfGrid(window.grid), event, window);
  if (code == kStayOnLine) return 0;
  return code == 0 ? kCloseWindow : code;
}

// Cancel: nothing counts as changed, so leaving loses nothing stored; on
// the header the form is cleared for another document, elsewhere the
// window closes.
Code Cancel(ScreenWindow& window, uint16_t stage) {
  const ScreenDef* screen = ScreenAt(window.screen);
  if (screen != nullptr && screen->main_file != 0) copyBuffer(screen->main_file, 1);
  const Code code = CancelRecord(IndexOf(window));
  if (code == kCancelCloses) return kCloseWindow;
  if (code != 0) return code == 1 ? 0 : code;
  if (stage != docstage::kHeader) return kCloseWindow;
  if (const Code cleared = ClearRecordFields()) return cleared;
  return RunSetStatement(2);
}

Code LinsMovsAction(ScreenWindow& window, uint16_t command) {
  const auto number = static_cast<uint8_t>(command & 0xFF);
  const auto parameter = static_cast<int16_t>(command >> 8);
  const uint16_t stage = StageOfGrid(window.grid);
  switch (number) {
    case command::kPerform:
    case command::kHelp:
    case command::kCustom:
    case command::kScanned:
    case fieldcommand::kShowAlarm:
    case fieldcommand::kFocus:
      return MantAction(window, command);
    case command::kCancel:
      return Cancel(window, stage);
    case fieldcommand::kAction: {
      if (Code code = 0; RecalculateOnPageKey(IndexOf(window), &code)) {
        if (code >= err::FirstError) return code;
        SysIntSet(sysvar::LastKey, kNoKey);
        return 0;
      }
      return RunEvent(window, parameter);
    }
    case command::kWindowClose:
      return kClosing;
    case kFindByKeyCommand:
      return stage == docstage::kHeader ? FindHeader() : 0;
    default:
      break;
  }
  const Code code = DefaultFieldCommand(command);
  if (code == kEndOfFields) return RunEvent(window, docevent::kForward);
  // The mode follows the field, so that leaving the header's key fields
  // finds the document typed (MantPostHandler).
  if (code == 0 && platform::IsWindow(window.window)) ApplyMode(mantmode::kCompute);
  return code;
}

// Opens the window of one stage over its screen, with the stage's buttons.
Code OpenStageWindow(TextSlice definition, uint16_t flags, uint16_t stage, EntryState* state,
                     uint16_t* index) {
  const MantOpening opening = OpenMantScreen(definition, flags, 1);
  if (opening.code != 0) return opening.code;
  *index = opening.index;
  ScreenWindow* window = ScreenWindowAt(opening.index);
  Code code =
      ScreenActionSet(&LinsMovsAction, &MantPostHandler, reinterpret_cast<uintptr_t>(state));
  window->release = &ReleaseStageWindow;
  if (code == 0) {
    code = AddButtonSet(window->window, buttonset::kRecords,
                        actionbar::kStatusBox | actionbar::kStatusLine, T(kStageButtons[stage]));
  }
  if (code != 0) CloseScreenWindow(window->window);
  return code;
}

}  // namespace

Code DocumentEntry(TextSlice arguments) {
  SysIntSet(sysvar::Safe, kSafeEntry);
  const uint16_t first_screen = ReadWindowDefinition(arguments).screen;
  uint16_t stage = docstage::kHeader;
  uint16_t flags = kMantMainFlags;
  EntryState state;
  bool files_kept = false;
  Code result = 0;
  while (stage != docstage::kDone && result < err::UserCanceled) {
    AreaMark mark;
    const TextSlice definition = ListSetItemText(
        arguments, FormatText(8, "%u", unsigned{first_screen} + stage - 1u), ',', 2);
    uint16_t index = kNoWindow;
    if (const Code code = OpenStageWindow(definition, flags, stage, &state, &index)) {
      result = code;
      break;
    }
    ScreenWindow* window = ScreenWindowAt(index);
    if ((flags & winflag::kOwnFiles) != 0) {
      // The files of the first window stay open for the whole entry, so
      // the document's record passes from stage to stage.
      files_kept = window->files_pushed;
      window->files_pushed = false;
    }
    window->grid = state.grid;
    if (stage == docstage::kHeader) {
      if (ScreenDef* screen = ScreenAt(window->screen)) screen->window_flags = kMantMainFlags;
    }
    const Code entered = DocumentEvent(stage, docevent::kEnter, *window);
    const WindowHandle handle = window->window;
    if (entered < err::UserCanceled) {
      SysIntSet(sysvar::User01, 0);
      {
        FieldWindowScope scope(index);
        DefaultFieldCommand(fieldcommand::kFirstFocus);
        UpdateMaintenanceStatus(ApplyMode(mantmode::kCompute), T(""), index);
      }
      ShowScreenWindow(index);
      if (platform::IsWindow(handle)) {
        FieldWindowScope scope(index);
        openScanner();
      }
      RunMessageLoop(handle);
      if (platform::IsWindow(handle)) CloseScreenWindow(handle);
      if (stage == docstage::kLines && SysIntGet(sysvar::LastKey) == keyclass::kEsc) {
        GridFree(state.grid);
        state.grid = kNoGrid;
      }
    } else {
      CloseScreenWindow(handle);
      result = entered;
    }
    flags = kLookupMantFlags;
    const uint16_t next = NextStage(stage, SysIntGet(sysvar::User01));
    if (stage == docstage::kSummary && next == docstage::kHeader)
      flags &= static_cast<uint16_t>(~winflag::kLoadAtOnce);
    stage = next;
    EnterStage(state.grid, stage);
    SysIntSet(sysvar::LastKey, kNoKey);
  }
  GridFree(state.grid);
  if (files_kept) OpenFileList(T("RESTORE"));
  return result;
}

}  // namespace rt
