// Procedures: script files of one statement a line, compiled into the
// procedure registry and run statement by statement.
//
// A compiled procedure is known by its handle, 0..121, which travels in the
// same 16-bit result as the codes from 122 on. Runs nest (CALL, EXEC$, a
// report's expressions) up to kMaxProcedureRuns deep; each run keeps its own
// position and GOSUB returns. Values pass through environment groups: CALL's
// arguments on kGroupProcedureArguments, results for EXEC$ on
// kGroupProcedureResults.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// runProcedure flags.
namespace runflag {
inline constexpr uint16_t kRestore = 1;  // variables made during the run are dropped at its end
inline constexpr uint16_t kResult = 2;   // END pushes the last expression's text on the results
}  // namespace runflag

// Finds the file (as named, then in the data folders of slot (0,5)),
// compiles it and registers it: its handle, or an error. 164 with the name as
// error text for a missing or empty file; 147 for a jump to an unknown label,
// a block closer without an opener, or a label or function name holding a
// comma; 145 past 128 labels or functions, 16 open blocks, a compiled form of
// 65535 bytes or the last handle. A failed compile registers nothing.
Code compileProcedureFile(TextSlice name);
// The file line (1-based) at which the last failed compile stopped; 0 when
// its error names no line (a missing file).
uint32_t compileErrorLine();
// Releases a compiled procedure; a value from 122 on is returned as it is
// (an error passed along), a handle that holds nothing is 141. Other handles
// keep their numbers.
Code releaseProcedure(Code handle);
// The statement keywords, NUL-separated, in kind order (kind 1 first).
TextSlice keywordTable();

// Runs a procedure: with a file name, that file compiled for this run and
// released after it; the entry is a DEF_FN name looked for from the newest
// registered procedure to the oldest, or empty for the newest one from its
// first statement. 0 or the run's error, whose statement the error text names.
Code runProcedure(TextSlice entry, TextSlice file, uint16_t flags);

// The procedure runner of callback slot 1, as EXEC$ calls it: `procedure` is
// read as CALL's "entry,file,restore" and `arguments` as CALL's values. The
// text the run leaves at END, the empty text without one, or an error value.
TextSlice execProcedure(TextSlice procedure, TextSlice arguments);
// Puts execProcedure in callback slot 1.
void InstallProcedureRunner();

// The question a run asks before each statement: an answer of 122 (a user's
// cancel) or more ends the run with it. Without one the answer is 0: there
// is no progress window to cancel from. Null takes the query away.
using CancelQuery = Code (*)();
void SetCancelQuery(CancelQuery query);

// Handlers of the statements ACCEPT ... SYSTEM (kinds 19 to 53), which the
// layers above install. Each gets the kind and the statement's arguments,
// evaluated; it answers 0 or a code, 148 meaning that it does not take the
// statement, which then goes to the next filled slot. A statement no handler
// takes ends the run with 148.
struct StatementArgument {
  bool text = false;    // a text value; else a number
  int64_t integer = 0;  // a number rounded to an integer
  TextSlice value;      // the text, or the number written with _PRECIS decimals
};
using StatementHandler = Code (*)(uint16_t kind, uint16_t count, const StatementArgument* args);
// Fills (or, with null, empties) slot 0..15; 168 for another slot.
Code SetStatementHandler(uint16_t slot, StatementHandler handler);

}  // namespace rt
