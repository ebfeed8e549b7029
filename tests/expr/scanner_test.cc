// The scanner: validation and pre-processing, tokens, operators, operand
// kinds, and the cursor steps the evaluator drives.
#include "expr/scanner.h"

#include <cstdio>
#include <string>

#include "foundation/error_latch.h"
#include "foundation/separated_lists.h"
#include "foundation/string_area.h"
#include "tests/expr/expr_fixture.h"

namespace rt {
namespace {

class ScannerTest : public ExprTest {
 protected:
  // One scan as "token(group) k<kind> f<function> o<op> e<error>", leaving
  // out what is 0.
  static std::string Step(const ExpCursor& c) {
    // Formats as "token(group) k<kind>", adding the function, op and error numbers only when they
    // are not 0; e.g. "fn$trim('a';'FIT') k23 f19".
    std::string s = Str(tokenText(c));
    if (c.kind & (kinds::Group | kinds::Call | kinds::Indexed)) s += "(" + Str(groupText(c)) + ")";
    char tail[48];
    std::snprintf(tail, sizeof tail, " k%x", c.kind);
    s += tail;
    if (c.function != 0) s += " f" + std::to_string(c.function);
    if (c.op != 0) s += " o" + std::to_string(c.op);
    if (c.error != 0) s += " e" + std::to_string(c.error);
    return s;
  }

  // Every scan of an expression, joined with " | ", until an error or the
  // end; "init e<code>" when the text does not validate.
  static std::string Walk(const char* text) {
    // AreaMark frees the string area on return. The guard of length+2 scans turns a scanner that
    // stops advancing into "... did not end" instead of an endless loop.
    AreaMark mark;
    ExpCursor c = init(T(text));
    if (c.error != 0) return "init e" + std::to_string(c.error);
    std::string out;
    for (int guard = 0; guard <= c.length + 1; guard++) {
      c = scan(c);
      out += (out.empty() ? "" : " | ") + Step(c);
      if (c.error != 0 || (c.op == ops::None && c.position >= c.length)) return out;
    }
    return out + " ... did not end";
  }
};

TEST_F(ScannerTest, Tokenisation) {
  struct Case {
    const char* text;
    const char* steps;
  } cases[] = {
      // Operands and groups.
      {"2*(3+4)", "2 k0 o1 | (3+4) k40"},
      {"((1)+2)*3", "((1)+2) k40 o1 | 3 k0"},
      {"A+B", "A k2 o6 | B k2"},
      {"a$=b#", "a$ k3 o8 | b# k6"},
      {"X#1<>Y$Z", "X#1 k6 o14 | Y$Z k3"},
      {"12.5D3", "12.5D3 k0"},
      {"", " k0"},
      {"-5", " k0 o7 | 5 k0"},
      {"2*-3", "2 k0 o1 |  k0 o7 | 3 k0"},
      {"[x]+?", "[x] k2 o6 | ? k0"},
      {"\xE9t\xE9", "\xE9t\xE9 k2"},
      // Quotes: nothing inside is seen; an unclosed quote hides the rest.
      {"'a+b'+X", "'a+b' k1 o6 | X k2"},
      {"\"it's\"+'say \"x(\"'", "\"it's\" k1 o6 | 'say \"x(\"' k1"},
      {"'$#{'", "'$#{' k1"},
      {"'ab+c", "'ab+c k1"},
      {"A$'x'#", "A$'x'# k1"},
      // Calls, indexed names and their groups.
      {"fn$trim('a';'FIT')", "fn$trim('a';'FIT') k23 f19"},
      {"FN#VALN(X)*2", "FN#VALN(X) k26 f5 o1 | 2 k0"},
      {"ARR(1;(2,3))+1", "ARR(1;(2,3)) k12 o6 | 1 k0"},
      {"T$(I)", "T$(I) k13"},
      {"_$(.envvar;')')", "_$(.envvar;')') k23 f28"},
      {"F()", "F() k12"},
      {"F(1)X+2", "F k0 o6 e147"},
      {"F(1)(2)", "F(1) k12 | 2 k0"},
      // Separators end a statement and are consumed.
      {"A;B,C", "A k2 | B k2 | C k2"},
      {"A:B", "A k2 | B k2"},
      {"(A):B", "(A) k40 | B k2"},
      // Named constants are number operands; text constants text variables.
      {".datey*2", ".datey k0 o1 | 2 k0"},
      {".lf$+A$", ".lf$ k3 o6 | A$ k3"},
      // Field references, by name or number, text or numeric.
      {"NAME{2}", "NAME{2} k9"},
      {"NAME{clients}", "NAME{clients} k9"},
      {"BALANCE{2}+1", "BALANCE{2} k8 o6 | 1 k0"},
      {"3{2}", "3{2} k9"},
      {"CODE{1}=PRICE{1}", "CODE{1} k9 o8 | PRICE{1} k8"},
      {"{2}", "{2} k8"},
      {"NAME{31}", "NAME{31} k0 e161"},
      {"NAME{2", "NAME{2 k0 e147"},
      {"NOPE{2}", "NOPE{2} k0 e147"},
      {"A+NAME{2}x", "A k2 o6 | NAME{2}x k0 e147"},
      // Macros are scanned as their expansion.
      {"_ACCEPT$(NAME)", "FN$TRIM(FN$PARM(_$(.envvar;.dialog);NAME);'FIT') k23 f19"},
  };
  // A unary minus scans as an empty number operand carrying op 7, as the "-5" and "2*-3" rows
  // show.
  for (const Case& c : cases) EXPECT_EQ(Walk(c.text), c.steps) << c.text;
}

TEST_F(ScannerTest, EveryOperatorWithItsNumberAndPrecedence) {
  // Indexed by operator number minus one, because the items of kOperatorList are numbered from 1.
  const uint16_t precedence[] = {4, 4, 4, 4, 4, 3, 3, 0, 2, 2, 2, 2, 2, 2, 1, 5, 1, 1, 1, 1};
  for (uint16_t n = 1; n <= ops::Count; n++) {
    // Each text is A, the n-th operator, then B. After one scan the position stands on B, one byte
    // before the end, whatever the operator's width.
    const std::string text = "A" + Str(ListItem(T(kOperatorList), ',', n)) + "B";
    AreaMark mark;
    ExpCursor c = scan(init(Bytes(text)));
    EXPECT_EQ(c.op, n) << text;
    EXPECT_EQ(c.precedence, precedence[n - 1]) << text;
    EXPECT_EQ(c.position, text.size() - 1) << text;
    EXPECT_EQ(Str(tokenText(scan(c))), "B") << text;
  }
  // Pairs that are no operator end the statement and are consumed whole.
  for (const char* text : {"X=<Y", "X=>Y", "X+=Y", "X:=Y", "X&|Y", "X<<Y"}) {
    EXPECT_EQ(Walk(text), "X k2 | Y k2") << text;
  }
  // "==" is an operator of its own (o11), but "<>=" splits into <> and then an = that acts on an
  // empty operand.
  EXPECT_EQ(Walk("X==Y"), "X k2 o11 | Y k2");
  EXPECT_EQ(Walk("A<>=B"), "A k2 o14 |  k0 o8 | B k2");
}

TEST_F(ScannerTest, InitValidatesAndPreprocesses) {
  struct Case {
    const char* text;
    Code error;
    const char* result;  // the cursor's text, or the error text
  } cases[] = {
      {"A+ B", 0, "A+B"},
      {"A +B", 0, "A+B"},
      {" -A  * ( B )", 0, "-A*(B)"},
      {"'a b' + \"c d\"", 0, "'a b'+\"c d\""},
      {"A+'x y", 0, "A+'x y"},
      {"   ", 0, ""},
      {"A B+C", err::SyntaxError, "B+C"},
      {"A+B ", err::SyntaxError, ""},
      {" A", err::SyntaxError, "A"},
      {"A 'x'", err::SyntaxError, "'x'"},
      {"FN$TRIM(A) B", 0, "FN$TRIM(A)B"},
      {"((A)", err::LoopFailure, "((A)"},
      {"(A B", err::LoopFailure, "(A B"},
      {"A)+(B", 0, "A)+(B"},
      {"'(('+A", 0, "'(('+A"},
      // Input macros, the number form first, outside quotes only.
      {"_ACCEPT$(NAME)", 0, "FN$TRIM(FN$PARM(_$(.envvar;.dialog);NAME);'FIT')"},
      {"_ACCEPT#(QTY;X)+1", 0, "FN#VALN(FN$TRIM(FN$PARM(_$(.envvar;.dialog);QTY);'FIT'))+1"},
      {"_ACCEPT# ( Q )", 0, "FN#VALN(FN$TRIM(FN$PARM(_$(.envvar;.dialog);Q);'FIT'))"},
      {"_ACCEPT#(_ACCEPT$(A))", 0,
       "FN#VALN(FN$TRIM(FN$PARM(_$(.envvar;.dialog);"
       "FN$TRIM(FN$PARM(_$(.envvar;.dialog);A);'FIT'));'FIT'))"},
      {"'_ACCEPT$(A)'", 0, "'_ACCEPT$(A)'"},
      {"_ACCEPT$(1;2;3;4;5;6)", 0, "FN$TRIM(FN$PARM(_$(.envvar;.dialog);1);'FIT')"},
      {"_ACCEPT$(1;2;3;4;5;6;7)", err::SyntaxError, "_ACCEPT$(1;2;3;4;5;6;7)"},
      {"X+_ACCEPT$()", err::SyntaxError, "_ACCEPT$()"},
      {"_ACCEPT$(;B)", err::SyntaxError, "_ACCEPT$(;B)"},
      {")_ACCEPT$(A", err::SyntaxError, "_ACCEPT$(A"},
  };
  for (const Case& c : cases) {
    // The error text is cleared so that each failing case is compared only with its own text. The
    // Mark check requires a failed init to free what it took.
    SetErrorText(0, T(""), false);
    const uint16_t mark = Mark();
    const ExpCursor cursor = init(T(c.text));
    EXPECT_EQ(cursor.error, c.error) << c.text;
    if (c.error == 0) {
      // On success the cursor holds the preprocessed text: spaces beside operators and parentheses
      // are removed and macros are expanded, e.g. " -A  * ( B )" becomes "-A*(B)".
      EXPECT_EQ(Str(MakeText(cursor.text, cursor.length)), c.result) << c.text;
      EXPECT_EQ(cursor.position, 0) << c.text;
    } else {
      EXPECT_EQ(ErrorTextNow(), c.result) << c.text;
      EXPECT_EQ(Mark(), mark) << c.text;
    }
    Release(mark);
  }
}

TEST_F(ScannerTest, InitUsesTheTextInPlaceUnlessItIsRewritten) {
  const TextSlice plain = T("A*(B+1)");
  const uint16_t mark = Mark();
  ExpCursor c = init(plain);
  // Text that needs no rewrite is used in place and takes no string area entry. A rewrite pushes
  // one entry, and several macro rounds still leave only one.
  EXPECT_EQ(c.text, plain.ptr);
  EXPECT_EQ(Mark(), mark);
  c = init(T("A * B"));
  EXPECT_EQ(Mark(), mark + 1);
  EXPECT_EQ(c.text, Top().ptr);
  Release(mark);
  c = init(T("_ACCEPT$(A) + _ACCEPT#(B)"));
  EXPECT_EQ(Mark(), mark + 1) << "one entry, however many rounds";
  Release(mark);

  // An error slice passed to init gives back its code with length 0, and a scan of that cursor
  // stays at position 0.
  c = init(ErrorText(err::BadInputData));
  EXPECT_EQ(c.error, err::BadInputData);
  EXPECT_EQ(c.length, 0);
  EXPECT_EQ(scan(c).position, 0);
}

TEST_F(ScannerTest, MacroExpansionThatWouldPassTheTextLimitIsRefused) {
  std::string text;
  while (text.size() < 60000) text += "_ACCEPT$(A);";
  const uint16_t mark = Mark();
  const ExpCursor c = init(Bytes(text));
  EXPECT_EQ(c.error, err::StringTooLong);
  EXPECT_EQ(Mark(), mark);
}

TEST_F(ScannerTest, FieldReferenceErrorSetsItsText) {
  SetErrorText(0, T(""), false);
  // A field reference with an unknown name gets through init and fails at scan, which sets the
  // error text to "Field:" plus the reference.
  EXPECT_EQ(scan(init(T("NOPE{2}"))).error, err::SyntaxError);
  EXPECT_EQ(ErrorTextNow(), "Field:NOPE{2}");
}

TEST_F(ScannerTest, ScanPastTheEndGivesAnEmptyOperand) {
  ExpCursor c = init(T("A+"));
  // The two scans consume A and then the '+', leaving the empty operand at offset 2. A position
  // past the end is then pulled back to the length, 2.
  c = scan(scan(c));
  EXPECT_EQ(c.token_start, 2);
  EXPECT_EQ(c.token_length, 0);
  EXPECT_EQ(c.kind, kinds::Number);
  EXPECT_EQ(c.op, ops::None);
  c.position = 60000;
  c = scan(c);
  EXPECT_EQ(c.position, 2);
  EXPECT_EQ(c.token_start, 2);
}

TEST_F(ScannerTest, SkipArgumentStandsAfterTheNextSeparator) {
  // Only top-level separators count, so the ';' inside (C;D) is passed over. The cursor ends at
  // 12, just past the ';' at 11, and its last token is E.
  ExpCursor c = init(T("A+B*(C;D)-E;F,G"));
  c = skipArgument(c);
  EXPECT_EQ(c.position, 12);
  EXPECT_EQ(Str(tokenText(c)), "E");
  EXPECT_EQ(Str(tokenText(skipArgument(c))), "F");
  // Stops at an error; at the end it scans the empty operand once.
  c = skipArgument(init(T("A+NOPE{2}+1;B")));
  EXPECT_EQ(c.error, err::SyntaxError);
  c = init(T("A"));
  c.position = 1;
  c = skipArgument(c);
  EXPECT_EQ(c.position, 1);
  EXPECT_EQ(c.error, 0);
}

TEST_F(ScannerTest, GroupCursorWalksInsideTheParentheses) {
  // The first scan consumes X and the ';', and the second reads the call. The group cursor starts
  // at 10, just past "X;FN$MIDS(", and ends at 15, the index of the closing parenthesis.
  ExpCursor call = scan(init(T("X;FN$MIDS(A;B+1)*2")));
  call = scan(call);
  ASSERT_EQ(call.kind, kinds::TextVariable | kinds::Call);
  ExpCursor g = groupCursor(call);
  EXPECT_EQ(g.position, 10);
  EXPECT_EQ(g.length, 15);
  EXPECT_EQ(g.kind, call.kind);
  EXPECT_EQ(g.function, 17);
  EXPECT_EQ(g.op, 0);
  EXPECT_EQ(g.token_length, 0);
  std::string steps;
  // The ';' inside the group is consumed as a separator, so B follows A with no op between them.
  for (g = scan(g); true; g = scan(g)) {
    steps += Step(g) + " | ";
    if (g.op == ops::None && g.position >= g.length) break;
  }
  EXPECT_EQ(steps, "A k2 | B k2 o6 | 1 k0 | ");

  // A group of a bare "(" and an operand without a group.
  g = groupCursor(scan(init(T("(A+1)"))));
  EXPECT_EQ(Str(MakeText(g.text + g.position, g.length - g.position)), "A+1");
  g = groupCursor(scan(init(T("A"))));
  EXPECT_EQ(g.position, g.length);
  EXPECT_LE(g.length, 1);
}

// tokenAt reads the raw text without validating it: "A B" is one token with its space, "NOPE{2}"
// is not resolved, and an offset at or past the end gives the empty token.
TEST_F(ScannerTest, TokenAtReadsTheTextAsItStands) {
  struct Case {
    const char* text;
    uint16_t offset;
    const char* token;
  } cases[] = {
      {"A+FN$X(1)*2", 0, "A"},
      {"A+FN$X(1)*2", 2, "FN$X"},
      {"'a+b'+c", 0, "'a+b'"},
      {"A B+C", 0, "A B"},
      {"A+B", 3, ""},
      {"A+B", 900, ""},
      {"NOPE{2}", 0, "NOPE{2}"},
      {"(A)", 0, ""},
  };
  SetErrorText(0, T(""), false);
  for (const Case& c : cases) {
    EXPECT_EQ(Str(tokenAt(T(c.text), c.offset)), c.token) << c.text << " at " << c.offset;
  }
  EXPECT_EQ(ErrorTextNow(), "") << "nothing is resolved";
  // An error slice passed in comes back carrying its status.
  EXPECT_EQ(SliceStatus(tokenAt(ErrorText(145), 0)), 145);
}

TEST_F(ScannerTest, YieldsText) {
  struct Case {
    const char* text;
    uint16_t result;
  } cases[] = {
      {"'abc'", 1},       {"A$", 1},         {"A$ + 'x'", 1}, {"A$='x'", 1},
      {"A$=='x'", 0},     {"A$>B$", 0},      {"A$*2", 0},     {"A#+1", 0},
      {"1", 0},           {"", 0},           {"-A$", 0},      {"FN$TRIM(X)", 1},
      {"FN#SLEN(X)", 0},  {"T$(3)", 1},      {".lf$", 1},     {"NAME{2}", 1},
      {"BALANCE{2}", 0},  {"A;B$", 1},       {"A$;B", 0},     {"('a')", 1},
      {"(('a'))+'b'", 1}, {"('a')=='b'", 0}, {"(1;'x')", 1},  {"_ACCEPT$(N)", 1},
      {"_ACCEPT#(N)", 0}, {"NAME{31}", 161}, {"((A)", 129},   {"A B", 147},
      {"A;NOPE{2}", 147},
  };
  // A comparison such as == or > gives 0 even on text, while assigning text with = gives 1. After
  // ';' the last statement decides, so "A;B$" gives 1 and "A$;B" gives 0.
  const uint16_t mark = Mark();
  for (const Case& c : cases) {
    EXPECT_EQ(yieldsText(T(c.text)), c.result) << c.text;
    EXPECT_EQ(Mark(), mark) << c.text;
  }
}

}  // namespace
}  // namespace rt
