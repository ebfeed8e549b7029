/*
 * Recognizes two statement shapes by scanning the text directly, then runs them without the
 * general evaluator. fastFormOf scans once and records the operator number, the name length and
 * the operator length in a FastForm. fastCondition and fastStep later take the same text with that
 * FastForm, look the variable up, parse the literal at the recorded offset and apply the shared
 * numeric arithmetic. Any failure at run time (a missing variable, the wrong kind, a bad literal
 * or an arithmetic error) answers kNotFast, and the caller then falls back to the evaluator.
 */
#include "procs/fast_statements.h"

#include "expr/arithmetic.h"
#include "expr/numbers.h"
#include "expr/operators.h"
#include "expr/variables.h"

namespace rt {

namespace {

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The length of a plain variable name at the start of `t`: a letter, then
// letters, digits and "_", and an optional "#"; 0 when there is none.
uint16_t NameLength(TextSlice t) {
  if (t.empty() || !IsLetter(t.ptr[0])) return 0;
  uint16_t n = 1;
  while (n < t.len && (IsLetter(t.ptr[n]) || IsDigit(t.ptr[n]) || t.ptr[n] == '_')) n++;
  if (n < t.len && t.ptr[n] == '#') n++;
  // A name longer than 255 counts as none, because FastForm keeps the length in a uint8_t.
  return n <= 255 ? n : 0;
}

// Digits with at most one "." among them, and nothing else.
bool IsPlainLiteral(TextSlice t) {
  if (t.empty() || !IsDigit(t.ptr[0])) return false;
  bool point = false;
  for (uint16_t i = 1; i < t.len; i++) {
    // Only the first '.' is accepted; a second one fails the digit test, so "12.5" passes and
    // "1.2.3" does not.
    if (t.ptr[i] == '.' && !point) {
      point = true;
    } else if (!IsDigit(t.ptr[i])) {
      return false;
    }
  }
  return true;
}

TextSlice From(TextSlice t, uint16_t at) {
  return MakeText(t.ptr + at, t.len - at);
}

bool IsComparison(uint16_t op) {
  // Assign's number lies inside the comparison range, so it is excluded explicitly.
  return op >= ops::Greater && op <= ops::NotEqual && op != ops::Assign;
}

// The value of an existing numeric or integer variable.
bool VariableValue(TextSlice name, int64_t* value, VariableRef* ref) {
  *ref = lookup(name);
  if (ref->index == NotFound) return false;
  if (ref->kind == var::Number) {
    *value = getNumber(ref->index);
    return true;
  }
  if (ref->kind == var::Integer) {
    *value = integerToNumber(getInteger(ref->index));
    return true;
  }
  return false;
}

}  // namespace

FastForm fastFormOf(TextSlice text) {
  FastForm f;
  const uint16_t name = NameLength(text);
  // The shortest form is the name plus two characters, as in "N<1"; shorter text stays kNone.
  if (name == 0 || name + 2u > text.len) return f;
  const TextSlice rest = From(text, name);
  // An '=' followed by a second '=' is a comparison, handled below, and not an assignment.
  if (rest.ptr[0] == '=' && rest.ptr[1] != '=') {
    // NAME#=NAME#+LITERAL
    const TextSlice right = From(rest, 1);
    // In "I#=I#+1" the name length is 2 and right is "I#+1": the same name, then '+' at right[2],
    // then the literal "1". The sign is the one-character operator.
    if (text.ptr[name - 1] != '#' || right.len < name + 2u ||
        View(MakeText(right.ptr, name)) != View(MakeText(text.ptr, name)) ||
        (right.ptr[name] != '+' && right.ptr[name] != '-') ||
        !IsPlainLiteral(From(right, static_cast<uint16_t>(name + 1)))) {
      return f;
    }
    return FastForm{fastshape::kStep, static_cast<uint8_t>(operatorNumber(right.ptr + name, 1)),
                    static_cast<uint8_t>(name), 1};
  }
  // The operator is two characters when its second one is '=' or '>'. In "N>=3" op_length is 2 and
  // the literal is "3".
  const uint16_t op_length = rest.len > 1 && (rest.ptr[1] == '=' || rest.ptr[1] == '>') ? 2 : 1;
  const uint16_t op = operatorNumber(rest.ptr, op_length);
  if (!IsComparison(op) || !IsPlainLiteral(From(rest, op_length))) return f;
  return FastForm{fastshape::kCompare, static_cast<uint8_t>(op), static_cast<uint8_t>(name),
                  static_cast<uint8_t>(op_length)};
}

Code fastCondition(TextSlice text, FastForm f) {
  int64_t a, b, result;
  VariableRef ref;
  // The name is re-sliced from the text by its recorded length, so the text must be the one
  // fastFormOf saw.
  if (!VariableValue(MakeText(text.ptr, f.name_length), &a, &ref)) return kNotFast;
  if (textToNumber(From(text, static_cast<uint16_t>(f.name_length + f.op_length)), &b) != 0 ||
      applyNumbers(f.op, a, b, &result) != 0) {
    return kNotFast;
  }
  return result != 0 ? 1 : 0;
}

Code fastStep(TextSlice text, FastForm f, int64_t* value) {
  int64_t a, b;
  VariableRef ref;
  // Only number variables are stepped here, since setNumber writes the result back; integer
  // variables go to the evaluator.
  if (!VariableValue(MakeText(text.ptr, f.name_length), &a, &ref) || ref.kind != var::Number) {
    return kNotFast;
  }
  // The literal starts past the name, '=', the name again and the sign. For "I#=I#+1" that is
  // 2*2+2 = 6, which leaves "1".
  if (textToNumber(From(text, static_cast<uint16_t>(2 * f.name_length + 2)), &b) != 0 ||
      applyNumbers(f.op, a, b, value) != 0) {
    return kNotFast;
  }
  setNumber(ref.index, *value);
  return 0;
}

}  // namespace rt
