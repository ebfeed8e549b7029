// Seeded random and mutated expressions through the evaluator under the
// sanitizers: every text ends with a result or a known code, never a crash
// or a hang, and leaves the string area holding its value alone (or nothing
// after an error).
#include <chrono>
#include <memory>
#include <string>

#include "data/record_buffers.h"
#include "tests/expr/edge_cases.h"
#include "tests/expr/evaluate_fixture.h"
#include "tests/expr/expression_mutator.h"

namespace rt {
namespace {

const char* const kSeeds[] = {
    "A=B=C#=(1+2)*-3!1;A$=A$+'x';T(1)=2",
    "PRICE{1}=12.5;PRICE{1}*2%15\xF7"
    "3>=CODE{articles}=='AB*'",
    "X#=1D3/7;_PRECIS=4;X#!2;_PRECIS=2;X#@@3|4&5",
    "'a'<'b'&&\"c\"<>'d'||2@1,3;4:5",
    "((-(--2)));_X(1;'a');FN$TRIM(A$;'FIT')",
    "_ACCEPT#(QTY)*{2}+NAME{2}",
};

// Bytes the evaluator treats specially, weighted against plain letters.
const char kAlphabet[] = "*/!%\xF7+-(;,:)=><&@|'\"  ${}#._ABXaz0159D\0\x7F\xFF";

bool Known(Code code) {
  switch (code) {
    case 0:
    case 1:
    case err::TypeMismatch:
    case err::LoopFailure:
    case err::OutOfMemory:
    case err::StringTooLong:
    case err::SyntaxError:
    case err::FeatureRemoved:
    case err::DimStructError:
    case err::ExpCalcError:
    case err::VarNameError:
    case err::StrOutBound:
    case err::FileOutBound:
    case err::DataOutBound:
    case err::MemoryOverflow:
      return true;
    default:
      return false;
  }
}

class EvaluateFuzzTest : public EvaluateTest {
 protected:
  ExpressionMutator mutator{20240612, std::string_view(kAlphabet, sizeof kAlphabet - 1)};

  void SetUp() override {
    EvaluateTest::SetUp();
    ASSERT_EQ(createBuffers(1), 0);
    ASSERT_EQ(createBuffers(2), 0);
  }

  std::string Seed() {
    const size_t n = std::size(kSeeds) + std::size(kEdgeCases);
    const size_t k = mutator.Below(n);
    return k < std::size(kSeeds) ? kSeeds[k] : kEdgeCases[k - std::size(kSeeds)].expression;
  }

  std::string Mutated() { return mutator.Mutate(Seed()); }

  void Check(const std::string& input) {
    const std::unique_ptr<char[]> bytes = ExactCopy(input);
    SCOPED_TRACE(testing::PrintToString(input));
    const uint16_t mark = Mark();
    const Code code = evaluate(MakeText(bytes.get(), static_cast<uint32_t>(input.size())));
    EXPECT_TRUE(Known(code)) << code;
    EXPECT_EQ(Mark(), code >= err::FirstError ? mark : mark + 1) << code;
    if (code == 0) {
      EXPECT_EQ(Top().len, 8) << "a number is an 8-byte entry";
    }
    Release(mark);
    ClearErrors();
  }
};

TEST_F(EvaluateFuzzTest, AnyTextGivesAValueOrACode) {
  const auto stop = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  int runs = 0;
  while (runs < 40000 && std::chrono::steady_clock::now() < stop) {
    Check(runs % 2 == 0 ? mutator.RandomText() : Mutated());
    if (HasFailure()) break;
    runs++;
  }
  EXPECT_GT(runs, 1000);
}

}  // namespace
}  // namespace rt
