#include "expr/scanner.h"

#include <cstring>

#include "data/dictionary.h"
#include "expr/function_names.h"
#include "expr/kept_expression.h"
#include "expr/scan_text.h"
#include "format/field_format.h"
#include "foundation/string_area.h"

namespace rt {

namespace {

// Where the operand at the cursor's position lies, with its group and the
// operator or separator after it, and its kind as far as the text decides
// it; nothing is looked up.
struct Bounds {
  ExpCursor c;
  bool group = false;  // the name is followed by "("
  bool junk = false;   // characters between the group's ")" and the next delimiter
  uint16_t kind = 0;   // kinds::, or kKindOfField
};

bool IsOperatorSecond(char c) {
  return c != 0 && std::memchr(kOperatorSeconds, c, sizeof kOperatorSeconds - 1) != nullptr;
}

// The operand kind the token's text gives, or kKindOfField.
uint16_t TextKind(const ExpCursor& c) {
  const TextSlice token = tokenText(c);
  if (token.empty()) {
    return c.token_start < c.length && c.text[c.token_start] == '(' ? kinds::Group : kinds::Number;
  }
  // The first of these found anywhere in the token decides, in this order.
  enum : unsigned { kQuote = 1, kDollar = 2, kHash = 4, kBrace = 8 };
  unsigned seen = 0;
  for (const char ch : token) {
    switch (ch) {
      case '\'':
      case '"':
        seen |= kQuote;
        break;
      case '$':
        seen |= kDollar;
        break;
      case '#':
        seen |= kHash;
        break;
      case '{':
        seen |= kBrace;
        break;
      default:
        break;
    }
  }
  if (seen & kQuote) return kinds::Text;
  if (seen & kDollar) return kinds::TextVariable;
  if (seen & kHash) return kinds::NumberVariable;
  if (seen & kBrace) return kKindOfField;
  return token.at(0) >= 'A' ? kinds::Integer : kinds::Number;
}

Bounds FindBounds(ExpCursor c) {
  Bounds b;
  const uint16_t s = c.position < c.length ? c.position : c.length;
  c.token_start = s;
  c.group_length = 0;
  c.function = 0;
  c.op = ops::None;
  c.precedence = 0;
  uint16_t d = FindDelimiter(c.text, s, c.length);
  c.token_length = static_cast<uint16_t>((d == NotFound ? c.length : d) - s);
  if (d != NotFound && c.text[d] == '(') {
    b.group = true;
    const uint16_t close = MatchingClose(c.text, d, c.length);
    c.group_length = static_cast<uint16_t>((close == NotFound ? c.length : close) - d - 1);
    if (close == NotFound) {
      d = NotFound;
    } else {
      d = FindDelimiter(c.text, close + 1, c.length);
      b.junk = (d == NotFound ? c.length : d) > close + 1;
    }
  }
  if (d == NotFound) {
    c.position = c.length;
  } else if (c.text[d] == ';' || c.text[d] == ',') {
    c.position = static_cast<uint16_t>(d + 1);
  } else {
    const uint16_t n = d + 1 < c.length && IsOperatorSecond(c.text[d + 1]) ? 2 : 1;
    c.op = operatorNumber(c.text + d, n);
    c.precedence = operatorPrecedence(c.op);
    c.position = static_cast<uint16_t>(d + n);
  }
  b.c = c;
  return b;
}

Bounds Classified(const ExpCursor& c) {
  Bounds b = FindBounds(c);
  b.kind = TextKind(b.c);
  return b;
}

// Classified through the cursor's kept expression: a scan made before from
// the same position under the same length is taken, a new one stored.
Bounds KeptBounds(const ExpCursor& c) {
  const KeptExpression& e = *c.kept;
  const uint16_t s = c.position < c.length ? c.position : c.length;
  uint32_t& index = e.at[s];
  if (index != 0 && e.scans[index - 1].length == c.length) {
    const KeptScan& k = e.scans[index - 1];
    Bounds b;
    b.c = c;
    b.c.token_start = s;
    b.c.token_length = k.token_length;
    b.c.group_length = k.group_length;
    b.c.position = k.position;
    b.c.op = k.op;
    b.c.precedence = k.precedence;
    b.c.function = 0;
    b.group = k.group;
    b.junk = k.junk;
    b.kind = k.kind;
    return b;
  }
  const Bounds b = Classified(c);
  if (index == 0) {
    e.scans.push_back(KeptScan{c.length, b.c.token_length, b.c.group_length, b.c.position, b.c.op,
                               b.c.precedence, b.kind, b.group, b.junk});
    index = static_cast<uint32_t>(e.scans.size());
  }
  return b;
}

// The kind of a field reference, which it resolves into the cursor, or an
// error code of 128 or more.
uint16_t FieldKind(ExpCursor* c) {
  FieldInfo info;
  if (Code code = fieldReference(tokenText(*c), &info)) return code;
  c->field_file = info.file;
  c->field_type = info.type;
  c->field = info.field;
  return isTextType(info.type) ? kinds::TextField : kinds::Field;
}

}  // namespace

ExpCursor scan(ExpCursor c) {
  const Bounds b = c.kept != nullptr ? KeptBounds(c) : Classified(c);
  c = b.c;
  uint16_t kind = b.junk ? err::SyntaxError : b.kind == kKindOfField ? FieldKind(&c) : b.kind;
  if (kind < err::FirstError && b.group && c.token_length != 0) {
    c.function = functionNumber(tokenText(c));
    kind |= c.function != 0 ? kinds::Call : kinds::Indexed;
  }
  if (kind >= err::FirstError) {
    c.error = kind;
    c.kind = 0;
  } else {
    c.error = 0;
    c.kind = kind;
  }
  return c;
}

ExpCursor skipArgument(ExpCursor c) {
  do {
    c = scan(c);
  } while (c.error == 0 && c.op != ops::None);
  return c;
}

ExpCursor groupCursor(ExpCursor c) {
  const TextSlice inside = groupText(c);
  c.position = static_cast<uint16_t>(inside.ptr - c.text);
  c.length = static_cast<uint16_t>(c.position + inside.len);
  c.op = ops::None;
  c.token_start = 0;
  c.token_length = 0;
  c.group_length = 0;
  c.precedence = 0;
  return c;
}

TextSlice tokenText(const ExpCursor& c) {
  return MakeText(c.text + c.token_start, c.token_length);
}

TextSlice groupText(const ExpCursor& c) {
  // Clamped, so that a cursor whose operand has no group gives an empty view.
  const uint32_t start = c.token_start + c.token_length + 1u;
  if (start > c.length) return MakeText(c.text + c.length, 0);
  const uint32_t room = c.length - start;
  return MakeText(c.text + start, c.group_length < room ? c.group_length : room);
}

TextSlice tokenAt(TextSlice text, uint16_t offset) {
  if (text.is_error()) return text;
  ExpCursor c;
  c.text = text.ptr;
  c.length = text.len;
  c.position = offset;
  return tokenText(FindBounds(c).c);
}

uint16_t yieldsText(TextSlice text) {
  AreaMark mark;
  ExpCursor c = init(text);
  if (c.error != 0) return c.error;
  for (;;) {
    c = scan(c);
    if (c.error != 0) return c.error;
    // After a separator the next statement decides.
    if (c.op == ops::None && c.position < c.length) continue;
    if (c.op != ops::None && c.op != ops::Add && c.op != ops::Assign) return 0;
    if (c.kind != kinds::Group) return c.kind & kinds::Text;
    c = groupCursor(c);
  }
}

}  // namespace rt
