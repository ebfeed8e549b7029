/*
 * Upper-cases the trimmed word and looks it up first among the aliases, then in kActionWords; it
 * also picks an action text's separator and finds its kind.
 */
#include "foundation/action_words.h"

#include "foundation/lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"

namespace rt {

namespace {

constexpr const char kAliases[] = "NEXT,PREVIOUS,BOTTOM";
constexpr uint16_t kAliasCodes[] = {action::Next, action::Previous, action::Bottom};

}  // namespace

uint16_t ActionCode(TextSlice word) {
  AreaMark mark;
  const TextSlice upper = CaseText(TrimText(word, 3), 1);
  if (upper.is_error() || upper.empty()) return 0;
  const uint16_t alias = ListFind(T(kAliases), upper, ',');
  // An alias's 1-based position indexes kAliasCodes: "PREVIOUS" is item 2, so its code is 3 (PRV).
  return alias != 0 ? kAliasCodes[alias - 1] : ListFind(T(kActionWords), upper, ',');
}

char ActionSeparator(TextSlice text) {
  return FindChar(text, ' ', false) != NotFound ? ' ' : ',';
}

uint16_t ActionKindOf(TextSlice text) {
  return ListFind(T(kActionKinds), ListItem(text, ActionSeparator(text), 1), ',');
}

}  // namespace rt
