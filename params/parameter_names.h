// The vocabulary of parameter names: seven fixed lists, each with a base,
// so that every parameter has a number (base + its 1-based position).
//
// A number picks the list of the highest base not above it: 51 is FD$, 94
// INDEX%. With _AUX not 0 the name is looked up first with the context word
// of item _AUX of slot (9,8) in front ("TWO.FD$").
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

namespace param {
inline constexpr uint16_t Counter = 7;
inline constexpr uint16_t MaxIdsAttr = 8;
inline constexpr uint16_t StatMsg = 9;
inline constexpr uint16_t ScreenSize = 11;
inline constexpr uint16_t Set = 12;
inline constexpr uint16_t Open = 13;
inline constexpr uint16_t Edit = 14;
inline constexpr uint16_t NoEdit = 15;
inline constexpr uint16_t Write = 16;
inline constexpr uint16_t Doc = 17;
inline constexpr uint16_t DocSets = 18;
inline constexpr uint16_t Help = 19;
inline constexpr uint16_t Saved = 20;
inline constexpr uint16_t Hidden = 21;
inline constexpr uint16_t RelOpt = 22;
inline constexpr uint16_t UnicNdx = 23;
inline constexpr uint16_t AutoNdx = 24;
inline constexpr uint16_t KeyMap = 25;
inline constexpr uint16_t ScanDef = 26;
inline constexpr uint16_t ScanWin = 27;
inline constexpr uint16_t ScanSet = 28;
inline constexpr uint16_t VoidMode = 29;
inline constexpr uint16_t NumCab = 31;
inline constexpr uint16_t WriteCab0 = 32;
inline constexpr uint16_t WriteCabs = 33;
inline constexpr uint16_t WriteLins = 34;
inline constexpr uint16_t FitClc = 35;
inline constexpr uint16_t ReadCabs = 37;
inline constexpr uint16_t ReadLins = 38;
inline constexpr uint16_t AlarmLins = 41;
inline constexpr uint16_t Bounds = 42;
inline constexpr uint16_t GridMode = 44;  // MODE$
inline constexpr uint16_t BeginFld = 47;
inline constexpr uint16_t MaxLin = 48;
inline constexpr uint16_t Fd = 51;
inline constexpr uint16_t Alarm = 52;
inline constexpr uint16_t Assign = 53;
inline constexpr uint16_t LnAssign = 54;
inline constexpr uint16_t FileDef = 55;
inline constexpr uint16_t Perform = 56;
inline constexpr uint16_t UpdFields = 57;
inline constexpr uint16_t Widths = 58;
inline constexpr uint16_t Types = 59;
inline constexpr uint16_t Windows = 60;
inline constexpr uint16_t Clear = 61;
inline constexpr uint16_t OnConfirm = 62;
inline constexpr uint16_t OnCancel = 63;
inline constexpr uint16_t Ik1 = 65;  // IK$(2) and IK$(3) follow
inline constexpr uint16_t Cond = 74;
inline constexpr uint16_t Device = 91;
inline constexpr uint16_t DocName = 92;
inline constexpr uint16_t AcBound = 93;
inline constexpr uint16_t Index = 94;
inline constexpr uint16_t Limits = 95;
inline constexpr uint16_t AuxLoad = 96;
inline constexpr uint16_t Steps = 98;
inline constexpr uint16_t PrcName = 99;
inline constexpr uint16_t AcceptPrc = 101;
inline constexpr uint16_t WinName = 102;
inline constexpr uint16_t ProgMode = 103;
inline constexpr uint16_t ParmFile = 104;
}  // namespace param

// The plain name of a parameter number: a view into the name lists, empty
// for a number that names none (a base itself, or past its list's end).
TextSlice PlainParameterName(uint16_t number);
// The context word of _AUX (item _AUX of slot (9,8)), or empty.
TextSlice ParameterContext();
// The name as it is looked up first: the context word and a point in front
// when a context is active. A new string-area entry; empty for no name.
TextSlice ParameterName(uint16_t number);

}  // namespace rt
