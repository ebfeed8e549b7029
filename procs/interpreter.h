// The interpreter's steps: a run of one compiled procedure, statement by
// statement, and the statements that reach beyond it (CALL, LOCALVARS, the
// extended statements).
#pragma once

#include <cstdint>

#include "procs/compiled_procedure.h"

namespace rt {

// runCompiled flags.
namespace compiledflag {
inline constexpr uint16_t kWholeRun = 1;  // open-file sets the run leaves are put back
inline constexpr uint16_t kResult = 2;    // END pushes the last expression's text
}  // namespace compiledflag

// One run: its copy of the record and what it keeps of the last expression.
struct ProcedureRun {
  CompiledProcedure p;
  uint16_t flags = 0;
  uint16_t mark = 0;    // the string area below the run's kept value
  bool number = false;  // the kept value is a number
};

// Runs from the copy's position to END, a RETURN with none pending, the end
// of the table, or an error; extended statements go to their handlers. 0 or
// the error, latched, with the failing statement named in the error text.
Code runCompiled(ProcedureRun* run);
// Runs core statements until one ends the stepping: the kind stopped at (18
// END, 19..53 an extended statement, before its position advances), the
// last kind run when the position passed the end, or an error of 122 on.
Code stepStatements(ProcedureRun* run);

// CALL's work, shared with EXEC$: `call` is "entry,file,restore", `values`
// an expression list whose values are pushed on the argument stack for the
// callee's LOCALVARS. The argument stack is back where it was afterwards,
// whatever the outcome; values left unused are 147 "LOCALVARS".
Code callProcedure(TextSlice call, TextSlice values, uint16_t flags);
// LOCALVARS: the names from the last to the first take the argument stack's
// values down to the depth where the current CALL began; names beyond them
// take an empty value. 128 for a name that is no plain variable.
Code assignLocals(TextSlice names);
// An extended statement with its argument text.
Code runExtended(uint16_t kind, TextSlice text);

}  // namespace rt
