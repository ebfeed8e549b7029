#include "maint/maint_windows.h"

#include "data/data_files.h"
#include "data/record_buffers.h"
#include "format/field_format.h"
#include "foundation/removed_feature.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "platform/windows.h"
#include "screens/geometry.h"
#include "screens/open_screen.h"
#include "screens/screen_windows.h"
#include "screens/window_definition.h"
#include "windows/window_layer.h"

namespace rt {

namespace {

constexpr uint16_t kMaintenanceKind = 3;

// The main file's first record by the window's index, shown in the fields
// bound to it.
void ShowFirstRecord(const ScreenDef& screen) {
  const uint8_t file = screen.main_file;
  if (file == 0 || moveTo(file, moveflag::kTop) != filestatus::kFound) return;
  for (const ScreenField& f : screen.fields) {
    if (f.control == 0 || f.file != file) continue;
    AreaMark mark;
    const TextSlice shown = formatForField(f.type, readField(file, f.field), f.display_width);
    if (!shown.is_error()) platform::SetWindowText(f.control, View(TrimText(shown, 3)));
  }
}

// The editable field first in edit order takes the focus.
void FocusFirstField(const ScreenDef& screen) {
  const ScreenField* first = nullptr;
  for (const ScreenField& f : screen.fields) {
    if (f.control == 0 || f.edit_order == 0 || f.edit_order == kHiddenOrder) continue;
    if (first == nullptr || f.edit_order < first->edit_order) first = &f;
  }
  if (first != nullptr) platform::SetFocus(first->control);
}

}  // namespace

// The window opens over its screen and shows the main file's first record;
// the record operations are still to come.
Code MantWindow(TextSlice arguments, uint16_t) {
  AreaMark mark;
  const WindowDefinition d = ReadWindowDefinition(arguments);
  SysIntSet(sysvar::WMaxRow, static_cast<int16_t>(d.max_rows));
  CurrentGeometry() = ScreenGeometry{d.columns, d.rows, 0, 1, 1, 0};
  const ScreenWindowResult created = CreateScreenWindow(kMaintenanceKind, 0, T(""));
  if (created.code != 0) return created.code;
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
  if (code == 0) code = ScreenSetWin(0);
  if (code == 0) code = ScrBack();
  if (code != 0) {
    CloseScreenWindow(window);
    return code;
  }
  const ScreenDef& screen = *ScreenAt(CurrentScreen());
  const ScreenArea client = GeometryClientSize(screen.geometry);
  const ScreenArea size = WindowSize(client.width, client.height, kPopupKind);
  PlaceTopWindow(kUseDefault, 0, size.width, size.height);
  ShowFirstRecord(screen);
  FocusFirstField(screen);
  return 0;
}

Code DocumentEntry(TextSlice) {
  return FeatureRemoved("DocumentEntry");
}

}  // namespace rt
