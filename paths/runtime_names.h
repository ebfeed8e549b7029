// The runtime's own %NAME% references inside texts such as file names, and
// the expansion loop that the path expansion shares.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// Runtime names: name k stands for slot (0,k); APNAME for the application
// prefix. Database names: name k stands for item k of slot (0,11).
inline constexpr const char kRuntimeNames[] =
    "COMMANDLINE,APNAME,APDESCRIP,LANGMODULE,DOCPATH,DATAPATH,HELPPATH";
inline constexpr const char kDatabaseNames[] =
    "DATABASE_HOST,DATABASE_DBNAME,DATABASE_USER,DATABASE_PASSW";

// The first two characters of the first ":"-separated item of slot (0,2)
// (a view into the slot: copy it before changing any slot).
TextSlice ApplicationPrefix();

// The value of one runtime name, exactly as written: the prefix for APNAME,
// slot (0,k) for the k-th runtime name, NormalizeWord of item k of slot
// (0,11) for a database name, an empty text for any other name. A view or
// one new entry.
TextSlice RuntimeNameValue(TextSlice name);

// Replaces %APNAME% by the application prefix, the other runtime names by
// their values, and removes unknown names; see ExpandReferences.
TextSlice ExpandRuntimeNames(TextSlice text);

// How one %NAME% reference is replaced: by `value` (an ErrorText stops the
// expansion with its code), everywhere plainly or only outside quotes.
struct NameValue {
  TextSlice value;
  bool plain = false;
};
using NameResolver = NameValue (*)(TextSlice name);

// The expansion loop of ExpandRuntimeNames and ExpandPath. Takes the first
// "%" and the next one; the name between them is resolved and every %name%
// of the text is replaced by its value; then it starts again from the
// beginning. An empty name ("%%"), or no pair left, ends it. It always ends:
// - a reference that cannot be replaced (it lies inside quotes, or its value
//   is itself) is left in place and the search goes on after its first "%";
// - a value that holds its own reference would grow without end: 146;
// - a result that would pass 65535 bytes: 146 (nothing is latched);
// - more than kMaxExpansionPasses replacements (names that refer to each
//   other in a circle): 146.
// Gives one new string-area entry, or ErrorText.
inline constexpr uint16_t kMaxExpansionPasses = 1024;
TextSlice ExpandReferences(TextSlice text, NameResolver resolve);

}  // namespace rt
