// Relational update definitions: per data file, the expression lists that
// keep derived data in step when one of its records is written.
//
// They come from the application prefix's "RELUP.DAT" ("RELUPSQL.DAT" with
// bit 2048 of _AUXSTAT) in the data folders: keyed lines whose first two
// characters are the file's number, the next two a definition number NN,
// the rest an expression list. Loaded, a file's definitions lie in
// environment group 7 from its base on: definition NN at slot base + NN,
// lines with the same NN joined with ";" in file order. A file whose base
// is kNotLoaded has none loaded.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

inline constexpr int16_t kNotLoaded = -1;

// The file's base in group 7; kNotLoaded for a file without definitions
// loaded or a number that is not a file.
int16_t RelationBase(uint16_t file);

// When the file's base is kNotLoaded and the selector is not "NONE", loads
// the file's definitions at the group's current count, which becomes the
// base (also when the file has none: a missing definition file is no
// error). 161 for a number that is not a file; 147 with the file and line as
// error text for a line whose definition number is not two digits; the line
// loader's error (146, 159, 130). A failed load leaves no slot and no base.
Code LoadRelationDefinitions(uint16_t file, TextSlice selector);
// Removes the group-7 slots from the end down to `count`; every file whose
// definitions lay there is no longer loaded (its next write loads them
// again), while those of files loaded below `count` stay.
void UnloadRelationDefinitions(uint16_t count);

// The selector a screen's writes use: "NONE" gives the empty text and a
// non-empty text stands as it is. An empty one gives "1" when group 7 has
// grown by 1 or 2 slots since `count_at_open`, else "1+(N_LINE{}>0)" when
// the current file has the field N_LINE (a document: 1 for its header, 2
// for a line), else the empty text. A view or one new string-area entry.
TextSlice RelationSelector(TextSlice selector, uint16_t count_at_open);
// The expressions a write of the file runs: the selector evaluated as text
// gives a comma list of definition numbers, with 0 put first; the file's
// definitions of those numbers, joined with ";" (empty ones left out). Empty
// when the file has none loaded. One new string-area entry, or an error
// value: the evaluation's error, or 163 with the error text "Relations:"
// and the list for an item that is not a definition number.
TextSlice RelationExpressions(uint16_t file, TextSlice selector);

}  // namespace rt
