#include "expr/exec.h"

#include <cstring>

#include "data/record_buffers.h"
#include "expr/arguments.h"
#include "expr/arithmetic.h"
#include "expr/arrays.h"
#include "expr/constants.h"
#include "expr/evaluate.h"
#include "expr/functions.h"
#include "expr/numbers.h"
#include "expr/variables.h"
#include "foundation/callbacks.h"
#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/text.h"

namespace rt {

namespace {

uint16_t g_depth = 0;

// One level of nesting for as long as it lives.
class Nesting {
 public:
  Nesting() { g_depth++; }
  ~Nesting() { g_depth--; }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;
  bool tooDeep() const { return g_depth > kMaxExpressionDepth; }
};

bool IsNumericFieldType(char type) {
  return type != 0 && std::memchr("NL123456789", type, 11) != nullptr;
}

// Adds the failing operand's token to the error text, unless the text is
// that token already (as a number literal's conversion leaves it).
void NoteToken(const ExpCursor& c) {
  const TextSlice token = tokenText(c);
  if (token.empty()) return;
  if (CompareText(EnvGet(slot::kMessagesGroup, slot::kErrorText), token) == 0) return;
  SetErrorText(c.error, token, true);
}

Code PushGroup(ExpCursor* c) {
  const Statements inside = runStatements(groupCursor(*c));
  c->kind = inside.kind;
  return inside.error == err::NullExpression ? 0 : inside.error;
}

Code PushLiteral(const ExpCursor& c) {
  const TextSlice token = tokenText(c);
  uint16_t constant;
  if (namedConstant(token, &constant)) return pushValue(constant * scale());
  int64_t v;
  if (Code code = textToNumber(token, &v)) return code;
  return pushValue(v);
}

// A field's text; a number for a numeric field type, which alone keeps the
// kind Field; the file's number for {FILE}. The field is the one the scan
// just resolved.
Code PushField(ExpCursor* c) {
  if (c->field == 0) return pushNumber(c->field_file);
  const TextSlice text = readField(c->field_file, c->field);
  if (text.is_error()) return SliceStatus(text);
  if (!IsNumericFieldType(c->field_type)) {
    c->kind = kinds::TextField;
    return 0;
  }
  c->kind = kinds::Field;
  int64_t v;
  if (Code code = textToNumber(text, &v)) return code;
  return pushValue(v);
}

// An indexed name beginning with "_" goes to the application's handler with
// its index values; any other is an array element.
Code PushIndexedName(const ExpCursor& c) {
  const TextSlice name = tokenText(c);
  if (name.ptr[0] != '_') return readElement(c);
  auto* handler = CallbackGetAs<TextSlice(TextSlice, const TextSlice*, uint16_t)>(kIndexedNameSlot);
  if (handler == nullptr) return c.kind & kinds::Text ? Push(T("")) : pushValue(0);
  const ExpCursor group = groupCursor(c);
  const ArgumentList list = splitArguments(group);
  if (list.error != 0) return list.error;
  if (list.count > kMaxArguments) return err::SyntaxError;
  TextSlice values[kMaxArguments];
  for (uint16_t i = 0; i < list.count; i++) {
    values[i] = evaluateText(MakeText(group.text + list.spans[i].start, list.spans[i].length));
    if (values[i].is_error()) return SliceStatus(values[i]);
  }
  const TextSlice answer = handler(name, values, list.count);
  if (answer.is_error()) return SliceStatus(answer);
  if (c.kind & kinds::Text) return Push(answer);
  int64_t v;
  if (Code code = textToNumber(answer, &v)) return code;
  return pushValue(v);
}

Code PushOperand(ExpCursor* c) {
  if (c->kind & kinds::Group) return PushGroup(c);
  if (c->token_length == 0) {
    const Code code = pushValue(0);
    return code != 0 ? code : err::NullExpression;
  }
  if (c->kind & kinds::Indexed) return PushIndexedName(*c);
  if (c->kind & kinds::Call) return callFunction(*c);
  switch (c->kind) {
    case kinds::Field:
    case kinds::TextField:
      return PushField(c);
    case kinds::Integer:
    case kinds::TextVariable:
    case kinds::NumberVariable:
      return read(tokenText(*c));
    case kinds::Text:
      return SliceStatus(NormalizeWord(tokenText(*c)));
    case kinds::Number:
      return PushLiteral(*c);
    default:
      return err::SyntaxError;
  }
}

// The value of an operation on the left and right values, which it replaces
// (`below` is the entry under the left value).
Code Apply(uint16_t op, TextSlice left, uint16_t left_kind, uint16_t below, ExpCursor* r) {
  const TextSlice right = Top();
  const bool left_text = (left_kind & kinds::Text) != 0;
  const bool right_text = (r->kind & kinds::Text) != 0;
  int64_t result;
  if (left_text && right_text) {
    if (op == ops::Add) {
      // Both lie just above `below`; the concatenation is built over them.
      Release(below);
      r->kind = kinds::Text;
      return PushConcat(left, right);
    }
    bool truth;
    if (Code code = compareTexts(op, left, right, &truth)) return code;
    result = truth ? scale() : 0;
  } else if (!left_text && (!right_text || left_kind == kinds::Field)) {
    int64_t b = valueOf(right);
    if (right_text) {
      if (Code code = textToNumber(right, &b)) return code;
    }
    if (Code code = applyNumbers(op, valueOf(left), b, &result)) return code;
  } else {
    return err::TypeMismatch;
  }
  r->kind = kinds::Number;
  Release(below);
  return pushValue(result);
}

// Assigns the value on top to the target; the value stays. A value that is
// itself followed by "=" (A=B=5) is assigned first, right to left.
Code Assign(const ExpCursor& target, ExpCursor* r) {
  if (r->op == ops::Assign) {
    *r = climb(*r, 0);
    if (r->error != 0) return r->error;
  }
  const bool text = (r->kind & kinds::Text) != 0;
  const TextSlice name = tokenText(target);
  if (target.kind & kinds::Indexed) {
    // An element takes the type its name gives, as a variable does.
    return text == ((target.kind & kinds::Text) != 0) ? writeElement(target) : err::TypeMismatch;
  }
  switch (target.kind) {
    case kinds::Field:
    case kinds::TextField: {
      AreaMark mark;
      return setFieldByReference(name, text ? Top() : topToText());
    }
    case kinds::Integer:
    case kinds::NumberVariable:
      return text ? err::TypeMismatch : assign(name);
    case kinds::TextVariable:
      return text ? assign(name) : err::TypeMismatch;
    default:
      return err::SyntaxError;
  }
}

}  // namespace

ExpCursor operand(ExpCursor c) {
  Nesting nesting;
  c = scan(c);
  if (c.error == 0 && nesting.tooDeep()) {
    c.error = err::MemoryOverflow;
  } else if (c.error == 0 && c.op != ops::Assign) {
    const uint16_t mark = Mark();
    Code code = PushOperand(&c);
    if (code >= err::FirstError) {
      Release(mark);
    } else if (Mark() != mark + 1) {
      // Exactly one value: the last one pushed, or an empty one.
      const TextSlice value = Mark() > mark ? Top() : T("");
      if (ReleasePush(mark, value).is_error()) code = err::OutOfMemory;
    }
    c.error = code;
  }
  if (c.error >= err::FirstError) NoteToken(c);
  return c;
}

ExpCursor climb(ExpCursor c, uint16_t minimum) {
  Nesting nesting;
  if (nesting.tooDeep()) c.error = err::MemoryOverflow;
  while (c.error < err::FirstError && c.op != ops::None && c.precedence >= minimum) {
    const uint16_t op = c.op;
    const bool assigning = op == ops::Assign;
    const uint16_t below = static_cast<uint16_t>(Mark() - 1);
    const TextSlice left = Top();
    const uint16_t left_kind = c.kind;
    ExpCursor r = operand(c);
    if (r.error == err::NullExpression &&
        (r.op == ops::None || (!assigning && (left_kind & kinds::Text)))) {
      r.error = err::SyntaxError;  // nothing after an operator, or minus after a text
    } else if (r.error == 0 && r.op == ops::Assign && !assigning) {
      r.error = err::SyntaxError;  // an assignment inside an operation
    } else {
      while (r.error < err::FirstError &&
             (r.precedence > c.precedence || r.error == err::NullExpression)) {
        r = climb(r, r.precedence);
      }
    }
    if (assigning && r.error == err::TypeWarning) r.error = err::TypeMismatch;
    if (r.error == 0) {
      r.error = assigning ? Assign(c, &r) : Apply(op, left, left_kind, below, &r);
    } else if (r.error < err::FirstError && !assigning) {
      // A status skips the operator; the right value stands for both.
      if (ReleasePush(below, Top()).is_error()) r.error = err::OutOfMemory;
    }
    c = r;
  }
  c.kind &= kinds::Text;
  return c;
}

Statements runStatements(ExpCursor c) {
  Statements out;
  const uint16_t base = Mark();
  if (Code code = Push(T(""))) {
    out.error = code;
    return out;
  }
  do {
    out.start = c.position;
    c.error = 0;
    c = climb(operand(c), 0);
    if (c.error < err::FirstError && Mark() != base + 1 && ReleasePush(base, Top()).is_error()) {
      c.error = err::OutOfMemory;
    }
  } while (c.position < c.length && c.error != err::UserCanceled && c.error < err::FirstError);
  out.error = c.error;
  out.kind = c.kind & kinds::Text;
  if (out.error >= err::FirstError) {
    Release(base);
  } else if (out.kind == kinds::Text && out.error == err::TypeWarning) {
    out.error = ReleasePush(base, T("")).is_error() ? err::OutOfMemory : 0;
  }
  return out;
}

}  // namespace rt
