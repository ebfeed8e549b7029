/*
 * Turns a function name into its number, counting from 1 in kFunctionNames. The lookup runs on a
 * NUL-separated copy of that comma list, which is built on first use and kept in environment group
 * 0 at slot::kFunctionNames. functionNumber tries the name as written first, then upper-cased, and
 * answers 0 for an unknown, empty or error name.
 */
#include "expr/function_names.h"

#include "foundation/env_slots.h"
#include "foundation/string_area.h"

namespace rt {

namespace {

unsigned char Upper(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// Position of the first item of the NUL list equal to `name` (upper-cased
// first when `upper`), or 0. Compared in place: a lookup builds nothing.
uint16_t FindName(TextSlice list, TextSlice name, bool upper) {
  // Positions count from 1, and each pass of the loop walks one NUL-ended item.
  uint16_t n = 1;
  for (uint32_t start = 0; start < list.len; n++) {
    uint32_t end = start;
    while (end < list.len && list.ptr[end] != 0) end++;
    if (end - start == name.len) {
      uint16_t i = 0;
      // Only the searched name is upper-cased; the list items are compared as stored.
      while (i < name.len && list.at(static_cast<uint16_t>(start + i)) ==
                                 (upper ? Upper(name.at(i)) : name.at(i))) {
        i++;
      }
      if (i == name.len) return n;
    }
    // Skips the NUL that ends the item; the last item may run to the end of the list without one.
    start = end + 1;
  }
  return 0;
}

}  // namespace

TextSlice functionList() {
  TextSlice list = EnvGet(0, slot::kFunctionNames);
  // Once built, the list is served from the slot.
  if (!list.empty()) return list;
  AreaMark mark;
  // sizeof counts the closing NUL of kFunctionNames, which the list leaves out.
  const uint16_t n = sizeof kFunctionNames - 1;
  char* names = PushBytesAddress(n, 255);
  // On failure the empty slice makes every lookup answer 0.
  if (names == nullptr) return TextSlice{};
  for (uint16_t i = 0; i < n; i++) names[i] = kFunctionNames[i] == ',' ? '\0' : kFunctionNames[i];
  if (EnvSet(0, slot::kFunctionNames, MakeText(names, n)) != 0) return TextSlice{};
  // The slot's copy is returned, because `names` lies inside the marked area.
  return EnvGet(0, slot::kFunctionNames);
}

uint16_t functionNumber(TextSlice name) {
  if (name.is_error() || name.empty()) return 0;
  const TextSlice list = functionList();
  const uint16_t n = FindName(list, name, false);
  // An exact match wins, and the upper-cased form is tried only when the name as written is not
  // found.
  return n != 0 ? n : FindName(list, name, true);
}

}  // namespace rt
