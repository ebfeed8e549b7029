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
#include "platform/windows.h"
#include "screens/action_buttons.h"
#include "screens/field_commands.h"
#include "screens/field_values.h"
#include "screens/geometry.h"
#include "screens/key_maps.h"
#include "screens/open_screen.h"
#include "screens/screen_windows.h"
#include "screens/window_definition.h"
#include "windows/message_loop.h"
#include "windows/window_stack.h"

namespace rt {

namespace {

constexpr int16_t kSafeEntry = 243;
constexpr uint16_t kFirstFlags = 86;  // the first header window
constexpr uint16_t kLaterFlags = 102;
constexpr uint16_t kOwnFiles = 16;    // the window's open files outlive it
constexpr uint16_t kLoadAtOnce = 32;  // cleared for the next document
constexpr int16_t kNoKey = 4;
constexpr uint8_t kFind = 41;
// The handler's answer that closes the window (bit 8) and ends the command.
constexpr Code kCloseWindow = 24;
constexpr Code kClosing = 4;
constexpr char kRecordButtons[] = "NEW,TOP,PRV,NXT,BOT,FND,SVE,DEL";

// What the windows of one entry hand back when they close.
struct EntryState {
  int16_t grid = kNoGrid;
};

void KeepGrid(ScreenWindow& window) {
  reinterpret_cast<EntryState*>(window.data)->grid = window.grid;
}

uint8_t MainFileOf(const ScreenWindow& window) {
  const ScreenDef* screen = ScreenAt(window.screen);
  return screen == nullptr ? 0 : screen->main_file;
}

// True for a field bound to a part of the main file's current key.
bool IsKeyField(const ScreenWindow& window, uint16_t n) {
  const ScreenDef* screen = ScreenAt(window.screen);
  const uint8_t file = MainFileOf(window);
  if (screen == nullptr || file == 0 || n == 0 || n > screen->fields.size()) return false;
  const ScreenField& f = screen->fields[n - 1];
  uint16_t fields[kMaxKeyParts] = {};
  const uint16_t key = NonZeroOr(currentKeyNumber(file), 1);
  KeyParts parts;
  if (f.file != file || keyParts(file, key, &parts) != 0 || keyFields(file, key, fields) != 0) {
    return false;
  }
  for (uint16_t p = 0; p < parts.count; p++) {
    if (fields[p] == f.field) return true;
  }
  return false;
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

Code LinsMovsAction(ScreenWindow& window, uint16_t command) {
  const auto number = static_cast<uint8_t>(command & 0xFF);
  const auto parameter = static_cast<int16_t>(command >> 8);
  const uint16_t stage = StageOfGrid(window.grid);
  switch (number) {
    case command::kCancel: {
      // Nothing counts as changed: leaving a stage loses nothing stored.
      if (const uint8_t file = MainFileOf(window)) copyBuffer(file, 1);
      return kCloseWindow;
    }
    case fieldcommand::kAction:
      return RunEvent(window, parameter);
    case command::kWindowClose:
      return kClosing;
    case kFind:
      return stage == docstage::kHeader ? FindHeader() : 0;
    default:
      break;
  }
  const uint16_t left = window.current_field;
  const Code code = DefaultFieldCommand(command);
  if (code == kEndOfFields) return RunEvent(window, docevent::kForward);
  // Leaving the key fields of the header reads the document typed.
  if (code == 0 && stage == docstage::kHeader && IsKeyField(window, left) &&
      !IsKeyField(window, window.current_field)) {
    return FindHeader();
  }
  return code;
}

// Opens the window of one stage over its screen, with the stage's buttons.
ScreenWindowResult OpenStageWindow(TextSlice definition, uint16_t flags, uint16_t stage) {
  const WindowDefinition d = ReadWindowDefinition(definition);
  SysIntSet(sysvar::WMaxRow, static_cast<int16_t>(d.max_rows));
  CurrentGeometry() = ScreenGeometry{d.columns, d.rows, 0, 1, 1, 0};
  ScreenWindowResult created = CreateScreenWindow(kMaintenanceWindowKind, flags, T(""));
  if (created.code != 0) return created;
  const WindowHandle handle = ScreenWindowAt(created.index)->window;
  ScreenRequest request;
  request.file = d.file;
  request.key_name = d.key_name;
  request.screen = d.screen;
  request.columns = d.columns;
  request.rows = d.rows;
  request.main_file = static_cast<uint8_t>(d.main_file);
  Code code = OpenScreen(request);
  if (code == 0) code = ScreenSetWin(0);
  if (code == 0) {
    FitScreenWindow(handle);
    AreaMark mark;
    code =
        AddActionButtons(handle, T(kRecordButtons), CopyText(MessageText(T("0028"))),
                         actionbar::kStatusBox | actionbar::kStatusLine, T(kStageButtons[stage]));
  }
  if (code != 0) {
    CloseScreenWindow(handle);
    created.code = code;
  }
  return created;
}

}  // namespace

Code DocumentEntry(TextSlice arguments) {
  SysIntSet(sysvar::Safe, kSafeEntry);
  const uint16_t first_screen = ReadWindowDefinition(arguments).screen;
  uint16_t stage = docstage::kHeader;
  uint16_t flags = kFirstFlags;
  EntryState state;
  bool files_kept = false;
  Code result = 0;
  while (stage != docstage::kDone && result < err::UserCanceled) {
    AreaMark mark;
    const TextSlice definition = ListSetItemText(
        arguments, FormatText(8, "%u", unsigned{first_screen} + stage - 1u), ',', 2);
    const ScreenWindowResult opened = OpenStageWindow(definition, flags, stage);
    if (opened.code != 0) {
      result = opened.code;
      break;
    }
    ScreenWindow* window = ScreenWindowAt(opened.index);
    if ((flags & kOwnFiles) != 0) {
      // The files of the first window stay open for the whole entry, so
      // the document's record passes from stage to stage.
      files_kept = window->files_pushed;
      window->files_pushed = false;
    }
    SetActionHandler(opened.index, &LinsMovsAction, &KeepGrid, reinterpret_cast<uintptr_t>(&state));
    window->grid = state.grid;
    if (stage == docstage::kHeader) {
      if (ScreenDef* screen = ScreenAt(window->screen)) screen->window_flags = kFirstFlags;
    }
    const Code entered = DocumentEvent(stage, docevent::kEnter, *window);
    const WindowHandle handle = window->window;
    if (entered < err::UserCanceled) {
      SysIntSet(sysvar::User01, 0);
      DefaultFieldCommand(fieldcommand::kFirstFocus);
      ShowScreenWindow(opened.index);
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
    flags = kLaterFlags;
    const uint16_t next = NextStage(stage, SysIntGet(sysvar::User01));
    if (stage == docstage::kSummary && next == docstage::kHeader) flags &= ~kLoadAtOnce;
    stage = next;
    EnterStage(state.grid, stage);
    SysIntSet(sysvar::LastKey, kNoKey);
  }
  GridFree(state.grid);
  if (files_kept) OpenFileList(T("RESTORE"));
  return result;
}

}  // namespace rt
