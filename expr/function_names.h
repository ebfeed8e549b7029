// Names of the built-in functions, kept in environment slot (0,8).
//
// A function's number is its 1-based position in the list. The slot holds
// the names separated by NUL bytes; the first lookup finds it empty and fills
// it from kFunctionNames. Other units may append names to the slot (numbers
// 34 on) after taking it with functionList.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

inline constexpr const char kFunctionNames[] =
    "_#,FN#FLEN,FN#SLEN,FN#PARM,FN#VALN,FN#ACUM,CHK#,FILEFIND,FILEREL,FILELOCATE,FILESEL,"
    "FN$CHNG,FN$CHRS,FN$DATE,FN$FLDS,FN$MASK,FN$MIDS,FN$PARM,FN$TRIM,ENVELOP$,CHK$,SORT$,"
    "EXEC$,READ$,WRITE,MACRO$,ENVRON$,_$,KEY$,TIME$,IER,EXP$,SQLCHILD";

// The NUL-separated list of slot (0,8), filled first when it is empty. A view
// into the slot, valid until the next change of any slot; empty when the slot
// cannot be filled.
TextSlice functionList();
// The number of `name`, looked up exactly and then upper-cased; 0 when the
// list does not hold it.
uint16_t functionNumber(TextSlice name);

}  // namespace rt
