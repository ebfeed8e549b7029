#include "expr/operators.h"

namespace rt {

namespace {

// One operator text: one or two bytes (second 0 for one).
struct OperatorText {
  char first = 0;
  char second = 0;
};

struct OperatorTable {
  OperatorText text[ops::Count + 1];  // entry 0 unused
  uint16_t count = 0;
};

// The list text stays the one definition; the table is derived from it when
// compiling, so a scan never walks the list.
constexpr OperatorTable ParseOperatorList() {
  OperatorTable table{};
  uint16_t n = 1;
  int used = 0;
  for (const char* p = kOperatorList;; p++) {
    if (*p == ',' || *p == 0) {
      table.count = n;
      if (*p == 0) break;
      n++;
      used = 0;
      continue;
    }
    if (used++ == 0) {
      table.text[n].first = *p;
    } else {
      table.text[n].second = *p;
    }
  }
  return table;
}

constexpr OperatorTable kOperators = ParseOperatorList();
static_assert(kOperators.count == ops::Count);
static_assert(kOperators.text[ops::LessPercent].first == '\xF7');
static_assert(kOperators.text[ops::Xor].first == '@' && kOperators.text[ops::Xor].second == '@');

constexpr uint16_t kPrecedence[ops::Count + 1] = {0, 4, 4, 4, 4, 4, 3, 3, 0, 2, 2,
                                                  2, 2, 2, 2, 1, 5, 1, 1, 1, 1};

}  // namespace

uint16_t operatorNumber(const char* text, uint16_t length) {
  if (length == 0 || length > 2) return ops::None;
  const char second = length == 2 ? text[1] : 0;
  if (length == 2 && second == 0) return ops::None;  // a NUL is no operator byte
  for (uint16_t op = 1; op <= ops::Count; op++) {
    if (kOperators.text[op].first == text[0] && kOperators.text[op].second == second) return op;
  }
  return ops::None;
}

uint16_t operatorPrecedence(uint16_t op) {
  return op <= ops::Count ? kPrecedence[op] : 0;
}

}  // namespace rt
