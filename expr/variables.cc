/*
 * Named variables of four kinds (integer, number, text, array), told apart by the characters in
 * the name. Each kind has a comma-joined name list in the environment, and a name's position there
 * is its index into that kind's values: the integer table, the number table or the text-value
 * group. read and assign first offer names starting with "_" to a registered hook, then fall back
 * to the lists; assign creates a name the first time it stores to it. snapshot and restore cut the
 * lists and value stores back to earlier sizes, and the accessors reach values by index.
 */
#include "expr/variables.h"

#include <cstring>

#include "data/dictionary.h"
#include "expr/arrays.h"
#include "expr/constants.h"
#include "expr/name_index.h"
#include "expr/numbers.h"
#include "foundation/callbacks.h"
#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"

namespace rt {

namespace {

constexpr uint16_t kHookRead = 1;
constexpr uint16_t kHookAssign = 5;

// Counts the names in a comma-joined list: "A,B,C" gives 3 and an empty list 0; create uses this
// count as the new name's index.
uint16_t CountNames(TextSlice list) {
  if (list.len == 0) return 0;
  uint16_t n = 1;
  for (const char c : list) n = static_cast<uint16_t>(n + (c == ','));
  return n;
}

// Only names starting with "_" are offered to the callback in the resolver slot.
VariableHook Hook(TextSlice name) {
  if (name.len == 0 || name.ptr[0] != '_') return nullptr;
  return CallbackGetAs<TextSlice(TextSlice, uint16_t)>(kFieldResolverSlot);
}

// The hook's text converted to the name's kind and pushed.
Code PushHookValue(uint16_t kind, TextSlice text) {
  if (kind == var::Text) return Push(text);
  if (kind == var::Integer) return pushNumber(TextToInt(text));
  int64_t v;
  if (Code code = textToNumber(text, &v)) return code;
  return pushValue(v);
}

// Only these decimals give a scale that fits; another is refused rather than
// clamped, so that what the variable holds is what numbers mean.
bool PrecisionRefused(VariableRef ref, int64_t v) {
  // A rounded value below 0 or above kMaxPrecision gives DataOutBound, and the variable keeps its
  // old value.
  return ref.kind == var::Integer && ref.index == sysvar::Precis && (v < 0 || v > kMaxPrecision);
}

Code Store(VariableRef ref) {
  switch (ref.kind) {
    case var::Integer: {
      const int64_t rounded = topToInteger();
      if (PrecisionRefused(ref, rounded)) return err::DataOutBound;
      const auto v = static_cast<int16_t>(rounded);
      return TableSet(kTableSysInt, ref.index, &v, sizeof v) != nullptr ? 0 : err::VarNameError;
    }
    case var::Number: {
      const int64_t v = valueOf(Top());
      return TableSet(kTableSysValue, ref.index, &v, sizeof v) != nullptr ? 0 : err::VarNameError;
    }
    default:
      return EnvSet(kGroupTextValues, ref.index, Top());
  }
}

}  // namespace

// The checks run in this order over the whole name: "A$(1)" is an array although it holds "$",
// "N$#" is text, and any "@" rules the name out.
uint16_t classify(TextSlice name) {
  if (name.is_error() || name.empty()) return var::None;
  const auto has = [&](char c) { return std::memchr(name.ptr, c, name.len) != nullptr; };
  if (has('@')) return var::None;
  if (has('(')) return var::Array;
  if (has('$')) return var::Text;
  if (has('#')) return var::Number;
  return var::Integer;
}

VariableRef lookup(TextSlice name) {
  VariableRef ref;
  ref.kind = classify(name);
  if (ref.kind != var::None)
    ref.index = findName(ref.kind, EnvGet(kGroupVariableNames, ref.kind), name);
  return ref;
}

uint16_t create(TextSlice name, uint16_t kind) {
  // The kind must be the one the name itself gives. The value slot is made at the new index before
  // the name is appended, so a failed slot leaves the list as it was.
  if (kind > var::Array || classify(name) != kind) return NotFound;
  AreaMark mark;
  const TextSlice list = CopyText(EnvGet(kGroupVariableNames, kind));
  const uint16_t index = CountNames(list);
  const int64_t zero = 0;
  bool made = true;
  if (kind == var::Integer) made = TableSet(kTableSysInt, index, &zero, sizeof(int16_t)) != nullptr;
  if (kind == var::Number) made = TableSet(kTableSysValue, index, &zero, sizeof zero) != nullptr;
  if (kind == var::Text) made = EnvSet(kGroupTextValues, index, T("")) == 0;
  if (!made || EnvSet(kGroupVariableNames, kind, JoinText(list, T(","), name)) != 0) {
    return NotFound;
  }
  // A list started anew (fresh memory, or cut to nothing): nothing indexed
  // before may stand for it.
  if (index == 0) forgetNameIndex();
  return index;
}

Code read(TextSlice name) {
  VariableRef ref;
  ref.kind = classify(name);
  if (ref.kind == var::None || ref.kind == var::Array) return err::SyntaxError;
  if (VariableHook hook = Hook(name)) {
    AreaMark mark;
    const TextSlice text = hook(name, kHookRead);
    if (!text.is_error()) {
      const Code code = PushHookValue(ref.kind, text);
      if (code == 0) mark.Result(Top());
      return code;
    }
    // BadInputData from the hook means it did not handle the name, so the lookup below runs; any
    // other error is returned.
    if (text.len != err::BadInputData) return SliceStatus(text);
  }
  // A text name starting with "." whose second character is "A" or above may be a text constant,
  // which is pushed in place of a variable.
  if (ref.kind == var::Text && name.len > 1 && name.ptr[0] == '.' && name.at(1) >= 'A') {
    TextSlice constant;
    if (textConstant(name, &constant)) return Push(constant);
  }
  ref.index = findName(ref.kind, EnvGet(kGroupVariableNames, ref.kind), name);
  // An unknown name reads as empty text or 0 and is not created.
  if (ref.index == NotFound) return ref.kind == var::Text ? Push(T("")) : pushValue(0);
  switch (ref.kind) {
    case var::Integer:
      return pushNumber(SysIntGet(ref.index));
    case var::Number:
      return pushValue(SysValueGet(ref.index));
    default:
      return Push(EnvGet(kGroupTextValues, ref.index));
  }
}

Code assign(TextSlice name) {
  VariableRef ref = lookup(name);
  // BadInputData stands for "not yet stored". It stays when there is no hook or the hook declines,
  // and it leads to the store below.
  Code code = err::BadInputData;
  if (ref.kind == var::None || ref.kind == var::Array) {
    code = err::SyntaxError;
  } else if (VariableHook hook = Hook(name)) {
    code = SliceStatus(hook(name, kHookAssign));  // 0 when the hook took it
  }
  if (code == err::BadInputData) {
    if (ref.index == NotFound) ref.index = create(name, ref.kind);
    code = ref.index == NotFound ? err::VarNameError : Store(ref);
  }
  return LatchError(1, mod::VarNmAssign, code, code);
}

int16_t getInteger(uint16_t index) {
  return SysIntGet(index);
}

void setInteger(uint16_t index, int16_t value) {
  SysIntSet(index, value);
}

bool testBits(uint16_t index, uint16_t mask) {
  return SysIntTest(index, mask);
}

bool changeBits(uint16_t index, uint16_t mask, bool set) {
  return SysIntSetBits(index, mask, set);
}

int64_t getNumber(uint16_t index) {
  return SysValueGet(index);
}

void setNumber(uint16_t index, int64_t value) {
  SysValueSet(index, value);
}

TextSlice getText(uint16_t index) {
  return EnvGet(kGroupTextValues, index);
}

Code setText(uint16_t index, TextSlice text) {
  if (index > EnvCount(kGroupTextValues)) return err::DataOutBound;
  return EnvSet(kGroupTextValues, index, text);
}

VariableSnapshot snapshot() {
  VariableSnapshot s;
  for (uint16_t kind = var::Integer; kind <= var::Array; kind++) {
    s.list_lengths[kind] = EnvGet(kGroupVariableNames, kind).len;
  }
  s.integers = TableInfo(kTableSysInt, 0);
  s.numbers = TableInfo(kTableSysValue, 0);
  s.arrays = TableInfo(kTableArrays, 0);
  s.texts = EnvCount(kGroupTextValues);
  return s;
}

Code restore(const VariableSnapshot& saved) {
  for (uint16_t kind = var::Integer; kind <= var::Array; kind++) {
    // Checked for all kinds before any list is cut, so a list shorter than its saved length leaves
    // everything unchanged.
    if (EnvGet(kGroupVariableNames, kind).len < saved.list_lengths[kind]) return err::InternalError;
  }
  for (uint16_t kind = var::Integer; kind <= var::Array; kind++) {
    AreaMark mark;
    // Copied first because the new value is a prefix of the list being replaced; cutting by byte
    // length turns "A,B", saved at length 1, back into "A".
    const TextSlice list = CopyText(EnvGet(kGroupVariableNames, kind));
    if (list.is_error()) return SliceStatus(list);
    if (Code code =
            EnvSet(kGroupVariableNames, kind, MakeText(list.ptr, saved.list_lengths[kind]))) {
      return code;
    }
  }
  while (TableInfo(kTableSysInt, 0) > saved.integers) {
    TableRemove(kTableSysInt, static_cast<uint16_t>(TableInfo(kTableSysInt, 0) - 1));
  }
  while (TableInfo(kTableSysValue, 0) > saved.numbers) {
    TableRemove(kTableSysValue, static_cast<uint16_t>(TableInfo(kTableSysValue, 0) - 1));
  }
  releaseArraysFrom(saved.arrays);
  // Cached name positions may point past the cut lists.
  forgetNameIndex();
  return EnvCount(kGroupTextValues) > saved.texts ? EnvTruncate(kGroupTextValues, saved.texts) : 0;
}

ScreenFieldRef screenFieldVariable(uint16_t n) {
  ScreenFieldRef field;
  AreaMark mark;
  // For n = 3 the name is "_V3$". A value "B12" gives letter "B" and number 12; an empty value
  // leaves both at their defaults.
  const TextSlice name =
      ConcatText(ConcatText(T("_V"), IntToText(static_cast<int16_t>(n))), T("$"));
  const VariableRef ref = lookup(name);
  if (ref.index == NotFound) {
    field.code = err::VariableScreenField;
    return field;
  }
  const TextSlice text = getText(ref.index);
  if (!text.empty()) {
    field.letter = text.ptr[0];
    field.number = TextToInt(MakeText(text.ptr + 1, text.len - 1u));
  }
  return field;
}

Code defineFileVariables() {
  // Each file's number, from 1 to fileCount, is assigned to a variable named from its path.
  for (uint8_t f = 1; f <= fileCount(); f++) {
    AreaMark mark;
    const TextSlice name = CaseText(filePath(f, 1), 2);
    if (name.is_error()) return SliceStatus(name);
    Code code = pushNumber(f);
    if (code == 0) code = assign(name);
    if (code != 0) return code;
  }
  return 0;
}

}  // namespace rt
