// MACRO$(text [; flags [; names]]): the text with its bracketed expressions
// expanded. Flag 4 expands with the name list; otherwise the low byte of the
// flags are the expansion bits. Flag 8 then evaluates the trimmed result as
// a text.
#include "expr/evaluate.h"
#include "expr/function_call.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "params/bracket_expansion.h"

namespace rt {

namespace {

constexpr int64_t kWithNames = 4;
constexpr int64_t kEvaluate = 8;

Code fnMacro(const CallArgs& a) {
  TextSlice text, names;
  int64_t flags;
  if (Code code = argText(a, 0, T(""), &text)) return code;
  if (Code code = argInRange(a, 1, 0, 0, 65535, &flags)) return code;
  if (Code code = argText(a, 2, T(""), &names)) return code;
  TextSlice expanded = (flags & kWithNames)
                           ? ExpandWithNames(text, names)
                           : ExpandBrackets(text, static_cast<uint16_t>(flags & 0xFF), T(""));
  if (expanded.is_error() || !(flags & kEvaluate)) return resultText(expanded);
  return resultText(evaluateText(TrimText(expanded, 3)));
}

}  // namespace

void InstallMacroFunction() {
  InstallFunction(kMacroFunction, &fnMacro);
}

}  // namespace rt
