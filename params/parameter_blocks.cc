/*
 * Builds parameter blocks from definition-file lines and reads values out of them.
 * LoadParameterBlock loads a key's lines into the line queue, and PushQueuedLines joins them with
 * ":" into one block on the parameter stack, dropping them from the queue. OpenParameterBlock
 * pushes an empty block when nothing matched, so every successful open can be paired with
 * PopParameterBlock. ParameterValue looks a numbered parameter up by its full name, then its plain
 * name, and then evaluates the plain name.
 */
#include "params/parameter_blocks.h"

#include "expr/evaluate.h"
#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "params/definition_files.h"
#include "params/parameter_names.h"

namespace rt {

namespace {

// The value of `name` in the block pushed on the string area, or false.
bool FindValue(TextSlice block, TextSlice name) {
  // On success the value is left on top of the string area; an empty name is never searched.
  return !name.empty() && ParamPush(block, name) == 0;
}

}  // namespace

TextSlice ParameterValue(uint16_t number, int16_t item, TextSlice block) {
  AreaMark mark;
  // A copy: the context word and the block may lie in the arena, which the
  // variable fallback's evaluation can move.
  block = CopyText(block);
  const TextSlice name = ParameterName(number);
  const TextSlice plain = PlainParameterName(number);
  if (name.is_error() || block.is_error()) return mark.Result(T(""));
  TextSlice value;
  // The plain name is searched only when its length differs from the full name's.
  if (FindValue(block, name) || (name.len != plain.len && FindValue(block, plain))) {
    value = Top();
  } else if (!plain.empty() && FindChar(plain, '(', true) == NotFound) {
    value = evaluateText(ReplaceText(plain, T("%"), T(""), true));
    if (value.is_error()) value = T("");
  } else {
    value = T("");
  }
  // Item 0 or -1 keeps the whole value; any other item picks that entry of the comma list.
  if (item != 0 && item != -1) value = ListItem(value, ',', static_cast<uint16_t>(item));
  return mark.Result(value);
}

TextSlice CurrentParameter(uint16_t number, int16_t item) {
  return ParameterValue(number, item, EnvTop(kParameterStack));
}

int16_t ParameterInt(uint16_t number, int16_t item, TextSlice block) {
  AreaMark mark;
  const TextSlice value = ParameterValue(number, item, block);
  // An empty value gives 0 without being evaluated.
  return value.is_error() || value.empty() ? 0 : evaluateInteger(value);
}

int16_t CurrentParameterInt(uint16_t number, int16_t item) {
  return ParameterInt(number, item, EnvTop(kParameterStack));
}

Code PushQueuedLines(uint16_t count) {
  AreaMark mark;
  TextSlice block = T("");
  for (uint16_t i = count; i > 0; i--) {
    const TextSlice line = NewestLine(kLineQueue, count, static_cast<uint16_t>(i - 1));
    // The newest line comes first: queued lines A, B, C (C newest) give "C:B:A".
    block = i == count ? CopyText(line) : JoinText(block, T(":"), line);
    if (block.is_error()) break;
  }
  // The queued lines are dropped whether or not the join succeeded.
  DropNewestLines(kLineQueue, count);
  const Code code = block.is_error() ? SliceStatus(block) : EnvPush(kParameterStack, block);
  // A nonzero push code below FirstError is reported as StrOutBound.
  return code == 0 || code >= err::FirstError ? code : err::StrOutBound;
}

Code LoadParameterBlock(TextSlice file, uint16_t kind, uint16_t key) {
  const LineLoad load = LoadKeyedLines(file, kind, key, kLineQueue);
  if (load.code != 0) return load.code;
  const Code code = PushQueuedLines(load.count);
  return code == 0 ? 0 : SetErrorText(code, file, false);
}

Code OpenParameterBlock(TextSlice file, uint16_t kind, uint16_t key) {
  const Code code = LoadParameterBlock(file, kind, key);
  // A missing file or no matching line is not an error: an empty block is pushed so the caller's
  // pop stays paired.
  if (code != err::Any) return code;
  return EnvPush(kParameterStack, T("")) == 0 ? 0 : err::StrOutBound;
}

void PopParameterBlock() {
  EnvPop(kParameterStack);
}

}  // namespace rt
