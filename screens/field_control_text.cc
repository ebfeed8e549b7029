/*
 * Reads and writes the text and check state of one field control, found in a window by its
 * identifier; a missing control gives WindowsControlError.
 */
#include "screens/field_control_text.h"

#include <algorithm>
#include <string>

#include "foundation/string_area.h"
#include "foundation/text.h"
#include "platform/controls.h"
#include "platform/windows.h"

namespace rt {

TextSlice FieldControlText(WindowHandle window, int32_t id, uint16_t limit) {
  const platform::WindowId control = platform::Control(window, id);
  if (control == 0) return ErrorText(err::WindowsControlError);
  const std::string text = platform::WindowText(control);
  // Limit 0 means no limit; with limit 10, text of 25 characters is cut to 10.
  const size_t length = limit != 0 && text.size() > limit ? limit : text.size();
  // The length is also held to 0xFFFF before copying into the string area.
  return CopyText(MakeText(text.data(), static_cast<uint32_t>(std::min<size_t>(length, 0xFFFF))));
}

Code SetFieldControlText(WindowHandle window, int32_t id, TextSlice text) {
  const platform::WindowId control = platform::Control(window, id);
  // An error slice is never written into the control.
  if (control == 0 || text.is_error()) return err::WindowsControlError;
  platform::SetWindowText(control, View(text));
  return 0;
}

Code SetFieldControlCheck(WindowHandle window, int32_t id, bool checked) {
  const platform::WindowId control = platform::Control(window, id);
  // Only check-box controls take a check state; any other control gives WindowsControlError.
  if (control == 0 || !platform::IsCheckBox(control)) return err::WindowsControlError;
  platform::ButtonSetCheck(control, checked ? 1 : 0);
  return 0;
}

bool IsFieldCheckBox(WindowHandle window, int32_t id) {
  const platform::WindowId control = platform::Control(window, id);
  return control != 0 && platform::IsCheckBox(control);
}

}  // namespace rt
