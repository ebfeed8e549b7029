/*
 * Connects a bar-code scanner to screen fields. OpenScannerPort opens the serial port named by
 * SCANDEF$, records slot + 256 in _SERIAL and the window in g_owner; CloseScannerPort checks that
 * owner. takeScan reads a code from the open slot's burst or from the environment results group,
 * cuts it at the first control character and passes it to applyScan. applyScan sets _SCAN$, then
 * either clears the field and posts kPerformMessage, or stores the SCANSET$ text and moves on.
 */
#include "utility/scanner.h"

#include "expr/evaluate.h"
#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/limits.h"
#include "foundation/messages.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "params/parameter_blocks.h"
#include "params/parameter_names.h"
#include "platform/message_queue.h"
#include "reports/serial_ports.h"
#include "screens/field_commands.h"
#include "screens/field_values.h"
#include "screens/field_window.h"
#include "screens/screen_def.h"

namespace rt {

namespace {

// Storing slot + 256 keeps 0 free to mean no port open; slot 2 is stored as 258.
constexpr int16_t kSerialBase = 256;

// The window whose screen opened the scanner port.
WindowHandle g_owner = 0;

// The text up to its first control character.
TextSlice CodePart(TextSlice text) {
  uint16_t n = 0;
  while (n < text.len && static_cast<unsigned char>(text.ptr[n]) >= 32) n++;
  return SubText(text, 0, n);
}

// Errors of 122 or more are shown here and answered 0.
Code Shown(Code code) {
  if (code < err::UserCanceled) return code;
  ShowError(code);
  return 0;
}

}  // namespace

Code OpenScannerPort() {
  const FieldSite site = SiteOf(CurrentWindowIndex());
  // No screen, or CHKSCAN evaluating to 0, leaves any open port as it is.
  if (site.screen == nullptr || evaluateInteger(T("CHKSCAN")) == 0) return 0;
  AreaMark mark;
  const TextSlice port = CopyText(ParameterValue(param::ScanDef, 0, BlockText(*site.screen)));
  if (port.empty()) return 0;
  // Passing g_owner closes whatever scanner port is open, whichever window opened it.
  CloseScannerPort(g_owner);
  const Code slot = openSerialPort(port);
  // Only a result below kSerialSlots is a slot; anything else is a device error carrying the port
  // text.
  if (slot >= kSerialSlots) return SetErrorText(err::DeviceIOError, port, false);
  SysIntSet(sysvar::Serial, static_cast<int16_t>(slot + kSerialBase));
  g_owner = site.handle;
  // Polling is tied to the opening window, so its scans arrive there.
  pollSerialPort(site.handle, slot);
  return 0;
}

void CloseScannerPort(WindowHandle window) {
  const int16_t serial = SysIntGet(sysvar::Serial);
  if (serial == 0 || window != g_owner) return;
  closeSerialPort(static_cast<uint16_t>(serial - kSerialBase));
  SysIntSet(sysvar::Serial, 0);
  g_owner = 0;
}

Code takeScan(uint16_t source) {
  AreaMark mark;
  TextSlice text;
  if (source == kWedgeScan) {
    if (EnvCount(kGroupResults) == 0) return 0;
    text = EnvTake(kGroupResults);
  } else {
    // A burst from a slot other than the open scanner's, or with no port open, is ignored.
    if (SysIntGet(sysvar::Serial) != source + kSerialBase) return 0;
    text = readSerialBurst(source);
  }
  if (text.is_error()) return 0;
  const TextSlice code = CodePart(text);
  // Empty codes and codes longer than kMaxScanLength are dropped without error.
  if (code.empty() || code.len > kMaxScanLength) return 0;
  return applyScan(code);
}

Code applyScan(TextSlice code) {
  AreaMark mark;
  // A failing assignment to _SCAN$ stops here, before any field is touched.
  if (Code assigned = assignFromInput(T("_SCAN$"), code, true)) return Shown(assigned);
  const uint16_t index = FieldWindow();
  const FieldSite site = SiteOf(index);
  if (site.screen == nullptr || site.window->current_field == 0) return 0;
  const uint16_t n = site.window->current_field;
  const TextSlice block = BlockText(*site.screen);
  const auto item = static_cast<int16_t>(n);
  const TextSlice set = CopyText(ParameterValue(param::ScanSet, item, block));
  if (set.empty()) return 0;
  const TextSlice window = CopyText(ParameterValue(param::ScanWin, item, block));
  // A result of 1 sends the scan to the lookup window; other non-error values fall through to
  // SCANSET$.
  const Code to_window = evaluateCondition(window);
  if (to_window >= err::UserCanceled) return Shown(to_window);
  const WindowHandle control = FieldAt(site, n).control;
  if (to_window == 1) {
    const Code cleared = StoreFieldValue(valueflag::kClearOne, n, T(""));
    // The message is posted only after a successful clear.
    if (cleared == 0) platform::PostMessage(control, kPerformMessage, 0, 0);
    return Shown(cleared);
  }
  const TextSlice value = evaluateText(set);
  if (value.is_error()) return Shown(SliceStatus(value));
  if (value.empty()) return 0;
  const Code stored = StoreFieldValue(valueflag::kTyped, n, value);
  if (stored != 0) return Shown(stored);
  // The screen moves to the next field only after a value was stored.
  ScreenCommand(index, fieldcommand::kNext, 0);
  return 0;
}

}  // namespace rt
