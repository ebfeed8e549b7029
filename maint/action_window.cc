/*
 * Opens action windows. ACCEPT definitions go to AcceptWindow. Others open a maintenance screen,
 * choose the callback slot and register dialogCommand with a DialogHook for that window holding
 * the callback. The hook sits in a static array indexed by window, since only its address is
 * handed to ScreenActionSet. After the OK button is added and the records are loaded, an error of
 * FirstError or more closes the window; otherwise the window is shown.
 */
#include "maint/action_window.h"

#include <array>

#include "expr/evaluate.h"
#include "foundation/callbacks.h"
#include "foundation/error_latch.h"
#include "foundation/limits.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "maint/accept_window.h"
#include "maint/maint_windows.h"
#include "maint/record_operations.h"
#include "params/parameter_blocks.h"
#include "params/parameter_names.h"
#include "screens/action_buttons.h"
#include "screens/field_values.h"
#include "screens/field_window.h"
#include "screens/inline_dialog.h"
#include "screens/window_definition.h"

namespace rt {

namespace {

constexpr uint16_t kActionMargin = 2;
constexpr uint16_t kParmFileSlot = 4;

// The hooks the open action windows hand dialogCommand, by window index.
std::array<DialogHook, kMaxWindows> g_hooks;

// The slot a window's parameters name: ACCEPT_PRC%, else 7, 6, 5 or 4 for
// the first of STEPS$, PRCNAME$, DOCNAME$, PARM_FILE$ that is set.
uint16_t NamedSlot(const ScreenDef& screen) {
  // The mark releases the block text and the values read here once the slot is chosen.
  AreaMark mark;
  const TextSlice block = BlockText(screen);
  const int16_t named = ParameterInt(param::AcceptPrc, 0, block);
  if (named > 0) return static_cast<uint16_t>(named);
  constexpr std::array<uint16_t, 4> kNames = {param::Steps, param::PrcName, param::DocName,
                                              param::ParmFile};
  for (uint16_t i = 0; i < kNames.size(); i++) {
    if (!TrimText(ParameterValue(kNames[i], 0, block), 3).empty()) {
      // Example: with STEPS$ empty and PRCNAME$ set, the loop stops at i 1, giving slot 6.
      return static_cast<uint16_t>(7 - i);
    }
  }
  return 0;
}

}  // namespace

Code ActionWindow(TextSlice definition, uint16_t flags, uint16_t slot) {
  if (IsAcceptDefinition(definition)) return AcceptWindow(definition, slot);
  if (flags == 0) flags = static_cast<uint16_t>(ReadWindowDefinition(definition).mode & 0xFF);
  const MantOpening opening = OpenMantScreen(definition, flags, kActionMargin);
  if (opening.code != 0) return opening.code;
  const FieldSite site = SiteOf(opening.index);
  if (site.screen == nullptr) return err::ScreenStructError;
  FieldWindowScope scope(opening.index);
  if (slot == 0) slot = NamedSlot(*site.screen);
  Code code = 0;
  if (slot == kParmFileSlot) {
    AreaMark mark;
    // Only slot 4 runs the PARM_FILE$ expression file, and its code gates the steps below.
    code = runExpressionFile(ParameterValue(param::ParmFile, 0, BlockText(*site.screen)), 0);
  }
  const auto callback = slot != 0 ? CallbackGetAs<Code(uintptr_t, uint16_t)>(slot) : nullptr;
  // When the file has already failed, the callback check is skipped, so that error is kept.
  if (code < err::FirstError && callback == nullptr) {
    code = SetErrorText(err::BadInputData, T("ACCEPT_PRC%"), false);
  }
  if (code < err::FirstError) {
    g_hooks[opening.index] = DialogHook{callback, 0};
    code = ScreenActionSet(&dialogCommand, nullptr,
                           reinterpret_cast<uintptr_t>(&g_hooks[opening.index]));
  }
  // The OK button and the field loading run only while code is exactly 0.
  if (code == 0) code = AddOkButton(site.handle);
  if (code == 0) code = LoadRecordFields(valueflag::kLoad);
  if (code >= err::FirstError) {
    if (StillOpen(site)) CloseScreenWindow(site.handle);
    return code;
  }
  ShowScreenWindow(opening.index);
  return 0;
}

}  // namespace rt
