/*
 * Runs an ACCEPT window. It reads the definition's parameter block for the field text, the title
 * and the handler slot, then shows the inline dialog and passes a confirmed result to the handler.
 * The values are copied into std::string inside an inner scope, so they outlive the string area
 * mark and the block scope that end with it.
 */
#include "maint/accept_window.h"

#include <string>

#include "foundation/callbacks.h"
#include "foundation/error_latch.h"
#include "foundation/lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "params/definition_files.h"
#include "params/parameter_blocks.h"
#include "params/parameter_names.h"
#include "screens/dialog_window.h"
#include "screens/window_definition.h"

namespace rt {

namespace {

constexpr int16_t kAcceptMode = 8;
constexpr uint16_t kFullDefinition = 4;

}  // namespace

bool IsAcceptDefinition(TextSlice definition) {
  // With fewer than four comma items, the answer is given without reading the definition.
  return ListCount(definition, ',') < kFullDefinition ||
         ReadWindowDefinition(definition).mode == kAcceptMode;
}

Code AcceptWindow(TextSlice definition, uint16_t slot) {
  std::string fields, title;
  {
    AreaMark mark;
    const WindowDefinition d = ReadWindowDefinition(definition);
    const Code opened =
        OpenParameterBlock(DefinitionFileName(d.file, defext::Ppn), linekind::Parameter, d.screen);
    if (opened != 0) return opened;
    ParameterBlockScope block(opened);
    fields.assign(View(TrimText(CurrentParameter(param::AcBound, 0), 3)));
    title.assign(View(CurrentParameter(param::WinName, 0)));
    if (slot == 0) {
      const int16_t named = CurrentParameterInt(param::AcceptPrc, 0);
      // A non-positive ACCEPT_PRC% leaves slot 0, which then gives the handler error.
      slot = named > 0 ? static_cast<uint16_t>(named) : 0;
    }
  }
  if (fields.empty()) return SetErrorText(err::BadInputData, T("ACBOUND$"), false);
  const auto handler = slot != 0 ? CallbackGetAs<Code(const DialogResult&)>(slot) : nullptr;
  if (handler == nullptr) return SetErrorText(err::BadInputData, T("ACCEPT_PRC%"), false);
  const DialogResult result = RunDialog(TextOf(title), TextOf(fields), 0);
  if (result.status != 0) return result.status;
  return handler(result);
}

}  // namespace rt
