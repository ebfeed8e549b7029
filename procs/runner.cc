// Running procedures: runProcedure, CALL and LOCALVARS over the argument
// stack, and EXEC$'s runner in callback slot 1.
#include <cstring>

#include "expr/arguments.h"
#include "expr/evaluate.h"
#include "expr/numbers.h"
#include "expr/scanner.h"
#include "expr/variables.h"
#include "foundation/callbacks.h"
#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/separated_lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "procs/interpreter.h"
#include "procs/procedures.h"

namespace rt {

namespace {

// This counts the nested runProcedure calls; it is checked against kMaxProcedureRuns before a new
// level is entered.
uint16_t g_runs = 0;            // runs nested in one another
uint16_t g_argument_floor = 0;  // argument stack depth where the current CALL began

// One nested run for as long as it lives.
class RunLevel {
 public:
  // The destructor undoes the count on every return path of runProcedure.
  RunLevel() { g_runs++; }
  ~RunLevel() { g_runs--; }
  RunLevel(const RunLevel&) = delete;
  RunLevel& operator=(const RunLevel&) = delete;
};

// The argument stack of one CALL: its floor for the callee's LOCALVARS, and
// the stack dropped back to where it was when the CALL ends.
class ArgumentFrame {
 public:
  // The frame saves the stack depth and the caller's floor, then raises the floor to this depth.
  // The callee's LOCALVARS can then take only the values this CALL pushes, never those of an outer
  // CALL.
  ArgumentFrame() : depth_(EnvCount(kGroupProcedureArguments)), outer_(g_argument_floor) {
    g_argument_floor = depth_;
  }
  ~ArgumentFrame() {
    // The leftover arguments are dropped and the outer floor comes back, which keeps nested CALLs
    // balanced.
    EnvTruncate(kGroupProcedureArguments, depth_);
    g_argument_floor = outer_;
  }
  ArgumentFrame(const ArgumentFrame&) = delete;
  ArgumentFrame& operator=(const ArgumentFrame&) = delete;
  // Any value still above the depth after the run was not taken by the callee's LOCALVARS.
  bool Unused() const { return EnvCount(kGroupProcedureArguments) != depth_; }

 private:
  uint16_t depth_;
  uint16_t outer_;
};

// Pushes each value of the expression list, in order, as text.
Code PushValues(TextSlice values) {
  if (values.empty()) return 0;
  AreaMark mark;
  const ExpCursor list = init(values);
  if (list.error != 0) return list.error;
  const ArgumentList split = splitArguments(list);
  if (split.error != 0) return split.error;
  if (split.count > kMaxArguments) return SetErrorText(err::SyntaxError, values, false);
  for (uint16_t i = 0; i < split.count; i++) {
    AreaMark one;
    const TextSlice value =
        evaluateText(MakeText(list.text + split.spans[i].start, split.spans[i].length));
    if (value.is_error()) return SliceStatus(value);
    if (Code code = EnvPush(kGroupProcedureArguments, value)) return code;
  }
  return 0;
}

// A CALL item naming an entry or a file: its value when it is an expression
// that yields text, else the item as written.
TextSlice NameOf(TextSlice item) {
  if (item.empty() || yieldsText(item) != 1) return item;
  const TextSlice value = evaluateText(item);
  // If evaluation fails, the item is used as written.
  return value.is_error() ? item : value;
}

Code AssignLocal(TextSlice name, TextSlice value) {
  AreaMark mark;
  const uint16_t kind = classify(name);
  // Only integer, number and text names can take an argument; anything else gets TypeMismatch with
  // the name as the error text.
  if (kind != var::Integer && kind != var::Number && kind != var::Text) {
    return SetErrorText(err::TypeMismatch, name, false);
  }
  if (kind == var::Text) {
    if (Code code = Push(value)) return code;
  } else {
    int64_t number;
    // A numeric name parses the argument text, so a value that is not a number fails with
    // textToNumber's code.
    if (Code code = textToNumber(value, &number)) return code;
    if (Code code = pushValue(number)) return code;
  }
  return assign(name);
}

}  // namespace

Code runProcedure(TextSlice entry, TextSlice file, uint16_t flags) {
  if (g_runs >= kMaxProcedureRuns) {
    return SetErrorText(err::OutOfMemory, T("Procedure runs nested too deep"), false);
  }
  RunLevel level;
  const VariableSnapshot saved = snapshot();
  // err::Any marks that this run compiled no file of its own.
  Code compiled = err::Any;
  if (!file.empty()) {
    compiled = compileProcedureFile(file);
    if (compiled > kMaxProcedureHandle) return compiled;
  } else if (entry.empty()) {
    return err::SyntaxError;
  }
  Code code;
  // A file just compiled is the newest registration, so an empty entry starts that file.
  const EntryPoint found = findEntry(entry);
  if (found.handle == NotFound) {
    code = SetErrorText(err::SyntaxError, entry, false);
  } else {
    ProcedureRun run;
    // The run works on a copy, so its position and GOSUB returns leave the registered record
    // untouched.
    run.p = *registeredProcedure(found.handle);
    run.p.position = found.start;
    // The open-file sets are put back only for a run from the first statement, not for a DEF_FN
    // entry.
    run.flags = static_cast<uint16_t>((flags & runflag::kResult) |
                                      (entry.empty() ? compiledflag::kWholeRun : 0));
    code = runCompiled(&run);
  }
  // A file compiled for this run is released even when the run failed; the run's own error takes
  // precedence over a release error.
  if (compiled != err::Any) {
    const Code released = releaseProcedure(compiled);
    if (code == 0) code = released;
  }
  if (flags & runflag::kRestore) {
    const Code restored = restore(saved);
    if (code == 0) code = restored;
  }
  return code;
}

Code callProcedure(TextSlice call, TextSlice values, uint16_t flags) {
  AreaMark mark;
  ArgumentFrame frame;
  if (Code code = PushValues(values)) return code;
  const TextSlice restore_item = ListItem(call, ',', 3);
  // The restore item is optional: an empty item restores, and "entry,file,0" keeps the variables
  // made during the run.
  const bool restore = restore_item.empty() || evaluateInteger(restore_item) != 0;
  const TextSlice entry = NameOf(TrimText(ListItem(call, ',', 1), 3));
  const TextSlice file = NameOf(TrimText(ListItem(call, ',', 2), 3));
  const Code code = runProcedure(entry, file, flags | (restore ? runflag::kRestore : 0));
  // Leftover arguments count as an error only when the run itself succeeded; the frame then drops
  // them either way.
  if (code == 0 && frame.Unused()) return SetErrorText(err::SyntaxError, T("LOCALVARS"), false);
  return code;
}

Code assignLocals(TextSlice names) {
  // Names go from last to first because the stack's top holds the last value pushed: with values
  // 1,2 and "LOCALVARS A,B", B takes 2 and then A takes 1.
  for (uint16_t n = ListCount(names, ','); n > 0; n--) {
    AreaMark mark;
    const bool has_value = EnvCount(kGroupProcedureArguments) > g_argument_floor;
    const TextSlice value = has_value ? EnvTake(kGroupProcedureArguments) : T("");
    if (value.is_error()) return SliceStatus(value);
    if (Code code = AssignLocal(TrimText(ListItem(names, ',', n), 3), value)) return code;
  }
  return 0;
}

TextSlice execProcedure(TextSlice procedure, TextSlice arguments) {
  AreaMark mark;
  // Only the top result above the recorded depth is taken. Everything else the call pushed is
  // truncated away, so the group ends at its starting depth.
  const uint16_t results = EnvCount(kGroupProcedureResults);
  const Code code = callProcedure(procedure, arguments, runflag::kResult);
  TextSlice result = T("");
  if (code == 0 && EnvCount(kGroupProcedureResults) > results) {
    result = EnvTake(kGroupProcedureResults);
  }
  EnvTruncate(kGroupProcedureResults, results);
  // A failure comes back as an error value in the text result instead of a code.
  if (code != 0) return ErrorText(code);
  return mark.Result(result);
}

void InstallProcedureRunner() {
  CallbackSetAs<TextSlice(TextSlice, TextSlice)>(&execProcedure, kProcedureRunnerSlot);
}

}  // namespace rt
