// SORT$: the expression function over the sorted-list store.
//
//   SORT$('NEW'; widthA [; widthB [; flags]])  the handle (widthB defaults to widthA)
//   SORT$('ADD'; handle; item)                 "0", or "5" when a unique list refused it
//   SORT$('MOVE'; handle [; word])             "0" or "2", also left in _IER
//   SORT$('GET'; handle)                       the record under the cursor
//   SORT$('KILL'; handle)                      the empty text
//   SORT$(list [; flags])                      the list sorted
//
// The operation word is trimmed and case-blind; any other first argument is
// the list to sort. SORT$ names a text function, so codes come back written
// as decimal texts.
#include "expr/function_call.h"
#include "foundation/lists.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "utility/sorted_lists.h"

namespace rt {

namespace {

constexpr const char kOperations[] = "NEW,ADD,MOVE,GET,KILL";
constexpr uint16_t kNew = 1, kAdd = 2, kMove = 3, kGet = 4;  // and 5 KILL

struct Arity {
  uint16_t low;
  uint16_t high;
};
// Arguments of each operation with its word, by position in kOperations;
// entry 0 is sorting.
constexpr Arity kArity[] = {{1, 2}, {2, 4}, {3, 3}, {2, 3}, {2, 2}, {2, 2}};

// The operation's position in kOperations, 0 for a list to sort (which is
// not copied to be upper-cased: no operation word is longer than 4).
uint16_t Operation(TextSlice first) {
  const TextSlice word = TrimText(first, 3);
  if (word.len > 4) return 0;
  AreaMark mark;
  return ListFind(T(kOperations), CaseText(word, 1), ',');
}

Code CodeResult(Code code) {
  if (code >= err::FirstError) return code;
  return resultText(IntToText(static_cast<int16_t>(code)));
}

Code Width(const CallArgs& a, uint16_t i, int64_t fallback, uint16_t* width) {
  int64_t w;
  if (Code code = argInRange(a, i, fallback, 1, 65535, &w)) return code;
  *width = static_cast<uint16_t>(w);
  return 0;
}

Code Flags(const CallArgs& a, uint16_t i, uint8_t* flags) {
  int64_t f;
  if (Code code = argInRange(a, i, 0, 0, 255, &f)) return code;
  *flags = static_cast<uint8_t>(f);
  return 0;
}

Code fnSort(const CallArgs& a) {
  TextSlice first;
  if (Code code = argText(a, 0, T(""), &first)) return code;
  const uint16_t op = Operation(first);
  if (a.count < kArity[op].low || a.count > kArity[op].high) return err::SyntaxError;
  if (op == 0) {
    uint8_t flags;
    if (Code code = Flags(a, 1, &flags)) return code;
    return resultText(sortList(first, flags));
  }
  if (op == kNew) {
    uint16_t width_a, width_b;
    uint8_t flags;
    if (Code code = Width(a, 1, 0, &width_a)) return code;
    if (Code code = Width(a, 2, width_a, &width_b)) return code;
    if (Code code = Flags(a, 3, &flags)) return code;
    return resultText(newSortedList(width_a, width_b, flags));
  }
  TextSlice handle, text;
  if (Code code = argText(a, 1, T(""), &handle)) return code;
  if (Code code = argText(a, 2, T(""), &text)) return code;
  if (op == kAdd) return CodeResult(addSorted(handle, text));
  if (op == kMove) {
    // The move's result is also _IER, the code of the last operation.
    const Code code = moveSorted(handle, text);
    if (code < err::FirstError) SysIntSet(sysvar::Ier, static_cast<int16_t>(code));
    return CodeResult(code);
  }
  if (op == kGet) return resultText(getSorted(handle));
  if (Code code = freeSorted(handle)) return code;
  return resultText(T(""));
}

}  // namespace

void InstallSortedLists() {
  InstallFunction(kSortFunction, fnSort);
}

}  // namespace rt
