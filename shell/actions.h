// Actions: a kind word from the nineteen action kinds and its arguments,
// dispatched through the application shell's handler to the default one.
#pragma once

#include <cstdint>

#include "foundation/action_words.h"
#include "foundation/text_slice.h"

namespace rt {

namespace action {
inline constexpr uint16_t Menu = 1;
inline constexpr uint16_t AcceptRun = 3;
inline constexpr uint16_t MantMain = 5;
inline constexpr uint16_t MantMovs = 7;
inline constexpr uint16_t PrcExec = 10;
inline constexpr uint16_t Report = 11;
inline constexpr uint16_t Reorg = 12;
inline constexpr uint16_t Copy = 13;
inline constexpr uint16_t FileTrans = 14;
inline constexpr uint16_t Help = 15;
inline constexpr uint16_t FontSet = 17;
}  // namespace action

// Packed action code: kind x 65536 + an error code (163 for an unknown kind).
inline uint16_t ActionKind(uint32_t packed) {
  return static_cast<uint16_t>(packed >> 16);
}
inline Code ActionError(uint32_t packed) {
  return static_cast<Code>(packed & 0xFFFF);
}

using ActionHandler = Code (*)(uint32_t packed, TextSlice arguments);

struct ParsedAction {
  uint32_t packed = 0;
  TextSlice arguments;  // a view into the action text
};

// After bracket expansion (a failed one gives kind 0 and its code), the
// separator is a space when the text holds one outside quotes, else a
// comma; item 1 is the kind word, matched exactly. The arguments are a view
// into the expanded text, on the string area.
ParsedAction ParseAction(TextSlice text);
// The text with kind k's word and a space in front when its first item is
// not a kind word; otherwise a copy. A new string-area entry.
TextSlice QualifyAction(TextSlice text, uint16_t kind);
// Installs `fallback` when no handler is installed, then calls the handler.
Code DispatchAction(TextSlice text, ActionHandler fallback);
void InstallActionHandler(ActionHandler handler);
// The runtime's own handling of each kind.
Code DefaultDispatcher(uint32_t packed, TextSlice arguments);

}  // namespace rt
