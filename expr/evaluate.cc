#include "expr/evaluate.h"

#include "foundation/removed_feature.h"
#include "foundation/string_area.h"

namespace rt {

// Until the evaluator exists only the empty list evaluates (to an empty text);
// anything else answers as a removed feature.
Code evaluate(TextSlice expression) {
  if (expression.is_error()) return SliceStatus(expression);
  if (expression.empty()) {
    Code code = Push(T(""));
    return code != 0 ? code : 1;
  }
  return FeatureRemoved("ExpExec");
}

Code execute(TextSlice expression) {
  Code code = evaluate(expression);
  return code >= err::FirstError ? code : 0;
}

}  // namespace rt
