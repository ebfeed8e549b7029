#include "shell/actions.h"

#include "foundation/error_latch.h"
#include "foundation/lists.h"
#include "foundation/messages.h"
#include "foundation/removed_feature.h"
#include "foundation/text.h"

namespace rt {

namespace {

ActionHandler installed_handler = nullptr;

}  // namespace

ParsedAction ParseAction(TextSlice text) {
  char separator = FindChar(text, ' ', false) != NotFound ? ' ' : ',';
  TextSlice word = ListItem(text, separator, 1);
  uint16_t kind = ListFind(T(kActionKinds), word, ',');
  ParsedAction parsed;
  parsed.packed = (static_cast<uint32_t>(kind) << 16) | (kind == 0 ? err::BadInputData : 0);
  parsed.arguments = ListRest(text, separator);
  return parsed;
}

void InstallActionHandler(ActionHandler handler) { installed_handler = handler; }

Code DispatchAction(TextSlice text, ActionHandler fallback) {
  if (installed_handler == nullptr) installed_handler = fallback;
  if (installed_handler == nullptr) return err::InternalError;
  ParsedAction parsed = ParseAction(text);
  return installed_handler(parsed.packed, parsed.arguments);
}

// Kinds whose windows and runs are not built yet answer as removed features.
Code DefaultDispatcher(uint32_t packed, TextSlice) {
  switch (ActionKind(packed)) {
    case action::Menu:
      return FeatureRemoved("OpenMenuWindow");
    case action::AcceptRun:
      return FeatureRemoved("ActionWindow");
    case action::Report:
      return FeatureRemoved("ReportAction");
    case action::Reorg:
      return FeatureRemoved("ReorgAction");
    case action::Help:
      return FeatureRemoved("HelpAction");
    case action::PrcExec:
    case action::Copy:
    case action::FileTrans:
    case action::FontSet:
      return err::Ok;
    default:
      return SetErrorText(err::BadInputData, MessageText(T("0031")), false);
  }
}

}  // namespace rt
