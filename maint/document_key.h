// Document keys: where a document's records lie in its data file. The
// header has the line field "N_LINE" empty, line n has n in it, and the key
// fields before N_LINE form the document key.
//
// A document is read, deleted and printed along the key its document key
// was built from, so that another index of the file never picks another
// document's records.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

inline constexpr char kLineFieldName[] = "N_LINE";
inline constexpr int32_t kDocumentKey = -1;  // DocumentKey: the key without a line
inline constexpr int32_t kHeaderLine = 0;    // DocumentKey: the header's key

struct DocumentSite {
  uint16_t file = 0;
  uint16_t index = 1;              // the key the document key comes from
  uint16_t line_field = 0xFFFF;    // N_LINE's number, 0xFFFF without one
  uint16_t line_width = 0;         // N_LINE's width
  bool line_last = false;          // N_LINE is the index's last part
  TextSlice document_key = T("");  // a string-area entry
};

// The site of the file's document along key `index` (1 for 0): the document
// key is the key text when it is not empty, else buffer 1's value of that
// key cut before the N_LINE part. Without N_LINE the key text loses its
// trailing blanks; when N_LINE is not the key's last part the key text is
// taken whole. The document key is an error value when it cannot be made.
DocumentSite DocumentSiteOf(uint16_t file, uint16_t index, TextSlice key_text);
// The key of line n (kDocumentKey: the document key; kHeaderLine: the
// header's): the document key followed by n shaped as an "N" value of
// N_LINE's width (empty for the header). One new string-area entry, or 168
// when n does not fit N_LINE.
TextSlice LineKey(const DocumentSite& site, int32_t n);

// The same for the current screen's main file along the window's index,
// with the key text of that index (IK$(n), else the key fields typed).
DocumentSite CurrentDocumentSite();
TextSlice DocumentKey(int32_t n);

}  // namespace rt
