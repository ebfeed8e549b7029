// Number functions: numeric input, sums over loops and the SQL nesting
// counter.
#include "expr/arrays.h"
#include "expr/evaluate.h"
#include "expr/function_call.h"
#include "expr/numbers.h"
#include "expr/variables.h"
#include "format/numeric_input.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"

namespace rt {

namespace {

constexpr int16_t kMaxSqlNesting = 8;

// The value of an expression evaluated for the sum, as a number.
Code PassValue(TextSlice expression, int64_t* v) {
  AreaMark mark;
  const Code code = evaluate(expression);
  if (code >= err::FirstError) return code;
  if (code == 1) return textToNumber(Top(), v);
  *v = valueOf(Top());
  return 0;
}

Code AddPass(TextSlice expression, int64_t* sum) {
  int64_t v;
  if (Code code = PassValue(expression, &v)) return code;
  if (__builtin_add_overflow(*sum, v, sum)) return err::ExpCalcError;
  return 0;
}

Code SetInteger(TextSlice name, int64_t value) {
  AreaMark mark;
  if (Code code = pushNumber(static_cast<int16_t>(value))) return code;
  return assign(name);
}

}  // namespace

// The numeric work array "_#": an element by number, by a numeric
// variable's position, "DIM" (defining it by the read) or "CLS" (zeroing a
// range of an existing one).
Code fnWork(const CallArgs& a) {
  const TextSlice work = T("_#");
  int64_t index = 0, offset;
  if (present(a, 0) && a.kind[0] == argkind::Number) {
    if (Code code = argInteger(a, 0, 0, &index)) return code;
  } else {
    TextSlice word;
    if (Code code = argText(a, 0, T(""), &word)) return code;
    const TextSlice upper = CaseText(word, 1);
    if (CompareText(upper, T("CLS")) == 0) {
      int64_t end, first;
      if (Code code = argInRange(a, 1, 0, 0, 65535, &end)) return code;
      if (Code code = argInRange(a, 2, 0, 0, 65535, &first)) return code;
      const Code code = fillElements(work, 0, static_cast<uint16_t>(first),
                                     end == 0 ? 65535 : static_cast<uint16_t>(end));
      if (code != 0 && code != err::DimStructError) return code;
      return pushValue(0);
    }
    if (CompareText(upper, T("DIM")) != 0) {
      const VariableRef ref = lookup(word);
      if (ref.kind != var::Number || ref.index == NotFound) {
        return pushValue(0);
      }
      index = ref.index;
    }
  }
  if (Code code = argInteger(a, 1, 0, &offset)) return code;
  const int64_t element = index + offset;
  return pushElement(work, &element, 1);
}

Code fnValn(const CallArgs& a) {
  TextSlice t, type;
  if (Code code = argText(a, 0, T(""), &t)) return code;
  if (Code code = argText(a, 1, T("N"), &type)) return code;
  const char letter = type.len == 1 ? static_cast<char>(type.at(0) & ~0x20) : 0;
  if (letter == 'D' || letter == 'M' || letter == 'Y' || letter == 'V') {
    return datePart(a, letter);
  }
  if (letter != 'N' || present(a, 2)) return err::SyntaxError;
  int64_t v;
  if (Code code = textToNumber(cleanNumericInput(t), &v)) return code;
  return pushValue(v);
}

// The loop counter is kept wide and written into the 16-bit variable each
// pass, so a limit of 32767 ends the loop instead of wrapping the variable.
Code fnAcum(const CallArgs& a) {
  const TextSlice expression = TrimText(a.raw[0], 3);
  const TextSlice var = TrimText(a.raw[1], 3);
  const TextSlice from = TrimText(a.raw[2], 3);
  int64_t sum = 0;
  if (a.count == 4) {
    if (classify(var) != var::Integer) return err::SyntaxError;
    {
      AreaMark mark;
      const TextSlice start = ConcatText(ConcatText(var, T("=")), from);
      if (start.is_error()) return SliceStatus(start);
      if (Code code = execute(start)) return code;
    }
    const int32_t limit = evaluateInteger(TrimText(a.raw[3], 3));
    for (int32_t i = evaluateInteger(var); i <= limit; i++) {
      if (Code code = AddPass(expression, &sum)) return code;
      if (Code code = SetInteger(var, i + 1)) return code;
    }
    return pushValue(sum);
  }
  // A condition and a step statement; passes are bounded so that a
  // condition that never turns false ends with 129 instead of hanging.
  for (uint32_t passes = 0;; passes++) {
    const Code holds = evaluateCondition(var);
    if (holds >= err::FirstError) return holds;
    if (holds != 1) break;
    if (passes >= kMaxLoopPasses) return err::LoopFailure;
    if (Code code = AddPass(expression, &sum)) return code;
    if (Code code = execute(from)) return code;
  }
  return pushValue(sum);
}

// Nothing runs inside the call, so only the nesting limit is checked.
Code fnSqlChild(const CallArgs&) {
  if (SysIntGet(sysvar::SqlStk) + 1 >= kMaxSqlNesting) return err::StrOutBound;
  return pushValue(0);
}

}  // namespace rt
