// Parameter blocks: the NAME:value / NAME=value texts that configure
// screens, windows, documents, reports and menus, and the parameter stack
// (environment group 31) that holds the block of the object being opened.
//
// A lookup tries the context-prefixed name, then the plain name, then the
// variable of that name (without "%": KEYMAP% reads KEYMAP); an absent
// parameter is empty and callers apply their own defaults. Values come back
// on the string area.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

inline constexpr uint16_t kParameterStack = 31;

// The value of parameter `number` in `block`; with `item` neither 0 nor -1,
// that comma item of it. Unquoted unless the name holds "%".
TextSlice ParameterValue(uint16_t number, int16_t item, TextSlice block);
// ParameterValue on the block on top of the parameter stack.
TextSlice CurrentParameter(uint16_t number, int16_t item);
// ParameterValue evaluated as an integer; 0 when it cannot be.
int16_t ParameterInt(uint16_t number, int16_t item, TextSlice block);
// ParameterInt on the block on top of the parameter stack.
int16_t CurrentParameterInt(uint16_t number, int16_t item);

// Loads the lines of `key` from the file, joins them newest first with ":"
// (so a later line overrides an earlier one) and pushes the block on the
// parameter stack. 0 when pushed; err::Any when nothing was found; an error
// of 128 or more (159 when the arena is full, with the file named) pushes
// nothing. The queue keeps no line of the load either way.
Code LoadParameterBlock(TextSlice file, uint16_t kind, uint16_t key);
// Joins the `count` newest lines of the line queue newest first with ":",
// removes them from the queue and pushes the block on the parameter stack.
// 0 when pushed, else 145 or 159 (nothing pushed; the lines are gone).
Code PushQueuedLines(uint16_t count);
// As LoadParameterBlock, but pushes an empty block when nothing was found,
// so that the object still has a current block. Only 0 means a block was
// pushed: an opener pops only then.
Code OpenParameterBlock(TextSlice file, uint16_t kind, uint16_t key);
void PopParameterBlock();

// Pops the block it is given a pushed one for when it goes out of scope.
class ParameterBlockScope {
 public:
  explicit ParameterBlockScope(Code open_result) : pushed_(open_result == 0) {}
  ~ParameterBlockScope() {
    if (pushed_) PopParameterBlock();
  }
  ParameterBlockScope(const ParameterBlockScope&) = delete;
  ParameterBlockScope& operator=(const ParameterBlockScope&) = delete;

 private:
  bool pushed_;
};

}  // namespace rt
