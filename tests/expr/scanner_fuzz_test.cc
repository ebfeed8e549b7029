// Seeded random inputs for the scanner: random bytes and mutated valid
// expressions. Whatever the text, init and every walk end, stay inside the
// text, answer a known code and leave the string area as they found it.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "expr/arguments.h"
#include "expr/scanner.h"
#include "foundation/string_area.h"
#include "tests/expr/expr_fixture.h"
#include "tests/expr/expression_mutator.h"
#include "tests/expr/scanner_seeds.h"

namespace rt {
namespace {

// The codes that init, scan and yieldsText may answer on any input; any other code fails the test.
bool Known(Code code) {
  return code == 0 || code == err::LoopFailure || code == err::SyntaxError ||
         code == err::FileOutBound || code == err::StringTooLong || code == err::OutOfMemory;
}

class ScannerFuzzTest : public ExprTest {
 protected:
  // The fixed seed makes a failing text repeat from run to run. The size minus one drops only the
  // literal's final NUL, so the "\0" written inside the alphabet stays in it.
  ExpressionMutator mutator{20240611,
                            std::string_view(kScannerAlphabet, sizeof kScannerAlphabet - 1)};

  std::string Mutated() {
    return mutator.Mutate(kScannerSeeds[mutator.Below(std::size(kScannerSeeds))]);
  }

  // Every walk over one text; gtest failures name the text.
  void Check(const std::string& input) {
    // The slice is built over a separate copy of the input's bytes with the input's exact length.
    const std::unique_ptr<char[]> bytes = ExactCopy(input);
    const TextSlice text = MakeText(bytes.get(), static_cast<uint32_t>(input.size()));
    SCOPED_TRACE(testing::PrintToString(input));

    const uint16_t mark = Mark();
    // yieldsText answers 0, 1 or an error code, and the Mark check requires it to free whatever it
    // used.
    const uint16_t yields = yieldsText(text);
    EXPECT_TRUE(yields <= 1 || Known(yields)) << yields;
    EXPECT_EQ(Mark(), mark);
    // Offsets run up to one past the end, and the token found must still fit inside the text.
    EXPECT_LE(tokenAt(text, static_cast<uint16_t>(mutator.Below(input.size() + 2))).len,
              input.size());
    EXPECT_LE(argumentText(text, static_cast<uint16_t>(mutator.Below(6))).len, input.size());

    ExpCursor c = init(text);
    EXPECT_TRUE(Known(c.error)) << c.error;
    if (c.error == 0) Walk(c, 0);
    Release(mark);
  }

  // Scans to the end, checking each step, and walks into every group.
  void Walk(ExpCursor c, int depth) {
    for (uint32_t steps = 0;; steps++) {
      // Each scan must advance or reach the end, so more than length+1 steps means the walk is
      // stuck.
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
      // The depth cap of 8 bounds the recursion on deeply nested texts.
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
        // skipArgument over the group must stop inside the group.
        const ExpCursor skipped = skipArgument(g);
        ASSERT_LE(skipped.position, g.length);
      }
      if (c.op == ops::None && c.position >= c.length) return;
    }
  }
};

TEST_F(ScannerFuzzTest, AnyTextEndsInsideItselfWithACode) {
  // Runs until 40000 texts or 1.5 seconds, whichever comes first, and stops at the first failure.
  // At least 1000 runs must have finished for the test to count.
  const auto stop = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  int runs = 0;
  while (runs < 40000 && std::chrono::steady_clock::now() < stop) {
    Check(runs % 2 == 0 ? mutator.RandomText() : Mutated());
    if (HasFatalFailure() || HasFailure()) break;
    runs++;
  }
  EXPECT_GT(runs, 1000);
}

}  // namespace
}  // namespace rt
