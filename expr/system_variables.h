// The runtime's system variables: integer variables created first at start-up,
// so each has a fixed index in the integer group (its record in table 7),
// then three text variables.
#pragma once

#include <cstdint>

#include "foundation/codes.h"
#include "foundation/system_variable_numbers.h"

namespace rt {

// Entries NAME or NAME=DEFAULT, in index order.
inline constexpr const char kSystemVariables[] =
    "_AUXSTAT,_RELRES,_CURFIL,_CUREDFLD,_DEVHIG=24,_DEVWID=80,_DEVLIN,_DEVPOS,_DEVPAG,"
    "_CURROW,_STAT,_LASTKEY=4,_SGN,_UPSTAT=1,_IER,_SYSCOMPAT,_SQLSTK,_COUNT,_HCOUNT,"
    "_ADMSTAT,_COMPAT,_SCRSTAT,_LMAX,_LNUM,_LLST,_HNUM,_SAFE,_LB=128,_AUX,_KEYMAP,"
    "_SERIAL,_TRACE=1,_PRECIS=2,_BYEAR=2000,_BKYEAR=80,_DX,_INHND,_OUTHND,_DATE,_DOCST,"
    "_WMAXROW,_USER01,_USER02,_USER03";

// The text system variables, empty at first.
inline constexpr const char kSystemTexts[] = "_ACUM$,_ACUMX$,_LTEXT$";

// Assigns each system variable its default, in order, and installs the
// teardown of the arrays. Called once at start-up, on empty variable lists;
// stops at the first error.
Code defineSystemVariables();

}  // namespace rt
