/*
 * Resolves the runtime's own %NAME% references from the environment slots and runs the expansion
 * loop shared with path expansion. RuntimeNameValue looks a name up in the runtime list and then
 * in the database list. ExpandRuntimeNames wraps it as a resolver for ExpandReferences. That loop
 * finds a reference, asks the resolver for its value and rewrites the text, repeating until no
 * reference is left or a limit is reached.
 */
#include "paths/runtime_names.h"

#include "foundation/env_slots.h"
#include "foundation/lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"

namespace rt {

namespace {

// APNAME's position in kRuntimeNames; it stands for the application prefix rather than for a slot.
constexpr uint16_t kApName = 2;

NameValue RuntimeReference(TextSlice name) {
  return NameValue{RuntimeNameValue(name), false};
}

}  // namespace

TextSlice ApplicationPrefix() {
  return SubText(ListItem(EnvGet(0, slot::kAppName), ':', 1), 0, 2);
}

TextSlice RuntimeNameValue(TextSlice name) {
  uint16_t k = ListFind(T(kRuntimeNames), name, ',');
  if (k == kApName) return ApplicationPrefix();
  // Any other runtime name at position k reads slot (0,k) directly.
  if (k != 0) return EnvGet(0, k);
  k = ListFind(T(kDatabaseNames), name, ',');
  if (k != 0) return NormalizeWord(ListItem(EnvGet(0, slot::kDatabase), ',', k));
  return T("");
}

TextSlice ExpandRuntimeNames(TextSlice text) {
  return ExpandReferences(text, &RuntimeReference);
}

TextSlice ExpandReferences(TextSlice text, NameResolver resolve) {
  if (text.is_error()) return text;
  // The text being expanded is the only entry kept above `mark`.
  uint16_t mark = Mark();
  uint16_t from = 0;
  uint16_t passes = 0;
  for (;;) {
    uint16_t open = FindCharFrom(text, from, '%', true);
    if (open == NotFound) break;
    uint16_t close = FindCharFrom(text, static_cast<uint16_t>(open + 1), '%', true);
    // A lone "%" with no partner, or an empty "%%", ends the loop.
    if (close == NotFound || close == open + 1) break;
    TextSlice name = SubText(text, open + 1, static_cast<uint16_t>(close - open - 1));
    TextSlice reference = SubText(text, open, static_cast<uint16_t>(close - open + 1));
    uint16_t scratch = Mark();  // the resolver's temporaries go above it
    NameValue found = resolve(name);
    // An error value is returned after releasing everything down to the mark.
    if (found.value.is_error()) return ReleasePush(mark, found.value);
    TextSlice value = found.value;
    uint16_t count = CountText(text, reference, found.plain);
    // The reference is skipped when nothing can be replaced (for example, it appears only inside
    // quotes and plain is false) or when its value equals itself. The search resumes after its
    // first "%", and the resolver's temporaries are dropped.
    if (count == 0 || CompareText(value, reference) == 0) {
      from = static_cast<uint16_t>(open + 1);  // left in place
      Release(scratch);
      continue;
    }
    // Computed in 64 bits so the products cannot wrap. A 10-byte text holding "%A%" twice, with a
    // 40-byte value, gives 10 + 80 - 6 = 84.
    uint64_t length = text.len + static_cast<uint64_t>(count) * value.len -
                      static_cast<uint64_t>(count) * reference.len;
    if (FindText(value, reference, found.plain) != NotFound || length > kMaxTextLength ||
        ++passes > kMaxExpansionPasses) {
      Release(mark);
      return ErrorText(err::StringTooLong);
    }
    TextSlice next = ReplaceText(text, reference, value, found.plain);
    // Only the new text stays above the mark. The scan restarts at 0, because the inserted value
    // may bring new references.
    text = ReleasePush(mark, next);
    if (text.is_error()) return text;
    from = 0;
  }
  // The final text is pushed down to the mark, so it is the call's one new entry.
  return ReleasePush(mark, text);
}

}  // namespace rt
