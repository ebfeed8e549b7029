/*
 * Builds the site of a document in its data file: the index used, the N_LINE field's number, width
 * and place among that index's key parts, and the document key. LineKey appends a line number
 * shaped to N_LINE's width to that key; CurrentDocumentSite does the same for the current screen's
 * main file and index.
 */
#include "maint/document_key.h"

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/record_buffers.h"
#include "format/field_format.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "maint/key_texts.h"
#include "maint/mant_state.h"
#include "screens/screen_def.h"

namespace rt {

DocumentSite DocumentSiteOf(uint16_t file, uint16_t index, TextSlice key_text) {
  DocumentSite site;
  site.file = file;
  site.index = NonZeroOr(index, 1);
  site.line_field = fieldNumber(file, T(kLineFieldName));
  AreaMark mark;
  KeyParts parts;
  // When the key's parts cannot be read, the site carries the error as its document key, and
  // line_width and line_last stay at their defaults.
  if (const Code code = keyParts(file, site.index, &parts)) {
    site.document_key = mark.Result(ErrorText(code));
    return site;
  }
  // The last part starting at N_LINE's offset is taken; kMaxKeyParts remains when none does.
  uint16_t line_part = kMaxKeyParts;  // the part N_LINE starts, if any
  if (site.line_field != 0xFFFF) {
    site.line_width = fieldWidth(file, site.line_field);
    const uint16_t offset = fieldOffset(file, site.line_field);
    for (uint16_t p = 0; p < parts.count; p++) {
      if (parts.part[p].offset == offset) line_part = p;
    }
    site.line_last = parts.count != 0 && line_part == parts.count - 1;
  }
  if (key_text.is_error()) {
    site.document_key = mark.Result(key_text);
    return site;
  }
  if (key_text.empty()) {
    key_text = keyValueOfRecord(file, site.index);
    if (!key_text.is_error() && line_part < parts.count) {
      // Keeps the first keyLength characters of the record's key, the part before N_LINE.
      key_text = SubText(key_text, 0, keyLength(file, site.index, line_part));
    }
  } else if (site.line_field == 0xFFFF) {
    key_text = TrimText(key_text, 2);
  }
  site.document_key = mark.Result(key_text);
  return site;
}

TextSlice LineKey(const DocumentSite& site, int32_t n) {
  // Without N_LINE every line of the document has the same key, the document key itself.
  if (site.document_key.is_error() || n == kDocumentKey || site.line_field == 0xFFFF) {
    return CopyText(site.document_key);
  }
  AreaMark mark;
  const TextSlice number = n == kHeaderLine ? T("") : FormatText(16, "%d", static_cast<int>(n));
  const TextSlice shaped = formatForField('N', number, site.line_width);
  if (shaped.is_error()) return mark.Result(shaped);
  return mark.Result(ConcatText(site.document_key, shaped));
}

DocumentSite CurrentDocumentSite() {
  const ScreenDef* screen = ScreenAt(CurrentScreen());
  if (screen == nullptr || screen->main_file == 0) {
    DocumentSite none;
    none.document_key = ErrorText(err::ScreenStructError);
    return none;
  }
  AreaMark mark;
  const uint16_t index = NonZeroOr(CurrentMant().index, 1);
  DocumentSite site = DocumentSiteOf(screen->main_file, index, KeyText(index));
  site.document_key = mark.Result(site.document_key);
  return site;
}

TextSlice DocumentKey(int32_t n) {
  AreaMark mark;
  const DocumentSite site = CurrentDocumentSite();
  return mark.Result(LineKey(site, n));
}

}  // namespace rt
