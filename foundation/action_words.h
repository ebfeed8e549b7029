// The maintenance action words: "NEW,TOP,PRV,...", each action's code its
// 1-based position. Buttons, keys, FILELOCATE and sorted-list moves name
// actions by these words; NEXT, PREVIOUS and BOTTOM stand for NXT, PRV and
// BOT.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

inline constexpr const char kActionWords[] =
    "NEW,TOP,PRV,RLD,NXT,BOT,FND,SVE,INS,DEL,LST,NLS,BLS,IMP,MDE,DDE,PRN,TSL";

// The nineteen action kinds: an action text's first word, its kind the
// 1-based position.
inline constexpr const char kActionKinds[] =
    "Menu,Accept,AcceptRun,MantAux,MantMain,MantAuto,MantMovs,LnManMain,LnNavMain,PrcExec,"
    "Report,Reorg,Copy,FileTrans,Help,Perform,FontSet,WizzSelect,ExpEval";

namespace action {
inline constexpr uint16_t New = 1;
inline constexpr uint16_t Top = 2;
inline constexpr uint16_t Previous = 3;
inline constexpr uint16_t Next = 5;
inline constexpr uint16_t Bottom = 6;
inline constexpr uint16_t Find = 7;
inline constexpr uint16_t Save = 8;
inline constexpr uint16_t Delete = 10;
}  // namespace action

// The code of a word, trimmed and in any letter case; 0 for no action.
uint16_t ActionCode(TextSlice word);

// An action text's separator: a space when it holds one outside quotes,
// else a comma.
char ActionSeparator(TextSlice text);
// The kind of an action text: its first item's position in kActionKinds,
// matched exactly; 0 for none.
uint16_t ActionKindOf(TextSlice text);

}  // namespace rt
