// An evaluation's result written as the console writes it: a number, a
// quoted text, or "error NNN". For fixtures that are not EvaluateTest.
#pragma once

#include <string>

#include "expr/evaluate.h"
#include "expr/numbers.h"
#include "foundation/error_latch.h"
#include "foundation/string_area.h"

namespace rt {

inline std::string ConsoleResult(const std::string& expression) {
  AreaMark mark;
  const Code code = evaluate(MakeText(expression.data(), static_cast<uint32_t>(expression.size())));
  std::string out = "error " + std::to_string(code);
  const auto text = [](TextSlice t) { return std::string(t.ptr, t.len); };
  if (code == 0) out = valueOf(Top()) == 0 ? "0" : text(topToText());
  if (code == 1) out = "\"" + text(Top()) + "\"";
  ClearErrors();
  return out;
}

}  // namespace rt
