/*
 * Keeps each array as a descriptor in kTableArrays, at the same index as the array's "name(" entry
 * among the variables; the descriptor points at one element block. defineArray checks the bounds,
 * allocates and fills the block, and registers releaseArrays as a teardown. Every element
 * operation goes through ElementBytes, which finds the descriptor and turns the indexes into an
 * element number with ElementAt. readElement and writeElement first evaluate the cursor's index
 * expressions. releaseArraysFrom frees blocks from the top of the table downward.
 */
#include "expr/arrays.h"

#include <cstring>

#include "expr/arguments.h"
#include "expr/evaluate.h"
#include "expr/numbers.h"
#include "expr/variables.h"
#include "foundation/blocks.h"
#include "foundation/env_slots.h"
#include "foundation/memory.h"
#include "foundation/tables.h"
#include "foundation/text.h"

namespace rt {

namespace {

// dims holds each upper bound plus one; the first 0 ends the dimensions, so there is no separate
// dimension count.
struct ArrayDescriptor {
  uint16_t kind = var::Integer;                  // of the elements
  uint16_t size = 0;                             // bytes of one element
  uint16_t count = 0;                            // elements
  uint16_t dims[kMaxDimensions] = {0, 0, 0, 0};  // sizes; 0 past the last
  char* block = nullptr;
};

// Indexed by the element kind for integer and numeric arrays; text elements take the fill's length
// instead.
constexpr uint16_t kUnitBytes[] = {2, 8};  // integer and numeric elements

// The array's index in the array group, or NotFound.
uint16_t ArrayIndex(TextSlice name) {
  // The mark releases the temporary "name(" text once the lookup is done.
  AreaMark mark;
  return lookup(ConcatText(name, T("("))).index;
}

ArrayDescriptor* Descriptor(uint16_t index) {
  if (index == NotFound || index >= TableInfo(kTableArrays, 0)) return nullptr;
  auto* d = static_cast<ArrayDescriptor*>(TableGet(kTableArrays, index));
  // An entry without a block counts as no array.
  return d->block != nullptr ? d : nullptr;
}

ArrayDescriptor* Find(TextSlice name) {
  return Descriptor(ArrayIndex(name));
}

void Free(ArrayDescriptor* d) {
  if (d->block != nullptr) BlockFree(kTagAccumulators, d->block);
  d->block = nullptr;
}

// The element the indexes pick, or 168 / 149.
Code ElementAt(const ArrayDescriptor& d, const int64_t* indexes, uint16_t count,
               uint16_t* element) {
  // More indexes than the array has dimensions give 149.
  if (count > kMaxDimensions || (count > 0 && d.dims[count - 1] == 0)) return err::DimStructError;
  int64_t number = 0;
  // Strides come from dividing the count by each dimension in turn, the last index varying
  // fastest. With bounds 2;3, dims are 3 and 4 and the count is 12, so the strides are 4 and 1;
  // indexes (1;2) give element 6. Missing trailing indexes count as 0.
  int64_t stride = d.count;
  for (uint16_t k = 0; k < kMaxDimensions && d.dims[k] != 0; k++) {
    stride /= d.dims[k];
    const int64_t i = k < count ? indexes[k] : 0;
    if (i < 0 || i > UINT16_MAX) return err::DataOutBound;
    number += i * stride;
  }
  // Each index is checked only against 0..65535, so an index past its own dimension carries into
  // the next; only the total is checked against the count.
  if (number >= d.count) return err::DataOutBound;
  *element = static_cast<uint16_t>(number);
  return 0;
}

// The element's bytes, or null with the code set.
char* ElementBytes(TextSlice name, const int64_t* indexes, uint16_t count, Code* code,
                   ArrayDescriptor** array) {
  ArrayDescriptor* d = Find(name);
  if (d == nullptr) {
    *code = err::DimStructError;
    return nullptr;
  }
  uint16_t element = 0;
  *code = ElementAt(*d, indexes, count, &element);
  *array = d;
  return *code == 0 ? d->block + uint32_t{element} * d->size : nullptr;
}

// An integer element takes the number truncated toward zero, in 16 bits.
void StoreScaled(const ArrayDescriptor& d, char* at, int64_t value) {
  if (d.kind == var::Number) {
    std::memcpy(at, &value, sizeof value);
  } else {
    // Division by the scale truncates toward zero; the cast keeps the low 16 bits.
    const auto v = static_cast<int16_t>(value / scale());
    std::memcpy(at, &v, sizeof v);
  }
}

// Evaluates the cursor's index expressions, each rounded to an integer.
Code EvaluateIndexes(const ExpCursor& element, int64_t* indexes, uint16_t* count) {
  const ExpCursor group = groupCursor(element);
  const ArgumentList list = splitArguments(group);
  if (list.error != 0) return list.error;
  if (list.count > kMaxDimensions) return err::DimStructError;
  for (uint16_t i = 0; i < list.count; i++) {
    // Each index is evaluated as its own expression on the string area; a text result (code 1) is
    // read as a number and pushed in its place.
    const Code code = evaluate(MakeText(group.text + list.spans[i].start, list.spans[i].length));
    if (code >= err::FirstError) return code;
    if (code == 1) {
      int64_t v;
      if (Code c = textToNumber(Top(), &v)) return c;
      if (Code c = pushValue(v)) return c;
    }
    // topToInteger rounds the value on top to an integer.
    indexes[i] = topToInteger();
  }
  *count = list.count;
  return 0;
}

}  // namespace

Code defineArray(TextSlice name, const int64_t* bounds, uint16_t count, TextSlice fill) {
  AreaMark mark;
  const TextSlice listed = ConcatText(name, T("("));
  const uint16_t element_kind = classify(name);
  // The name must be non-empty, its "(" form must classify as an array, and its element kind must
  // be Text or below.
  if (name.empty() || classify(listed) != var::Array || element_kind > var::Text) {
    return err::TypeMismatch;
  }
  if (count > kMaxDimensions) return err::DimStructError;
  ArrayDescriptor d;
  int64_t elements = 1;
  for (uint16_t k = 0; k < count; k++) {
    // A bound of 65535 is refused because the bound plus one must fit 16 bits.
    if (bounds[k] < 0 || bounds[k] >= UINT16_MAX) return err::DataOutBound;
    // The product is checked after each factor: bounds 255;255 give 256 × 256 = 65536 and are
    // refused.
    elements *= bounds[k] + 1;
    if (elements > UINT16_MAX) return err::DataOutBound;
    d.dims[k] = static_cast<uint16_t>(bounds[k] + 1);
  }
  d.kind = element_kind;
  d.size = element_kind == var::Text ? fill.len : kUnitBytes[element_kind];
  d.count = static_cast<uint16_t>(elements);
  // A count of 1 (no bounds, or all 0) and a text fill of length 0 are refused.
  if (d.count == 1 || d.size == 0) return err::SyntaxError;
  const uint32_t bytes = uint32_t{d.count} * d.size;
  if (bytes > kMaxArrayBytes) return err::DataOutBound;

  // An existing "name(" listing is reused, so a redefinition keeps its table index.
  uint16_t index = lookup(listed).index;
  if (index == NotFound) index = create(listed, var::Array);
  if (index == NotFound) return err::VarNameError;
  d.block = BlockAlloc(kTagAccumulators, bytes, 0);
  if (d.block == nullptr) return err::OutOfMemory;
  // Each text element starts as a copy of the fill.
  if (element_kind == var::Text) {
    for (uint32_t at = 0; at < bytes; at += d.size) std::memcpy(d.block + at, fill.ptr, d.size);
  }
  // The old block is freed only after the new one exists, so a failed allocation leaves the old
  // array in place.
  if (ArrayDescriptor* old = Descriptor(index)) Free(old);
  if (TableSet(kTableArrays, index, &d, sizeof d) == nullptr) {
    // The new block is returned before StructMemError is reported.
    BlockFree(kTagAccumulators, d.block);
    return err::StructMemError;
  }
  // Each definition registers releaseArrays as a teardown.
  return AddTeardown(&releaseArrays);
}

Code pushElement(TextSlice name, const int64_t* indexes, uint16_t count) {
  if (Find(name) == nullptr) {
    // Indexes of an undefined array become its upper bounds, with one-blank text elements.
    if (Code code = defineArray(name, indexes, count, T(" "))) return code;
  }
  Code code = 0;
  ArrayDescriptor* d = nullptr;
  const char* at = ElementBytes(name, indexes, count, &code, &d);
  if (at == nullptr) return code;
  if (d->kind == var::Text) return Push(MakeText(at, d->size));
  if (d->kind == var::Number) {
    int64_t v;
    std::memcpy(&v, at, sizeof v);
    return pushValue(v);
  }
  int16_t v;
  std::memcpy(&v, at, sizeof v);
  // An integer element is pushed with pushNumber, while a numeric element is already scaled and
  // uses pushValue.
  return pushNumber(v);
}

Code readElement(const ExpCursor& element) {
  AreaMark mark;
  int64_t indexes[kMaxDimensions];
  uint16_t count = 0;
  Code code = EvaluateIndexes(element, indexes, &count);
  if (code == 0) code = pushElement(tokenText(element), indexes, count);
  // The pushed element is kept as the result above the released index work.
  if (code == 0) mark.Result(Top());
  return code;
}

Code writeElement(const ExpCursor& element) {
  // The value is taken before the mark, so releasing the index evaluation leaves it on top.
  const TextSlice value = Top();
  AreaMark mark;
  int64_t indexes[kMaxDimensions];
  uint16_t count = 0;
  if (Code code = EvaluateIndexes(element, indexes, &count)) return code;
  Code code = 0;
  ArrayDescriptor* d = nullptr;
  char* at = ElementBytes(tokenText(element), indexes, count, &code, &d);
  if (at == nullptr) return code;
  if (d->kind != var::Text) {
    StoreScaled(*d, at, valueOf(value));
    return 0;
  }
  // A text is cut to the element size, and the rest is filled with blanks.
  const uint16_t n = value.len < d->size ? value.len : d->size;
  std::memcpy(at, value.ptr, n);
  std::memset(at + n, ' ', d->size - n);
  return 0;
}

Code accumulate(TextSlice name, const int64_t* indexes, uint16_t count, int64_t value) {
  Code code = 0;
  ArrayDescriptor* d = nullptr;
  char* at = ElementBytes(name, indexes, count, &code, &d);
  if (at == nullptr) return code;
  if (d->kind != var::Number) return err::SyntaxError;
  int64_t sum;
  std::memcpy(&sum, at, sizeof sum);
  // The sum is written back only when it fits, so an overflow leaves the element unchanged.
  if (__builtin_add_overflow(sum, value, &sum)) return err::ExpCalcError;
  std::memcpy(at, &sum, sizeof sum);
  return 0;
}

Code setElement(TextSlice name, const int64_t* indexes, uint16_t count, int64_t value) {
  Code code = 0;
  ArrayDescriptor* d = nullptr;
  char* at = ElementBytes(name, indexes, count, &code, &d);
  if (at == nullptr) return code;
  if (d->kind == var::Text) return err::SyntaxError;
  StoreScaled(*d, at, value);
  return 0;
}

Code fillElements(TextSlice name, int64_t value, uint16_t first, uint16_t end) {
  ArrayDescriptor* d = Find(name);
  if (d == nullptr) return err::DimStructError;
  if (d->kind == var::Text) return err::SyntaxError;
  // The loop stops at end or at the element count, whichever comes first.
  for (uint32_t e = first; e < end && e < d->count; e++) {
    StoreScaled(*d, d->block + e * d->size, value);
  }
  return 0;
}

void releaseArraysFrom(uint16_t first) {
  // Entries are removed from the last one down, and each block is freed before its entry goes.
  while (TableInfo(kTableArrays, 0) > first) {
    const auto last = static_cast<uint16_t>(TableInfo(kTableArrays, 0) - 1);
    Free(static_cast<ArrayDescriptor*>(TableGet(kTableArrays, last)));
    TableRemove(kTableArrays, last);
  }
}

void releaseArrays() {
  releaseArraysFrom(0);
  // Setting the array group to the empty text drops every array name along with the blocks.
  EnvSet(kGroupVariableNames, var::Array, T(""));
}

}  // namespace rt
