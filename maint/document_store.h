// Reading, saving and deleting a document in the main file of the current
// screen, along the key its document key was built from (document_key.h).
//
// A save is all or nothing: it first checks that every line number fits
// N_LINE and that the stored document is not longer than the grid, keeps a
// copy of the stored records, deletes them and writes the header and the
// lines. The whole save, and the whole of a delete, is one unit of work
// (beginFileWork). When a write fails, a back end that takes the unit back
// leaves the stored document as it was; on native files what the save
// wrote is deleted and the stored records are put back, each with its
// relational updates. Either way the grid is left as it was, so the
// operator can try again.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// The header by its key: with READCABS$ item 1, every header record is
// read, item 1 running for each after the first; otherwise one exact read.
// READCABS$ item 2 runs after a status of 2 or less. The status, or an
// error.
Code ReadDocumentHeader();
// The stored lines into the grid from its current line (0 counts as 1):
// for each, a blank line is inserted, _LNUM set, READLINS$ item 1 run, the
// line filled from the record, item 2 run. The current line goes back
// where it started and the grid counts as unchanged. 168 with the file's
// name when the document has more lines than the grid has room for:
// nothing is read then.
Code ReadDocumentLines(int16_t grid);
// Saves the grid as the document (see above); SAVED$ runs after a save
// that went well and the grid's changed flags are cleared.
Code SaveDocument(int16_t grid);
// Deletes the stored document (header and lines) with their relational
// updates; the window's record buffer is kept.
Code DeleteDocument();

}  // namespace rt
