// An expression evaluated many times, such as a report's fields and
// conditions: validated and pre-processed at its first evaluation, and the
// scan of each operand kept by its position, so that later evaluations
// re-scan nothing the text alone decides. Field references and function
// names are still looked up at each scan, so the results, errors and error
// texts are those evaluate() gives for the source text.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/text_slice.h"

namespace rt {

// What the text alone says of the operand at a position (filled and read by
// scan): its bounds, the operator after it, and its kind, or
// kKindOfField when the dictionary decides it.
struct KeptScan {
  uint16_t length = 0;  // the cursor's length when it was scanned
  uint16_t token_length = 0, group_length = 0, position = 0;
  uint16_t op = 0, precedence = 0;
  uint16_t kind = 0;
  bool group = false, junk = false;
};
inline constexpr uint16_t kKindOfField = 0xFFFF;

struct KeptExpression {
  std::string source;  // set before the first evaluation and left alone
  // The kept forms, filled as the expression is evaluated.
  enum class Form : uint8_t { Unprepared, Kept, AsText };
  mutable Form form = Form::Unprepared;  // AsText: init failed, evaluated as text
  mutable std::string text;              // the pre-processed text
  mutable std::vector<uint32_t> at;      // by position: 1 + index in `scans`, 0 for none
  mutable std::vector<KeptScan> scans;
};

inline KeptExpression keepExpression(std::string source) {
  KeptExpression e;
  e.source = std::move(source);
  return e;
}

}  // namespace rt
