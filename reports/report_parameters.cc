/*
 * Reads the report action's parameters from one of two blocks: the current screen's block when
 * flags carry kFromScreen, otherwise the block on top of the parameter stack. rawReportParameter
 * returns the value as written. reportParameter and limitsDialogFields evaluate or bracket-expand
 * it inside an AreaMark whose Result keeps only the final value.
 */
#include "reports/report_parameters.h"

#include "expr/evaluate.h"
#include "foundation/env_slots.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "params/bracket_expansion.h"
#include "params/parameter_blocks.h"
#include "params/parameter_names.h"
#include "reports/report_action.h"
#include "screens/screen_def.h"

namespace rt {

namespace {

TextSlice SourceBlock(uint16_t flags) {
  if ((flags & reportcall::kFromScreen) == 0) return EnvTop(kParameterStack);
  const ScreenDef* screen = ScreenAt(CurrentScreen());
  // Without a current screen the block is empty, so every parameter reads as absent.
  return screen != nullptr ? BlockText(*screen) : T("");
}

}  // namespace

TextSlice rawReportParameter(uint16_t number, uint16_t flags) {
  return ParameterValue(number, 0, SourceBlock(flags));
}

TextSlice reportParameter(uint16_t number, uint16_t flags) {
  AreaMark mark;
  return mark.Result(textIfTextual(rawReportParameter(number, flags)));
}

TextSlice limitsDialogFields(uint16_t flags) {
  AreaMark mark;
  const TextSlice raw = TrimText(rawReportParameter(param::AcBound, flags), 3);
  return mark.Result(ExpandBrackets(raw, 0, T("")));
}

}  // namespace rt
