// Numeric input cleaned before it becomes a number.
#include "format/numeric_input.h"

#include "tests/format/format_fixture.h"

namespace rt {
namespace {

// Expected output of cleanNumericInput for one input.
struct InputRow {
  const char* input;
  const char* cleaned;
};

class NumericInputTest : public FormatTest {
 protected:
  // Each row runs under its own AreaMark, and a failure message names the input.
  static void Check(const InputRow* rows, size_t count) {
    for (size_t i = 0; i < count; i++) {
      AreaMark mark;
      EXPECT_EQ(Str(cleanNumericInput(T(rows[i].input))), rows[i].cleaned) << rows[i].input;
    }
  }
};

TEST_F(NumericInputTest, KeepsTheAcceptedCharactersUpToTheFirstOther) {
  // Leading blanks and zeros go, but one zero stays before '.'. All zeros give "". '-' is kept
  // only as the first character, and a non-ASCII byte stops reading at once. The cap of 20
  // characters counts only what is kept, so 24 zeros before a '1' still give "1".
  const InputRow rows[] = {
      {"  0012.50", "12.50"},
      {"-0012.5", "-0012.5"},  // zeros after a sign are kept
      {"12A3", "12"},
      {"0.5", "0.5"},
      {"00.5", "0.5"},
      {"000", ""},
      {"12-3", "12"},  // "-" only first
      {"--5", "-"},
      {"5D3", "5D3"},
      {"1,234", "1"},
      {"\xE9"
       "12",
       ""},
      {"", ""},
      {"123456789012345678901234", "12345678901234567890"},
      {"0000000000000000000000001", "1"},  // dropped zeros are not counted
  };
  Check(rows, std::size(rows));
}

TEST_F(NumericInputTest, ReadsTheUsersDecimalSeparator) {
  // With ',' as the user's decimal separator, ',' becomes '.'. '.' is no longer accepted, so
  // "1.234,5" stops at "1".
  SetNumberFormatSlot(",.'0123456789,-D',' NS','  ,NO,SI'");
  const InputRow rows[] = {
      {"12,50", "12.50"},
      {"0,5", "0.5"},
      {"1.234,5", "1"},
      {"-3,25", "-3.25"},
  };
  Check(rows, std::size(rows));
  // An error slice comes back carrying the same code.
  EXPECT_EQ(Str(cleanNumericInput(ErrorText(146))), "<error 146>");
}

}  // namespace
}  // namespace rt
