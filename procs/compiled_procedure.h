// The compiled form of a procedure and the registry that holds it.
//
// One tag-7 block holds a procedure's statement table, the spans of the
// statements' argument texts, the function starts and names and the
// arguments joined with NUL. The registry is table kTableProcedures; a
// handle is a record's index and never moves while it is registered. A run
// works on its own copy of the record: position, GOSUB returns and error
// change in the copy only.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/limits.h"
#include "foundation/text_slice.h"

namespace rt {

// Statement kinds: a keyword's 1-based place in the keyword list; 0 an
// expression statement.
namespace stmt {
inline constexpr uint16_t Expression = 0;
inline constexpr uint16_t Goto = 1;
inline constexpr uint16_t Gosub = 2;
inline constexpr uint16_t Call = 3;
inline constexpr uint16_t Return = 4;
inline constexpr uint16_t EndIf = 5;
inline constexpr uint16_t Loop = 6;
inline constexpr uint16_t LoopWhile = 7;
inline constexpr uint16_t LoopUntil = 8;
inline constexpr uint16_t Else = 9;
inline constexpr uint16_t If = 10;
inline constexpr uint16_t IfTrue = 11;
inline constexpr uint16_t DoWhile = 12;
inline constexpr uint16_t IfFalse = 13;
inline constexpr uint16_t DoUntil = 14;
inline constexpr uint16_t Do = 15;
inline constexpr uint16_t DefFn = 16;
inline constexpr uint16_t LocalVars = 17;
inline constexpr uint16_t End = 18;
inline constexpr uint16_t FirstExtended = 19;  // ACCEPT
inline constexpr uint16_t FileSelect = 28;
inline constexpr uint16_t LastExtended = 53;  // SYSTEM
}  // namespace stmt

inline constexpr const char kStatementKeywords[] =
    "GOTO,GOSUB,CALL,RETURN,ENDIF,LOOP,LOOP_WHILE,LOOP_UNTIL,ELSE,IF,IF_TRUE,DO_WHILE,IF_FALSE,"
    "DO_UNTIL,DO,DEF_FN,LOCALVARS,END,ACCEPT,BOUNDS,COLOR,CONNECT,DEVICE,DLOCATE,DPRINT,ENDDEVICE,"
    "EXPORT,FILESELECT,IMPORT,KILL,LOADSTRUCT,LOCATE,MESSAGE,PRINT,SHELL,READ,REMOTE,REPORT,"
    "DOCPRINT,WAIT,WINMENU,WINOPEN,WINCLOSE,WINSELECT,WINPROG,RC_DELETE,RC_INSERT,RC_UPDATE,"
    "RC_WRITE,FILESTRUCT,FILESCAN,STATSTEPS,SYSTEM";

// The longest message naming a statement: lines are at most 4096 bytes.
inline constexpr uint16_t kStatementMessageMax = 4096 + 96;

// The kind of a first word: exact, then upper-cased; 0 for none.
uint16_t keywordKind(TextSlice word);
// The keyword of a kind (empty for 0 and past the list), as a view.
TextSlice keywordOf(uint16_t kind);

struct StatementEntry {
  uint16_t kind = 0;
  uint16_t target = 0;  // 0-based statement index a jump or block goes to
};

// Where statement n's argument text lies in the joined arguments.
struct ArgumentPlace {
  uint16_t start = 0;
  uint16_t length = 0;
};

struct CompiledProcedure {
  char* block = nullptr;  // tag 7; null for a free registry record
  StatementEntry* statements = nullptr;
  const ArgumentPlace* places = nullptr;
  const uint16_t* function_starts = nullptr;
  TextSlice function_names;  // comma-joined, in file order
  TextSlice arguments;       // NUL-joined, statement by statement
  uint16_t statement_count = 0;
  uint16_t function_count = 0;
  uint16_t position = 0;  // index of the next statement to run
  uint16_t gosub_depth = 0;
  std::array<uint16_t, kMaxGosubDepth> gosub_stack{};
  Code error_code = 0;
};

// Statement i's argument text as written (for an expression statement the
// whole line), a view into the block.
inline TextSlice statementText(const CompiledProcedure& p, uint16_t i) {
  return MakeText(p.arguments.ptr + p.places[i].start, p.places[i].length);
}

// Registers the record: its handle, or 145 when the last handle is taken or
// the table cannot grow (the caller keeps its block then).
Code registerProcedure(const CompiledProcedure& p);
// The record of a handle; null for a free one.
const CompiledProcedure* registeredProcedure(uint16_t handle);
// Empties a handle's record; trailing free records leave the table.
void unregisterProcedure(uint16_t handle);
// The newest registered procedure holding the function `entry`, or the
// newest of all for an empty entry: its handle and its start, or handle
// NotFound.
struct EntryPoint {
  uint16_t handle = NotFound;
  uint16_t start = 0;
};
EntryPoint findEntry(TextSlice entry);

}  // namespace rt
