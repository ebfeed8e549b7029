/*
 * Parses action texts into a packed kind-and-error code plus an argument view, and dispatches them
 * through one handler kept in file state. DispatchAction installs the fallback only when nothing
 * is installed, so a handler set earlier through InstallActionHandler takes precedence.
 * DefaultDispatcher maps each kind to its runtime operation.
 */
#include "shell/actions.h"

#include "foundation/error_latch.h"
#include "foundation/lists.h"
#include "foundation/messages.h"
#include "foundation/removed_feature.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "params/bracket_expansion.h"
#include "shell/help.h"
#include "shell/menus.h"
#include "shell/reorg_action.h"

namespace rt {

namespace {

ActionHandler installed_handler = nullptr;

}  // namespace

ParsedAction ParseAction(TextSlice text) {
  ParsedAction parsed;
  // Expansion comes first, so the kind word and the separator are looked for in the expanded text.
  text = ExpandBrackets(text, expand::kPlainSearch, T(""));
  if (text.is_error()) {
    parsed.packed = SliceStatus(text);
    return parsed;
  }
  const uint16_t kind = ActionKindOf(text);
  // The kind goes in the high half and the error in the low half: kind 1 gives 65536, and an
  // unmatched kind word gives 0 plus BadInputData.
  parsed.packed = (static_cast<uint32_t>(kind) << 16) | (kind == 0 ? err::BadInputData : 0);
  parsed.arguments = ListRest(text, ActionSeparator(text));
  return parsed;
}

TextSlice QualifyAction(TextSlice text, uint16_t kind) {
  // An error text, or one already starting with a kind word, is only copied.
  if (text.is_error() || ActionKindOf(text) != 0) return CopyText(text);
  AreaMark mark;
  // Item `kind` of the comma list of kind words is the word put in front.
  const TextSlice word = ListItem(T(kActionKinds), ',', kind);
  return mark.Result(JoinText(word, T(" "), text));
}

void InstallActionHandler(ActionHandler handler) {
  installed_handler = handler;
}

Code DispatchAction(TextSlice text, ActionHandler fallback) {
  // Once installed, the fallback stays the handler for later calls too.
  if (installed_handler == nullptr) installed_handler = fallback;
  if (installed_handler == nullptr) return err::InternalError;
  AreaMark mark;  // the expanded text lives until the handler is done
  ParsedAction parsed = ParseAction(text);
  return installed_handler(parsed.packed, parsed.arguments);
}

// Kinds whose windows and runs are not built yet answer as removed features;
// a kind the runtime does not define is 163 "Process not defined".
Code DefaultDispatcher(uint32_t packed, TextSlice arguments) {
  // An action text whose expansion failed carries that failure.
  const Code parse = ActionError(packed);
  // Kind 0 with a code other than BadInputData is a failed expansion and is returned as is. An
  // unknown word falls through to the default case instead.
  if (ActionKind(packed) == 0 && parse != 0 && parse != err::BadInputData) return parse;
  switch (ActionKind(packed)) {
    case action::Menu:
      return OpenMenuWindow(arguments);
    case action::AcceptRun:
      return FeatureRemoved("ActionWindow");
    case action::Report:
      return FeatureRemoved("ReportAction");
    case action::Reorg:
      return ReorgAction();
    case action::Help:
      return HelpAction(arguments);
    case action::PrcExec:
    case action::Copy:
    case action::FileTrans:
    case action::FontSet:
      // These kinds are accepted and do nothing.
      return err::Ok;
    default:
      return SetErrorText(err::BadInputData, MessageText(T("0031")), false);
  }
}

}  // namespace rt
