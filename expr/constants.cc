/*
 * Maps names that begin with "." to fixed numbers or texts by their position in comma-separated
 * lists. ListFind gives a 1-based position, or 0 when the name is absent. The static_asserts check
 * that each name list has exactly as many items as its value table.
 */
#include "expr/constants.h"

#include <iterator>

#include "foundation/separated_lists.h"
#include "foundation/text.h"

namespace rt {

namespace {

// Parallel to kConstantNames.
constexpr uint16_t kConstantValues[] = {0,  0,   1,     2,  3,  4,  5,  5,  7,    8,    9,
                                        10, 100, 10000, 9,  1,  3,  7,  31, 32,   33,   34,
                                        35, 36,  37,    38, 36, 16, 20, 32, 8192, 16384};

constexpr const char kTextConstantNames[] = ".lf$,.tab$,.pchr$,.null$";
constexpr const char* kTextConstantValues[] = {"\r\n", "\t", "\\", ""};

// Counts one more item than commas, at compile time.
constexpr size_t CountItems(const char* list) {
  size_t n = 1;
  for (; *list != 0; list++) n += *list == ',';
  return n;
}
static_assert(CountItems(kConstantNames) == std::size(kConstantValues));
static_assert(CountItems(kTextConstantNames) == std::size(kTextConstantValues));

}  // namespace

bool namedConstant(TextSlice token, uint16_t* value) {
  if (token.is_error() || token.len < 2 || token.ptr[0] != '.') return false;
  // Number constants are looked up without their leading dot, whereas text constant names are
  // listed with it.
  const uint16_t n = ListFind(T(kConstantNames), SubText(token, 1, NotFound), ',');
  if (n == 0) return false;
  *value = kConstantValues[n - 1];
  return true;
}

bool textConstant(TextSlice name, TextSlice* value) {
  if (name.is_error() || name.empty()) return false;
  const uint16_t n = ListFind(T(kTextConstantNames), name, ',');
  if (n == 0) return false;
  *value = T(kTextConstantValues[n - 1]);
  return true;
}

}  // namespace rt
