// List functions: counting, finding and taking items of separated lists.
#include "expr/function_call.h"
#include "expr/numbers.h"
#include "foundation/lists.h"
#include "foundation/text.h"

namespace rt {

namespace {

// The default separator for PARM$, given as a number in 0..255.
constexpr int64_t kComma = ',';

}  // namespace

Code fnParmNumber(const CallArgs& a) {
  TextSlice list;
  if (Code code = argText(a, 0, T(""), &list)) return code;
  // With one argument the result is the item count; with two, the item's position, or 0 when it is
  // not in the list.
  if (!present(a, 1)) return resultUnits(ListCount(list, ','));
  const TextSlice item = argAsText(a, 1, T(""));
  if (!present(a, 2)) return resultUnits(ListFind(list, item, ','));
  // A number third argument looks up the item's value among the list's ranges; that value is the
  // rounded number, or the text converted to an integer.
  if (a.kind[2] == argkind::Number) {
    // The item's value, looked up among the ranges of the list.
    int64_t value = 0;
    if (a.kind[1] == argkind::Number) {
      if (Code code = argInteger(a, 1, 0, &value)) return code;
    } else {
      value = TextToInt64(item);
    }
    return resultUnits(RangeListFind(list, value));
  }
  // A text third argument is a parallel list: "A,B,C" with item "B" and "10,20,30" finds position
  // 2 and gives the number 20, while an item that is not found gives 0.
  const uint16_t n = ListFind(list, item, ',');
  if (n == 0) return pushValue(0);
  int64_t v;
  if (Code code = textToNumber(Unquote(TrimText(ListItem(a.value[2], ',', n), 3)), &v)) {
    return code;
  }
  return pushValue(v);
}

Code fnParmText(const CallArgs& a) {
  TextSlice list;
  int64_t n, separator;
  if (Code code = argText(a, 0, T(""), &list)) return code;
  if (Code code = argInteger(a, 1, 1, &n)) return code;
  if (Code code = argInRange(a, 2, kComma, 0, 255, &separator)) return code;
  // Positions outside 1..65535 give the empty text rather than an error.
  if (n < 1 || n > 65535) return Push(T(""));
  return Push(ListItem(list, static_cast<char>(separator), static_cast<uint16_t>(n)));
}

}  // namespace rt
