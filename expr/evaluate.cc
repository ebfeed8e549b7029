/*
 * Runs expression texts through runStatements and leaves one value on the string area. Each entry
 * goes through Run: on error it releases the area to the caller's mark, latches the code and sets
 * the error text; otherwise it narrows the area to one value. Kept expressions are prepared once
 * with init and then run from their stored text. The wrappers release the area with AreaMark and
 * turn the outcome into a truth value, an integer or a text.
 */
#include "expr/evaluate.h"

#include "expr/arrays.h"
#include "expr/exec.h"
#include "expr/kept_expression.h"
#include "expr/numbers.h"
#include "expr/scanner.h"
#include "expr/variables.h"
#include "format/numeric_input.h"
#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "foundation/text.h"

namespace rt {

namespace {

// Runs the statement list of a cursor made by init, or over a kept
// expression's text; `mark` is the string area's mark before init.
Code Run(const ExpCursor& c, uint16_t mark) {
  // An error from init means nothing runs; the area returns to the mark and the latched code is
  // returned.
  if (c.error != 0) {
    Release(mark);
    return LatchError(1, mod::ExpExec, c.error, c.error);
  }
  const Statements s = runStatements(c);
  LatchError(1, mod::ExpExec, s.error, 0);
  if (s.error >= err::FirstError) {
    // The error text runs from the failing statement's start to the end of the text.
    SetErrorText(s.error, MakeText(c.text + s.start, c.length - s.start), true);
    Release(mark);
    return s.error;
  }
  // The value sits above the pre-processed text when init made one.
  if (Mark() != mark + 1 && ReleasePush(mark, Top()).is_error()) return err::OutOfMemory;
  // A status of 0 or NullExpression reports the kind (0 number, 1 text); any other status below
  // 128 is returned as it is.
  return s.error != 0 && s.error != err::NullExpression ? s.error : s.kind;
}

TextSlice View(const std::string& s) {
  return TextOf(s);
}

// The condition's value from evaluate's code, the value on top.
Code Truth(Code code) {
  // A number gives 1 when nonzero and 0 when zero; codes from UserCanceled up are passed on, and
  // everything else, text included, gives 0.
  if (code == 0) return valueOf(Top()) != 0 ? 1 : 0;
  return code >= err::UserCanceled ? code : 0;
}

}  // namespace

Code evaluate(TextSlice expression) {
  const uint16_t mark = Mark();
  return Run(init(expression), mark);
}

Code evaluate(const KeptExpression& e) {
  // An AsText expression is evaluated from its source every time.
  if (e.form == KeptExpression::Form::AsText) return evaluate(View(e.source));
  const uint16_t mark = Mark();
  if (e.form == KeptExpression::Form::Unprepared) {
    // On an init error the form becomes AsText for good, and this call reports the error through
    // Run.
    const ExpCursor c = init(View(e.source));
    if (c.error != 0) {
      e.form = KeptExpression::Form::AsText;
      return Run(c, mark);
    }
    e.text.assign(c.text, c.length);
    // at gets one zero entry for each byte of the prepared text, plus one.
    e.at.assign(e.text.size() + 1u, 0);
    e.form = KeptExpression::Form::Kept;
    // The prepared text is now copied into the expression, so init's entries are released before
    // running.
    Release(mark);
  }
  ExpCursor c;
  c.text = e.text.data();
  c.length = static_cast<uint16_t>(e.text.size());
  c.kept = &e;
  return Run(c, mark);
}

Code execute(TextSlice expression) {
  AreaMark mark;
  const Code code = evaluate(expression);
  return code >= err::FirstError ? code : 0;
}

Code evaluateCondition(TextSlice expression) {
  // An empty text is true without evaluating; an error value still goes to evaluate.
  if (!expression.is_error() && expression.empty()) return 1;
  AreaMark mark;
  return Truth(evaluate(expression));
}

Code evaluateCondition(const KeptExpression& e) {
  if (e.source.empty()) return 1;
  AreaMark mark;
  return Truth(evaluate(e));
}

int16_t evaluateInteger(TextSlice expression) {
  AreaMark mark;
  // A text result or an error gives 0.
  return evaluate(expression) == 0 ? static_cast<int16_t>(topToInteger()) : 0;
}

TextSlice evaluateText(TextSlice expression) {
  AreaMark mark;
  const Code code = evaluate(expression);
  if (code == 0) return mark.Result(topToText());
  if (code == 1) return mark.Result(Top());
  return ErrorText(code);
}

TextSlice textIfTextual(TextSlice expression) {
  const uint16_t yields = yieldsText(expression);
  if (yields == 1) return evaluateText(expression);
  // yieldsText gives 0 for a numeric expression, which is returned unevaluated; any value other
  // than 0 or 1 is an error code.
  return yields == 0 ? expression : ErrorText(yields);
}

Code assignFromInput(TextSlice name, TextSlice input, bool raw) {
  AreaMark mark;
  const uint16_t kind = classify(name);
  if (kind == var::None) return err::SyntaxError;
  // Scanned as an operand, so that an array element finds its indices.
  const ExpCursor target = scan(init(name));
  if (target.error != 0) return target.error;
  const bool text_target = (target.kind & kinds::Text) != 0;
  if (raw || text_target) {
    if (Code code = Push(input)) return code;
    // Raw input meant for a numeric target is pushed but refused as a type mismatch.
    if (!text_target) return err::TypeMismatch;
  } else {
    int64_t v;
    Code code = textToNumber(cleanNumericInput(input), &v);
    if (code == 0) code = pushValue(v);
    if (code != 0) return code;
  }
  return kind == var::Array ? writeElement(target) : assign(name);
}

}  // namespace rt
