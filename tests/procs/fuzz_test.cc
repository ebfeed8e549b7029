// A seeded fuzz loop: random procedure files (keywords in any case, labels,
// functions, quotes, nesting, calls) compiled and run for a bounded number
// of steps. Nothing crashes or hangs, and every run leaves the string area,
// the registry and the value stacks as it found them.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "data/open_file_list.h"
#include "foundation/env_slots.h"
#include "foundation/string_area.h"
#include "tests/procs/procs_fixture.h"

namespace rt {
namespace {

using FuzzTest = ProcsTest;

// Keywords are joined at random with the arguments below. Many arguments are malformed on purpose
// (unclosed quotes, parentheses and brackets, stray operators), so compile errors are produced as
// often as runs.
constexpr const char* kKeywords[] = {"GOTO",       "GOSUB",      "CALL",       "RETURN",   "ENDIF",
                                     "LOOP",       "LOOP_WHILE", "LOOP_UNTIL", "ELSE",     "IF",
                                     "IF_TRUE",    "DO_WHILE",   "IF_FALSE",   "DO_UNTIL", "DO",
                                     "DEF_FN",     "LOCALVARS",  "END",        "ACCEPT",   "DEVICE",
                                     "FILESELECT", "SYSTEM"};
constexpr const char* kArguments[] = {
    "",    "L1",  "l1",    "L2 and more", "F",       "F,,0 N,1",    "G,P.PRC N",
    "N<3", "N",   "'x'",   "N+",          "P,Q$,R#", "T(",          "'unclosed",
    "[N]", "A,B", "'a b'", "1,'two'",     "RESTORE", "N=N+1;M$='q'"};
constexpr const char* kLines[] = {
    "N=N+1",    "X$='a b'+\"c'd\"", "; remark", "",       ":L1",    ":L2 tail", ":l1",
    "DEF_FN F", "DEF_FN G",         "# x",      "N=(N+1", "[M$]=1", "Y#=N/0",   "'q"};

// Each capital letter is lowered with a chance of one in four, so GOTO may come out as GoTo or
// gOTO. Letters that are not capitals are left alone.
std::string RandomCase(const std::string& word, std::mt19937& rng) {
  std::string out = word;
  for (char& c : out) {
    if (rng() % 4 == 0 && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// A procedure has 1 to 30 lines. One line in three is taken whole from kLines; the rest are a
// keyword plus an optional argument after one or two spaces. About one line in five ends with a
// bare LF, which mixes line endings.
std::string RandomProcedure(std::mt19937& rng) {
  std::string text;
  const int lines = 1 + static_cast<int>(rng() % 30);
  for (int i = 0; i < lines; i++) {
    if (rng() % 3 == 0) {
      text += kLines[rng() % std::size(kLines)];
    } else {
      text += RandomCase(kKeywords[rng() % std::size(kKeywords)], rng);
      const std::string argument = kArguments[rng() % std::size(kArguments)];
      if (!argument.empty()) text += (rng() % 2 ? " " : "  ") + argument;
    }
    text += rng() % 5 == 0 ? "\n" : "\r\n";
  }
  return text;
}

// The cancel query lambda captures nothing, so its counter lives here. It is reset to 0 before
// each round.
int g_steps = 0;

TEST_F(FuzzTest, RandomProceduresCompileAndRunWithinBounds) {
  // The fixed seed makes every run generate the same 400 procedures, so a failure can be
  // reproduced.
  std::mt19937 rng(20261213);
  // After 300 queries the run is canceled, which bounds procedures that loop back on themselves.
  SetCancelQuery([]() -> Code { return ++g_steps > 300 ? err::UserCanceled : 0; });
  InstallProcedureRunner();
  for (int round = 0; round < 400; round++) {
    const std::string text = RandomProcedure(rng);
    g_steps = 0;
    // The string area mark taken before the run must be the same after it, so a run may leave no
    // strings behind.
    const uint16_t mark = Mark();
    const uint16_t flags = static_cast<uint16_t>(rng() % 4);
    const Code code = Run(text, flags);
    // A run may succeed or end with any code at or above UserCanceled. Anything else fails the
    // test and prints the procedure.
    EXPECT_TRUE(code == 0 || code >= err::UserCanceled) << code << "\n" << text;
    EXPECT_EQ(Mark(), mark) << text;
    EXPECT_EQ(TableInfo(kTableProcedures, 0), 0) << text;
    EXPECT_EQ(EnvCount(kGroupProcedureArguments), 0) << text;
    EXPECT_EQ(EnvCount(kOpenFileStates), 0) << text;
    // At most one result may be left, and it is dropped so results cannot pile up across rounds.
    EXPECT_LE(EnvCount(kGroupProcedureResults), 1) << text;
    EnvTruncate(kGroupProcedureResults, 0);
    ClearErrors();
    // The loop stops at the first failure instead of repeating it for all 400 rounds.
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace rt
