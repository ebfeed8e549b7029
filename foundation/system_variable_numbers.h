// The fixed numbers of the system variables: their records in table 7.
//
// The system variables are the first integer variables created at start-up,
// in the order of kSystemVariables (expr/system_variables.h), so each one's
// number is its position there. Libraries below the expressions read them
// with SysIntGet (foundation/tables.h).
#pragma once

#include <cstdint>

namespace rt {

namespace sysvar {
inline constexpr uint16_t AuxStat = 0;
inline constexpr uint16_t RelRes = 1;
inline constexpr uint16_t CurFil = 2;
inline constexpr uint16_t CurEdFld = 3;
inline constexpr uint16_t DevHig = 4;
inline constexpr uint16_t DevWid = 5;
inline constexpr uint16_t DevLin = 6;
inline constexpr uint16_t DevPos = 7;
inline constexpr uint16_t DevPag = 8;
inline constexpr uint16_t LastKey = 11;
inline constexpr uint16_t Sgn = 12;
inline constexpr uint16_t UpStat = 13;
inline constexpr uint16_t Ier = 14;
inline constexpr uint16_t SysCompat = 15;
inline constexpr uint16_t SqlStk = 16;
inline constexpr uint16_t AdmStat = 19;
inline constexpr uint16_t Compat = 20;
inline constexpr uint16_t ScrStat = 21;
inline constexpr uint16_t LNum = 23;
inline constexpr uint16_t LLst = 24;
inline constexpr uint16_t HNum = 25;
inline constexpr uint16_t Safe = 26;
inline constexpr uint16_t Aux = 28;
inline constexpr uint16_t KeyMap = 29;
inline constexpr uint16_t Serial = 30;
inline constexpr uint16_t Trace = 31;
inline constexpr uint16_t Precis = 32;
inline constexpr uint16_t BYear = 33;
inline constexpr uint16_t BkYear = 34;
inline constexpr uint16_t Dx = 35;
inline constexpr uint16_t WMaxRow = 40;
inline constexpr uint16_t User01 = 41;
}  // namespace sysvar

}  // namespace rt
