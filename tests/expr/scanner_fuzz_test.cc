// Seeded random inputs for the scanner: random bytes and mutated valid
// expressions. Whatever the text, init and every walk end, stay inside the
// text, answer a known code and leave the string area as they found it.
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "expr/arguments.h"
#include "expr/scanner.h"
#include "foundation/string_area.h"
#include "tests/expr/expr_fixture.h"

namespace rt {
namespace {

const char* const kSeeds[] = {
    "2*(3+4)",
    "A$=FN$TRIM(FN$PARM(B$;2;59);'FIT')+\"x;y\"",
    "X#=(A+B*-C)/2!2;Y=X#>=1&&Z<>3||W@@4",
    "NAME{2}+BALANCE{clients}*{2}",
    "_ACCEPT#(QTY) + _ACCEPT$( NAME ; 2 )",
    "T$(I;J)=CHK$('a''b');.datey%15\xF7 3",
    "((1));(('x'));F(;),G(,)",
    "'unclosed + (A",
};

// Bytes the scanner treats specially, weighted against plain letters.
const char kAlphabet[] = "*/!%\xF7+-(;,:)=><&@|'\"  ${}#._AZaz09\0\x7F\xFF";

bool Known(Code code) {
  return code == 0 || code == err::LoopFailure || code == err::SyntaxError ||
         code == err::FileOutBound || code == err::StringTooLong || code == err::OutOfMemory;
}

class ScannerFuzzTest : public ExprTest {
 protected:
  std::mt19937 rng{20240611};

  size_t Below(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); }
  char RandomByte() {
    return Below(4) == 0 ? static_cast<char>(Below(256)) : kAlphabet[Below(sizeof kAlphabet - 1)];
  }

  std::string RandomText() {
    std::string s(Below(48), ' ');
    for (char& ch : s) ch = RandomByte();
    return s;
  }

  std::string Mutated() {
    std::string s = kSeeds[Below(std::size(kSeeds))];
    for (size_t edits = 1 + Below(4); edits > 0; edits--) {
      const size_t at = Below(s.size() + 1);
      switch (Below(4)) {
        case 0:
          s.insert(at, 1, RandomByte());
          break;
        case 1:
          if (at < s.size()) s.erase(at, 1);
          break;
        case 2:
          if (at < s.size()) s[at] = RandomByte();
          break;
        default:
          s.insert(at, s.substr(Below(s.size() + 1)));  // repeat a tail
          break;
      }
    }
    return s;
  }

  // Every walk over one text; gtest failures name the text.
  void Check(const std::string& input) {
    // An exact-size heap copy, so that reading past it trips the sanitizer.
    std::unique_ptr<char[]> bytes(new char[input.size()]);
    std::copy(input.begin(), input.end(), bytes.get());
    const TextSlice text = MakeText(bytes.get(), static_cast<uint32_t>(input.size()));
    SCOPED_TRACE(testing::PrintToString(input));

    const uint16_t mark = Mark();
    const uint16_t yields = yieldsText(text);
    EXPECT_TRUE(yields <= 1 || Known(yields)) << yields;
    EXPECT_EQ(Mark(), mark);
    EXPECT_LE(tokenAt(text, static_cast<uint16_t>(Below(input.size() + 2))).len, input.size());
    EXPECT_LE(argumentText(text, static_cast<uint16_t>(Below(6))).len, input.size());

    ExpCursor c = init(text);
    EXPECT_TRUE(Known(c.error)) << c.error;
    if (c.error == 0) Walk(c, 0);
    Release(mark);
  }

  // Scans to the end, checking each step, and walks into every group.
  void Walk(ExpCursor c, int depth) {
    for (uint32_t steps = 0;; steps++) {
      ASSERT_LE(steps, c.length + 1u) << "the walk does not end";
      const uint16_t before = c.position;
      c = scan(c);
      ASSERT_TRUE(Known(c.error)) << c.error;
      ASSERT_LE(c.token_start + c.token_length, c.length);
      ASSERT_LE(c.position, c.length);
      ASSERT_TRUE(c.position > before || c.position == c.length);
      const TextSlice group = groupText(c);
      ASSERT_LE(group.end(), c.text + c.length);
      ASSERT_LE(c.op, ops::Count);
      if (c.error != 0) return;
      ASSERT_EQ(c.kind & ~0x7Fu, 0u);
      if ((c.kind & (kinds::Group | kinds::Call | kinds::Indexed)) && depth < 8) {
        const ExpCursor g = groupCursor(c);
        const uint16_t mark = Mark();
        const ArgumentList list = splitArguments(g);
        if (list.error == 0) {
          for (uint16_t i = 0; i < list.count; i++) {
            ASSERT_LE(list.spans[i].start + list.spans[i].length, g.length);
          }
        }
        Release(mark);
        Walk(g, depth + 1);
        const ExpCursor skipped = skipArgument(g);
        ASSERT_LE(skipped.position, g.length);
      }
      if (c.op == ops::None && c.position >= c.length) return;
    }
  }
};

TEST_F(ScannerFuzzTest, AnyTextEndsInsideItselfWithACode) {
  const auto stop = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  int runs = 0;
  while (runs < 40000 && std::chrono::steady_clock::now() < stop) {
    Check(runs % 2 == 0 ? RandomText() : Mutated());
    if (HasFatalFailure() || HasFailure()) break;
    runs++;
  }
  EXPECT_GT(runs, 1000);
}

}  // namespace
}  // namespace rt
