/*
 * Loads each data file's relational update definitions into environment group 7 and turns a
 * selector into the joined expressions a write runs. g_loaded keeps, per file, the base slot and
 * slot count. LoadRelationDefinitions fills it once per file through PlaceLines.
 * UnloadRelationDefinitions or the teardown hook clears it. RelationExpressions reads only slots
 * from base to base + slots, so nothing is returned for a file until its load has run.
 */
#include "data/relations/relation_definitions.h"

#include <array>

#include "data/dictionary.h"
#include "expr/evaluate.h"
#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/limits.h"
#include "foundation/lists.h"
#include "foundation/memory.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "params/definition_files.h"
#include "paths/runtime_names.h"

namespace rt {

namespace {

constexpr uint16_t kAuxStatSql = 2048;  // _AUXSTAT: the SQL definition file
constexpr uint16_t kUpdateFileItem = 3, kSqlUpdateFileItem = 4;  // of kDictionaryFiles
constexpr uint16_t kRelationLineKind = 4;
constexpr uint16_t kNumberLength = 2;
constexpr uint16_t kNoField = 65535;

// Where a file's definitions lie in group 7.
struct Loaded {
  int16_t base = kNotLoaded;
  uint16_t slots = 0;
};

// Indexed by file number; IsFile and RelationBase admit only 1..kMaxFiles, so entry 0 stays at its
// default.
std::array<Loaded, kMaxFiles + 1> g_loaded;

// Group 7 goes with the environment, so the bases go with it.
void ForgetDefinitions() {
  g_loaded.fill(Loaded{});
}

bool IsFile(uint16_t file) {
  return file >= 1 && file <= kMaxFiles && checkField(file, kNoField) == err::Ok;
}

// The definition number of a line's data part; a blank reads as 0, as in
// line keys. -1 when it is not two digits.
int DefinitionNumber(TextSlice data) {
  if (data.len < kNumberLength) return -1;
  int n = 0;
  for (uint16_t i = 0; i < kNumberLength; i++) {
    // A blank counts as a zero digit, so a data part " 7..." gives definition 7.
    const char c = data.ptr[i] == ' ' ? '0' : data.ptr[i];
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// An item of the definition list: digits, with only zeros after a decimal
// point (a number written with _PRECIS decimals). -1 otherwise.
int ListNumber(TextSlice item) {
  item = TrimText(item, 3);
  int n = 0;
  uint16_t i = 0;
  for (; i < item.len && item.ptr[i] >= '0' && item.ptr[i] <= '9'; i++) {
    n = n * 10 + (item.ptr[i] - '0');
    // Stopping as soon as the value reaches kRelationDefinitions keeps n usable as a definition
    // number and keeps long digit runs from overflowing.
    if (n >= kRelationDefinitions) return -1;
  }
  if (i == 0) return -1;
  // Only zeros may follow the point: "12.000" gives 12, while "12.5" and "12x" give -1.
  if (i < item.len && item.ptr[i] == '.') {
    for (i++; i < item.len && item.ptr[i] == '0'; i++) {
    }
  }
  return i == item.len ? n : -1;
}

// Moves the `count` loaded lines from the line queue into group 7 from
// `base` on.
Code PlaceLines(TextSlice name, uint16_t count, uint16_t base, uint16_t* slots) {
  for (uint16_t i = 0; i < count; i++) {
    AreaMark mark;
    const TextSlice data = CopyText(NewestLine(kLineQueue, count, i));
    const int n = DefinitionNumber(data);
    if (n < 0) {
      return SetErrorText(err::SyntaxError, JoinText(name, T(": "), data), false);
    }
    // Definition numbers are relative to the file's base: base 40 and definition 07 give slot 47.
    const auto at = static_cast<uint16_t>(base + n);
    const TextSlice text = TrimText(SubText(data, kNumberLength, kMaxTextLength), 1);
    const TextSlice held = EnvGet(kGroupRelationUpdates, at);
    // Lines with the same number are joined in file order: "A" already held and "B" give "A;B".
    const TextSlice joined = held.empty() ? text : JoinText(held, T(";"), text);
    if (Code code = SliceStatus(joined)) return code;
    // Setting past the group's end grows it even with an empty text. An empty text at an existing
    // slot is not written.
    if (at >= EnvCount(kGroupRelationUpdates) || !joined.empty()) {
      if (Code code = EnvSet(kGroupRelationUpdates, at, joined)) {
        return SetErrorText(code, name, false);
      }
    }
    // slots is the highest slot used plus one, relative to base: definitions 00 and 05 at base 40
    // give 6.
    if (at + 1 > base + *slots) *slots = static_cast<uint16_t>(at + 1 - base);
  }
  return err::Ok;
}

}  // namespace

int16_t RelationBase(uint16_t file) {
  return file >= 1 && file <= kMaxFiles ? g_loaded[file].base : kNotLoaded;
}

Code LoadRelationDefinitions(uint16_t file, TextSlice selector) {
  if (!IsFile(file)) return err::FileOutBound;
  if (g_loaded[file].base != kNotLoaded || CompareText(selector, T("NONE")) == 0) return err::Ok;
  if (Code code = AddTeardown(&ForgetDefinitions)) return code;
  AreaMark mark;
  const uint16_t item =
      SysIntTest(sysvar::AuxStat, kAuxStatSql) ? kSqlUpdateFileItem : kUpdateFileItem;
  const TextSlice name = ConcatText(ApplicationPrefix(), ListItem(T(kDictionaryFiles), ',', item));
  if (Code code = SliceStatus(name)) return code;
  const LineLoad load = LoadKeyedLines(name, kRelationLineKind, file, kLineQueue);
  // err::Any is let through like Ok, and the load goes on with load.count lines.
  if (load.code != err::Ok && load.code != err::Any) return load.code;
  // The base is the group's count before placing, so each file's slots follow those already
  // loaded.
  const uint16_t base = EnvCount(kGroupRelationUpdates);
  uint16_t slots = 0;
  const Code code = PlaceLines(name, load.count, base, &slots);
  // The queued lines are dropped whether or not placing succeeded.
  DropNewestLines(kLineQueue, load.count);
  if (code != err::Ok) {
    // A failed load truncates the group back to the base, so it leaves no slot and records no
    // base.
    EnvTruncate(kGroupRelationUpdates, base);
    return LatchError(1, mod::DataFile, code, code);
  }
  g_loaded[file] = Loaded{static_cast<int16_t>(base), slots};
  return err::Ok;
}

void UnloadRelationDefinitions(uint16_t count) {
  if (EnvCount(kGroupRelationUpdates) > count) EnvTruncate(kGroupRelationUpdates, count);
  for (Loaded& loaded : g_loaded) {
    if (loaded.base != kNotLoaded && loaded.base + loaded.slots > count) loaded = Loaded{};
    // This catches a file whose definitions start at `count` with zero slots, which the check
    // above misses: base 40 and slots 0 with count 40.
    if (loaded.base >= count) loaded = Loaded{};
  }
}

TextSlice RelationSelector(TextSlice selector, uint16_t count_at_open) {
  if (CompareText(selector, T("NONE")) == 0) return T("");
  if (!selector.empty()) return selector;
  // Computed as int so that a group smaller than at open gives a negative growth rather than
  // wrapping.
  const int grown = int{EnvCount(kGroupRelationUpdates)} - count_at_open;
  if (grown == 1 || grown == 2) return T("1");
  if (fieldNumber(currentFile(0), T("N_LINE")) != kNoField) return T("1+(N_LINE{}>0)");
  return T("");
}

TextSlice RelationExpressions(uint16_t file, TextSlice selector) {
  const int16_t base = RelationBase(file);
  if (base == kNotLoaded) return CopyText(T(""));
  AreaMark mark;
  // The selector may be a view into the environment, which it can change.
  const TextSlice value = evaluateText(CopyText(selector));
  if (value.is_error()) return value;
  // With "0" put first, definition 0 runs on every write: a selector value "3" becomes the list
  // "0,3".
  const TextSlice list = JoinText(T("0"), T(","), value);
  if (list.is_error()) return list;
  TextSlice joined = T("");
  for (uint16_t i = 1, items = ListCount(list, ','); i <= items; i++) {
    const int n = ListNumber(ListItem(list, ',', i));
    if (n < 0)
      return ErrorText(SetErrorText(err::BadInputData, ConcatText(T("Relations:"), list), false));
    // Numbers at or beyond the file's slot count are skipped without error.
    if (n >= g_loaded[file].slots) continue;
    const TextSlice definition = EnvGet(kGroupRelationUpdates, static_cast<uint16_t>(base + n));
    if (definition.empty()) continue;
    joined = joined.empty() ? CopyText(definition) : JoinText(joined, T(";"), definition);
    if (joined.is_error()) return joined;
  }
  // Keeps the joined text once the mark releases the temporary entries.
  return mark.Result(joined);
}

}  // namespace rt
