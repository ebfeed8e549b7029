// Runtime error codes and the module numbers of the error latch.
//
// Codes are 16-bit wire values: 0 success, 1..120 statuses and warnings,
// 121 undefined, 122..127 conditions, 128 and above errors.
#pragma once

#include <cstdint>

namespace rt {

using Code = uint16_t;

namespace err {
// Ok is zero, so a code can be tested as a bool, as EnvSet's `if (Code c = ...)` checks do.
inline constexpr Code Ok = 0;
inline constexpr Code LastWarning = 120;  // 1..120 are statuses and warnings
// ErrorName has no entry below 122, so it gives "Undefined" for this code and for every status or
// warning.
inline constexpr Code Undefined = 121;
// The conditions 122..127 lie below FirstError, so LatchError's mode 1 never records them; only
// mode 2 does.
inline constexpr Code UserCanceled = 122;
inline constexpr Code NullExpression = 123;
// EnvInit gives this code when the arena already exists.
inline constexpr Code UndefWarning = 124;
inline constexpr Code TypeWarning = 125;
inline constexpr Code BadUserData = 126;
inline constexpr Code OutOfData = 127;
// LatchError's mode 1 records a code only from this value up, and only while the latch is empty,
// so the first serious error is the one kept. TypeMismatch shares this value.
inline constexpr Code FirstError = 128;
inline constexpr Code TypeMismatch = 128;
inline constexpr Code LoopFailure = 129;
inline constexpr Code DiskIO = 130;
inline constexpr Code FileIO = 131;
inline constexpr Code ProcExecution = 132;
inline constexpr Code PrcStackError = 133;
inline constexpr Code TransUpError = 134;
inline constexpr Code VarHandleError = 135;
inline constexpr Code DiskReadError = 136;
inline constexpr Code DiskWriteError = 137;
inline constexpr Code DiskOpenError = 138;
inline constexpr Code NetAccessError = 139;
inline constexpr Code BadExpression = 140;
inline constexpr Code InternalError = 141;
inline constexpr Code FarHeapInitError = 142;
inline constexpr Code ScreenEnviron = 143;
inline constexpr Code IndexCmdError = 144;
// EnvInit gives this code when its block cannot be had. SetErrorText stores this code's text when
// the joined error text finds no room.
inline constexpr Code OutOfMemory = 145;
inline constexpr Code StringTooLong = 146;
inline constexpr Code SyntaxError = 147;
inline constexpr Code FeatureRemoved = 148;
inline constexpr Code DimStructError = 149;
inline constexpr Code BadStringType = 150;
inline constexpr Code BadFileNumber = 151;
inline constexpr Code FormatFailure = 152;
inline constexpr Code StrConcatError = 153;
inline constexpr Code MemoryAllocError = 154;
inline constexpr Code ExpCalcError = 155;
inline constexpr Code LoadStrError = 156;
inline constexpr Code VarNameError = 157;
inline constexpr Code BadCommandLine = 158;
// The environment slots latch this code under DynStrings for a bad group or slot, and give it
// unlatched when the arena is full.
inline constexpr Code StrOutBound = 159;
inline constexpr Code MemTestError = 160;
inline constexpr Code FileOutBound = 161;
inline constexpr Code SqlError = 162;
inline constexpr Code BadInputData = 163;
inline constexpr Code FileNotFound = 164;
inline constexpr Code FileExist = 165;
inline constexpr Code FileOpening = 166;
inline constexpr Code ChildExecError = 167;
inline constexpr Code DataOutBound = 168;
inline constexpr Code FileNotInit = 169;
inline constexpr Code CommonCtlError = 170;
inline constexpr Code DeviceTimeout = 171;
inline constexpr Code DeviceIOError = 172;
inline constexpr Code SystemCmdError = 173;
inline constexpr Code UserCheckFail = 174;
inline constexpr Code PermissionDenied = 175;
inline constexpr Code StructMemError = 176;
inline constexpr Code ScreenStructError = 177;
inline constexpr Code MemoryLeaks = 178;
inline constexpr Code WindowsControlError = 179;
inline constexpr Code MemoryOverflow = 180;
inline constexpr Code VariableScreenField = 181;
// 182 has neither a constant nor a name, so ErrorName gives "Undefined" for it.
inline constexpr Code DataAlreadyExist = 183;
inline constexpr Code OnlyLocalAccess = 184;
// The name table in error_names.cc is checked at compile time to end at this code, so a new code
// above it needs a name there too.
inline constexpr Code GraphicSupportLow = 185;
inline constexpr Code Any = 65535;  // "not found", "the latched error", "keep"
}  // namespace err

// Module numbers of the error latch: 1-based positions in kModuleList.
namespace mod {
// With code 0, module 0 is the empty latch, which LatchedError shows as 0.
inline constexpr uint16_t None = 0;
inline constexpr uint16_t StringInit = 1;
inline constexpr uint16_t StringAssign = 2;
inline constexpr uint16_t StrConcat = 3;
inline constexpr uint16_t VarNmAssign = 4;
inline constexpr uint16_t SqlConnect = 5;
inline constexpr uint16_t SqlExec = 6;
inline constexpr uint16_t ExecCompiler = 7;
inline constexpr uint16_t MallocMemAcums = 8;
inline constexpr uint16_t ExecRunTime = 9;
inline constexpr uint16_t VarStruct = 10;
inline constexpr uint16_t ExpExec = 11;
inline constexpr uint16_t Sort = 12;
inline constexpr uint16_t BufferFld = 13;
inline constexpr uint16_t DynStrings = 14;
inline constexpr uint16_t StructFuncs = 15;
inline constexpr uint16_t FormatStrings = 16;
inline constexpr uint16_t Streams = 17;
inline constexpr uint16_t DataFile = 18;
inline constexpr uint16_t LocalLists = 19;
inline constexpr uint16_t Screens = 20;
inline constexpr uint16_t Devices = 21;
inline constexpr uint16_t HtmlScan = 22;
}  // namespace mod

// Item k of this comma list names module k; for example, item 14 is DynStrings. LatchedError puts
// the module above the code, so StrOutBound latched by DynStrings reads 14 x 65536 + 159 = 917663.
inline constexpr const char kModuleList[] =
    "STRINGINIT,STRINGASSIGN,STRCONCAT,VARNMASSIGN,SQLCONNECT,SQLEXEC,EXEC_COMPILER,"
    "Malloc-MemAcums,ExecRunTime,VarStruct,ExpExec,Sort,BufferFld,DynStrings,"
    "StructFuncs,FormatStrings,Streams,DataFile,LocalLists,Screens,Devices,HtmlScan";

}  // namespace rt
