/*
 * Runs built-in function calls. callFunction takes a string-area mark, finds the table entry by
 * function number, and lets CollectArguments split the call's group into raw argument texts,
 * evaluating only the leading ones the entry asks for. It then checks the count against the
 * entry's bounds and runs a handler registered with InstallFunction, or else the table's own. The
 * arg helpers read the collected values with fallbacks and type checks, and the result helpers
 * push the answer. Afterwards everything pushed since the mark, arguments included, is released
 * and only the top entry is pushed back as the result.
 */
#include "expr/functions.h"

#include "expr/arguments.h"
#include "expr/evaluate.h"
#include "expr/function_call.h"
#include "expr/numbers.h"
#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "foundation/text.h"

namespace rt {

namespace {

// Serves both as "evaluate every argument" and as "no upper count", since CollectArguments already
// rejects more than kMaxArguments.
constexpr uint16_t kAll = kMaxArguments;

struct FunctionEntry {
  uint16_t low;        // fewest arguments
  uint16_t high;       // most arguments
  // With 0, as for FN#ACUM, FN$FLDS and SQLCHILD, the handler gets only raw texts and evaluates
  // what it needs itself.
  uint16_t evaluated;  // leading arguments evaluated before the call
  FunctionHandler handler;
};

// By function number - 1, in the order of kFunctionNames.
constexpr FunctionEntry kFunctions[] = {
    {1, 3, kAll, fnWork},           // _#
    {1, 1, kAll, fnFlen},           // FN#FLEN
    {1, 1, kAll, fnSlen},           // FN#SLEN
    {1, 3, kAll, fnParmNumber},     // FN#PARM
    {1, 3, kAll, fnValn},           // FN#VALN
    {3, 4, 0, fnAcum},              // FN#ACUM
    {1, 1, 1, fnCheckNumber},       // CHK#
    {1, 4, kAll, fnFileFind},       // FILEFIND
    {0, 4, 4, notAvailable},        // FILEREL: installed by the relation layer
    {0, 2, kAll, fnFileLocate},     // FILELOCATE
    {1, 2, kAll, fnFileSel},        // FILESEL
    {2, 4, kAll, fnChng},           // FN$CHNG
    {1, 2, kAll, fnChrs},           // FN$CHRS
    {0, 2, kAll, fnDate},           // FN$DATE
    {1, 2, 0, fnFlds},              // FN$FLDS
    {2, 3, kAll, fnMask},           // FN$MASK
    {2, 3, kAll, fnMids},           // FN$MIDS
    {1, 3, kAll, fnParmText},       // FN$PARM
    {1, 2, kAll, fnTrim},           // FN$TRIM
    {1, 2, kAll, fnEnvelop},        // ENVELOP$
    {1, 1, 1, fnCheckText},         // CHK$
    {1, kAll, kAll, notAvailable},  // SORT$: installed by the sorted-list store
    {1, 2, kAll, fnExec},           // EXEC$
    {1, 3, kAll, fnRead},           // READ$
    {3, 3, kAll, fnWrite},          // WRITE
    {1, 3, kAll, notAvailable},     // MACRO$: installed by bracket expansion
    {1, 2, kAll, fnEnviron},        // ENVRON$
    {0, 3, kAll, fnSlots},          // _$
    {0, 4, kAll, fnKey},            // KEY$
    {0, 2, kAll, fnTime},           // TIME$
    {0, 1, kAll, fnIer},            // IER
    {1, kAll, 1, fnExp},            // EXP$
    {0, kAll, 0, fnSqlChild},       // SQLCHILD
};
constexpr uint16_t kFunctionCount = sizeof kFunctions / sizeof kFunctions[0];
// The numbers that outside layers install handlers for must fall inside the table, or
// InstallFunction would refuse them.
static_assert(kFileRelFunction <= kFunctionCount && kSortFunction <= kFunctionCount &&
              kMacroFunction <= kFunctionCount);

// Handlers installed by the layers above, by function number - 1.
FunctionHandler installed[kFunctionCount] = {};

// Splits and evaluates the arguments; their values stay on the string area.
Code CollectArguments(const ExpCursor& call, uint16_t evaluated, CallArgs* a) {
  const ExpCursor group = groupCursor(call);
  const ArgumentList list = splitArguments(group);
  if (list.error != 0) return list.error;
  if (list.count > kMaxArguments) return err::SyntaxError;
  a->count = list.count;
  for (uint16_t i = 0; i < list.count; i++) {
    // The raw texts point into the call's own text, so they stay valid after arguments are
    // evaluated.
    a->raw[i] = MakeText(group.text + list.spans[i].start, list.spans[i].length);
    if (i >= evaluated) {
      a->kind[i] = argkind::Unevaluated;
      continue;
    }
    // An argument of spaces and tabs only is absent and reads as the fallback: in F(,2) the first
    // argument takes its default.
    if (TrimText(a->raw[i], 3).empty()) {
      a->kind[i] = argkind::Absent;
      continue;
    }
    const Code code = evaluate(a->raw[i]);
    if (code >= err::FirstError) return code;
    // The value stays on the string area until callFunction releases down to its mark.
    a->value[i] = Top();
    a->kind[i] = code == 1 ? argkind::Text : argkind::Number;
  }
  return 0;
}

}  // namespace

bool present(const CallArgs& a, uint16_t i) {
  // Unevaluated and blank arguments never count as present, so every arg helper answers the
  // fallback for them.
  return i < a.count && (a.kind[i] == argkind::Number || a.kind[i] == argkind::Text);
}

Code argNumber(const CallArgs& a, uint16_t i, int64_t fallback, int64_t* out) {
  *out = fallback;
  if (!present(a, i)) return 0;
  if (a.kind[i] != argkind::Number) return err::TypeMismatch;
  *out = valueOf(a.value[i]);
  return 0;
}

Code argInteger(const CallArgs& a, uint16_t i, int64_t fallback, int64_t* out) {
  *out = fallback;
  if (!present(a, i)) return 0;
  if (a.kind[i] != argkind::Number) return err::TypeMismatch;
  *out = RoundDiv(valueOf(a.value[i]), scale());
  return 0;
}

Code argInRange(const CallArgs& a, uint16_t i, int64_t fallback, int64_t low, int64_t high,
                int64_t* out) {
  if (Code code = argInteger(a, i, fallback, out)) return code;
  // The fallback is range-checked too, so a fallback outside low..high is 168 even when the
  // argument is absent.
  return *out < low || *out > high ? err::DataOutBound : 0;
}

Code argText(const CallArgs& a, uint16_t i, TextSlice fallback, TextSlice* out) {
  *out = fallback;
  if (!present(a, i)) return 0;
  if (a.kind[i] != argkind::Text) return err::TypeMismatch;
  *out = a.value[i];
  return 0;
}

TextSlice argAsText(const CallArgs& a, uint16_t i, TextSlice fallback) {
  if (!present(a, i)) return fallback;
  if (a.kind[i] == argkind::Text) return a.value[i];
  // Numbers are written with the current precision: 1234 at precision 2 gives "12.34".
  return numberToText(valueOf(a.value[i]), precision());
}

Code resultText(TextSlice t) {
  // A failed text operation's status becomes the call's code, and nothing is pushed.
  if (t.is_error()) return SliceStatus(t);
  return Push(t);
}

Code resultUnits(int64_t units) {
  return pushValue(units * scale());
}

Code notAvailable(const CallArgs& a) {
  // The call's name becomes the error text. This is what FILEREL, SORT$ and MACRO$ do until a
  // handler is installed for them.
  return SetErrorText(err::FeatureRemoved, a.name, false);
}

bool InstallFunction(uint16_t number, FunctionHandler handler) {
  // Numbers are 1-based like the function list. Installing nullptr gives the table's handler back,
  // since callFunction falls back to it on null.
  if (number == 0 || number > kFunctionCount) return false;
  installed[number - 1] = handler;
  return true;
}

Code callFunction(const ExpCursor& call) {
  // Taken before the arguments are evaluated, so the release below also drops their values.
  const uint16_t mark = Mark();
  if (call.function == 0 || call.function > kFunctionCount) return err::SyntaxError;
  const FunctionEntry& f = kFunctions[call.function - 1];
  CallArgs a;
  a.name = tokenText(call);
  Code code = CollectArguments(call, f.evaluated, &a);
  // The count is checked after collecting, so an error while evaluating an argument is reported
  // before a wrong argument count.
  if (code == 0 && (a.count < f.low || a.count > f.high)) code = err::SyntaxError;
  if (code == 0) {
    const FunctionHandler handler = installed[call.function - 1];
    code = handler != nullptr ? handler(a) : f.handler(a);
  }
  // On an error, or when nothing was left above the mark, everything is released and there is no
  // result entry.
  if (code >= err::FirstError || Mark() == mark) {
    Release(mark);
    return code;
  }
  // The argument values and intermediates are dropped and the top entry is pushed back at the
  // mark; if that push fails, the call reports OutOfMemory.
  if (ReleasePush(mark, Top()).is_error()) return err::OutOfMemory;
  return code;
}

}  // namespace rt
