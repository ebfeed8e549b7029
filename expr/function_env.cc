// Environment functions: named parameters of group 0, the slot tables and
// value stacks, and procedures through the runner of callback slot 1 (or,
// without one, files of expressions).
#include "expr/evaluate.h"
#include "expr/function_call.h"
#include "expr/functions.h"
#include "foundation/callbacks.h"
#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"

namespace rt {

namespace {

// Groups from 30 up are value stacks, and groups below it are slot tables.
constexpr uint16_t kFirstStackGroup = 30;
constexpr uint16_t kLastParamSlot = 1;  // slots 0 and 1 hold named parameters

}  // namespace

Code fnEnviron(const CallArgs& a) {
  TextSlice name;
  int64_t index;
  if (Code code = argText(a, 0, T(""), &name)) return code;
  if (Code code = argInRange(a, 1, 0, 0, kEnvSlots - 1, &index)) return code;
  const TextSlice slot_text = EnvGet(0, static_cast<uint16_t>(index));
  // Slots above 1 are returned whole, and the name is ignored.
  if (index > kLastParamSlot) return resultText(slot_text);
  // Slots 0 and 1 hold parameter lists, so the result is the unquoted value of the named
  // parameter.
  return resultText(ParamValue(slot_text, name, kParamUnquote));
}

Code fnSlots(const CallArgs& a) {
  int64_t group, index;
  TextSlice value;
  if (Code code = argInRange(a, 0, 0, 0, kEnvGroups - 1, &group)) return code;
  if (Code code = argInRange(a, 1, 0, -65535, 65535, &index)) return code;
  if (Code code = argText(a, 2, T(""), &value)) return code;
  const auto g = static_cast<uint16_t>(group);
  if (g < kFirstStackGroup) {
    // A table slot cannot have a negative index; when a value is given it is stored first, and the
    // slot is then read back.
    if (index < 0) return err::DataOutBound;
    const auto i = static_cast<uint16_t>(index);
    if (present(a, 2)) {
      if (Code code = EnvSet(g, i, value)) return code;
    }
    return resultText(EnvGet(g, i));
  }
  // On a stack the value is pushed first, then one entry is popped per unit of a negative index,
  // stopping when the stack is empty. Index -2 on three entries leaves one and returns it; a
  // positive index pops nothing.
  if (present(a, 2)) {
    if (Code code = EnvPush(g, value)) return code;
  }
  for (int64_t n = index; n < 0 && EnvCount(g) > 0; n++) {
    if (Code code = EnvPop(g)) return code;
  }
  return resultText(EnvTop(g));
}

Code fnExec(const CallArgs& a) {
  TextSlice arguments, procedure;
  if (Code code = argText(a, 0, T(""), &arguments)) return code;
  if (Code code = argText(a, 1, T(""), &procedure)) return code;
  // A procedure runner installed in its callback slot takes the whole call, and its answer becomes
  // the result.
  const ProcedureRunner runner =
      CallbackGetAs<TextSlice(TextSlice, TextSlice)>(kProcedureRunnerSlot);
  if (runner != nullptr) return resultText(runner(procedure, arguments));
  // Without procedures, a name that is a file of expressions runs as one.
  {
    // The block ends the mark's scope before the empty result is pushed, so the lookup's and the
    // run's strings do not stay under it.
    AreaMark mark;
    const TextSlice path = findExpressionFile(procedure);
    if (path.is_error()) return SliceStatus(path);
    // With no expression file of that name, the call fails with FeatureRemoved and the text
    // "EXEC$()".
    if (path.empty()) return SetErrorText(err::FeatureRemoved, T("EXEC$()"), false);
    const Code code = runExpressionFile(procedure, 0);
    // Statuses below FirstError are dropped, so a run that succeeds always gives the empty text.
    if (code >= err::FirstError) return code;
  }
  return resultText(T(""));
}

}  // namespace rt
