/*
 * Reads, saves and deletes a document kept in the current screen's main file as header records and
 * numbered line records under one document key. Each entry point first fills a Document through
 * Open, then works through the file's working buffer. SaveDocument and DeleteDocument copy that
 * buffer first and put it back on every exit. Both run inside one beginFileWork/endFileWork unit
 * and copy the stored records beforehand. Where the back end does not take the unit back, PutBack
 * deletes what was written and reinserts those copies.
 */
#include "maint/document_store.h"

#include <string>
#include <vector>

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/record_buffers.h"
#include "data/relations/record_selections.h"
#include "data/relations/record_writer.h"
#include "data/relations/relation_definitions.h"
#include "expr/evaluate.h"
#include "format/number_mask.h"
#include "foundation/error_latch.h"
#include "foundation/lists.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "maint/document_grid.h"
#include "maint/document_key.h"
#include "maint/document_lines.h"
#include "params/bracket_expansion.h"
#include "params/parameter_blocks.h"
#include "params/parameter_names.h"
#include "screens/screen_def.h"

namespace rt {

namespace {

// What every step of a document's reading and writing needs: its screen,
// its site and the relation selector and check of its writes.
struct Document {
  const ScreenDef* screen = nullptr;
  DocumentSite site;
  TextSlice selector;
  // Item 1 of the IK$(1) comma list, trimmed. Only header inserts pass it to RecordWriter; line
  // inserts pass an empty check.
  TextSlice check;
};

// A string-area entry or more per call: callers hold a mark.
Code Open(Document* d) {
  d->screen = ScreenAt(CurrentScreen());
  // A screen without a main file fails here, so later steps use d->screen and the site's file
  // without checking.
  if (d->screen == nullptr || d->screen->main_file == 0) return err::ScreenStructError;
  d->site = CurrentDocumentSite();
  if (d->site.document_key.is_error()) return SliceStatus(d->site.document_key);
  d->selector =
      RelationSelector(PartText(*d->screen, d->screen->relation_option), d->screen->build_mark);
  if (d->selector.is_error()) return SliceStatus(d->selector);
  d->check = TrimText(ListItem(ParameterValue(param::Ik1, 0, BlockText(*d->screen)), ',', 1), 3);
  return 0;
}

// Item 0 gives the whole parameter value untouched; any other item gives that comma item of it,
// trimmed.
TextSlice Parameter(const Document& d, uint16_t number, uint16_t item) {
  const TextSlice value = ParameterValue(number, 0, BlockText(*d.screen));
  return item == 0 ? value : TrimText(ListItem(value, ',', item), 3);
}

// A statement of a parameter, run after bracket expansion.
Code RunExpanded(TextSlice statement) {
  AreaMark mark;
  if (TrimText(statement, 3).empty()) return 0;
  const TextSlice expanded = ExpandBrackets(statement, 0, T(""));
  if (expanded.is_error()) return SliceStatus(expanded);
  return execute(expanded);
}

bool Holds(TextSlice condition) {
  AreaMark mark;
  // Only a result of exactly 1 counts as true, so a false condition and an evaluation error both
  // give false.
  return evaluateCondition(condition) == 1;
}

std::string Working(uint16_t file) {
  const TextSlice record = recordBuffer(file, buffer::kWorking);
  // Copied into a std::string so the record survives later reads that overwrite the working
  // buffer.
  return std::string(View(record));
}

Code PutWorking(uint16_t file, const std::string& record) {
  return setBuffer(file, buffer::kWorking, TextOf(record));
}

// The stored records of the document, in key order.
Code Stored(const DocumentSite& site, std::vector<std::string>* records) {
  // After each found record is copied, moveAndCheck steps on while the key still matches. A
  // non-error end, such as no record at all, gives 0.
  Code status = readByKey(site.file, site.index, site.document_key, 0);
  while (status == filestatus::kFound) {
    records->push_back(Working(site.file));
    status = moveAndCheck(site.file, moveflag::kNext, site.document_key);
  }
  return status >= err::FirstError ? status : 0;
}

uint16_t StoredLines(const DocumentSite& site, const std::vector<std::string>& records) {
  if (site.line_field == 0xFFFF) return static_cast<uint16_t>(records.size());
  const uint16_t offset = fieldOffset(site.file, site.line_field);
  uint16_t lines = 0;
  for (const std::string& r : records) {
    // Without a line field (0xFFFF) every record counts. Otherwise a record counts only with a
    // non-blank character in its line field: with offset 10 and width 4, "  12" at 10 to 13
    // counts, while all blanks, or a record shorter than 10, does not.
    if (r.find_first_not_of(' ', offset) < size_t{offset} + site.line_width) lines++;
  }
  return lines;
}

// A stored document longer than the grid: refused, never cut.
Code TooManyLines(uint16_t file) {
  AreaMark mark;
  return SetErrorText(err::DataOutBound, filePath(file, 1), false);
}

// Deletes every record under the document key, with its relational updates.
// The first error ends it; when taking back a failed save (`keep_going`) it
// goes on past errors of relational updates (their record is deleted) and
// stops only at a record that stays.
Code DeleteStored(const Document& d, bool keep_going) {
  Code first = 0;
  uint32_t failed = kNoRecord;
  for (;;) {
    const Code status = readByKey(d.site.file, d.site.index, d.site.document_key, 0);
    if (status >= err::FirstError) return NonZeroOr(first, status);
    // A second read landing on the record whose delete just failed means it stays, so the loop
    // stops. Example: with records 5, 6, 7, where 6 fails but is gone, the loop goes on to 7;
    // where 6 stays, it stops there.
    if (status != filestatus::kFound || currentRecordNumber(d.site.file) == failed) return first;
    AreaMark mark;
    const uint32_t record = currentRecordNumber(d.site.file);
    const Code code = RecordWriter(writebit::kDelete, d.site.file, d.selector, T(""));
    if (code < err::FirstError) continue;
    if (!keep_going) return code;
    first = NonZeroOr(first, code);
    failed = record;
  }
}

Code Insert(const Document& d, TextSlice check) {
  AreaMark mark;
  const Code code = RecordWriter(writebit::kInsert, d.site.file, d.selector, check);
  // kBadKey counts as a failure although it is below FirstError; any other non-error result
  // becomes 0.
  return code >= err::FirstError || code == kBadKey ? NonZeroOr(code, err::InternalError) : 0;
}

// Writes the header records of WRITECAB0$ or WRITECABS$, if either is set.
Code WriteHeaders(const Document& d) {
  AreaMark mark;
  const TextSlice cab0 = ExpandBrackets(Parameter(d, param::WriteCab0, 0), 0, T(""));
  const TextSlice cabs = ExpandBrackets(Parameter(d, param::WriteCabs, 0), 0, T(""));
  if (cab0.is_error()) return SliceStatus(cab0);
  if (cabs.is_error()) return SliceStatus(cabs);
  // Both parameters are expanded before either is checked. A non-blank WRITECAB0$ selects numbered
  // headers; otherwise WRITECABS$ items drive the loop. With both blank, no header is written.
  const bool numbered = !TrimText(cab0, 3).empty();
  if (!numbered && TrimText(cabs, 3).empty()) return 0;
  if (d.site.line_field != 0xFFFF) {
    if (const Code code = setField(d.site.file, d.site.line_field, T(""))) return code;
  }
  const TextSlice first = numbered ? cab0 : TrimText(ListItem(cabs, ',', 1), 3);
  // Numbered headers run the whole WRITECAB0$ text once, WRITECABS$ its item 1; that text is also
  // the last fallback condition.
  if (const Code code = execute(first); code >= err::FirstError) return code;
  // At least one numbered header: a NUMCAB of 0 or below gives 1.
  const int16_t count = numbered ? Max16(evaluateInteger(Parameter(d, param::NumCab, 0)), 1) : 0;
  uint16_t written = 0;
  for (int16_t h = 1;; h++) {
    AreaMark per_header;
    // WRITECABS$ item 2 is tested only from the second header on, so the first is always
    // considered.
    if (numbered ? h > count : h > 1 && !Holds(TrimText(ListItem(cabs, ',', 2), 3))) break;
    SysIntSet(sysvar::HNum, h);
    TextSlice condition = numbered ? T("") : TrimText(ListItem(cabs, ',', 4), 3);
    // The condition is WRITECABS$ item 4, then the expanded parameter named from WRITECAB0$ and h
    // by formatNumber, then the first statement.
    if (condition.empty()) {
      const TextSlice name =
          formatNumber(T("WRITECAB0$"), FormatText(8, "%d", static_cast<int>(h)), true);
      condition = TrimText(ExpandWithNames(ParamValue(BlockText(*d.screen), name, kParamUnquote),
                                           BlockText(*d.screen)),
                           3);
      if (condition.is_error()) return SliceStatus(condition);
    }
    if (condition.empty()) condition = first;
    const bool last = numbered ? h == count : h == 1;
    // If none was written yet, the last header is inserted even when its condition fails. With
    // NUMCAB 3 and every condition false, headers 1 and 2 are skipped and 3 is inserted. For
    // WRITECABS$ the header treated as last is the first.
    if (!Holds(condition) && !(last && written == 0)) continue;
    if (const Code code = Insert(d, d.check)) return code;
    written++;
    if (!numbered) {
      if (const Code code = execute(TrimText(ListItem(cabs, ',', 3), 3)); code >= err::FirstError) {
        return code;
      }
    }
  }
  return 0;
}

Code WriteLines(const Document& d, int16_t grid) {
  const uint16_t count = GridAt(grid)->count;
  for (uint16_t n = 1; n <= count; n++) {
    AreaMark mark;
    SysIntSet(sysvar::LNum, static_cast<int16_t>(n));
    if (d.site.line_field != 0xFFFF) {
      const Code code = setField(d.site.file, d.site.line_field, FormatText(8, "%u", n));
      if (code != 0) return code;
    }
    if (const Code code = LineToRecord(grid, n)) return code;
    if (const Code code = RunExpanded(Parameter(d, param::WriteLins, 0))) return code;
    if (const Code code = Insert(d, T(""))) return code;
  }
  return 0;
}

// Takes back what a failed save wrote and puts the stored records back.
void PutBack(const Document& d, const std::vector<std::string>& stored) {
  // keep_going lets the delete pass relational-update errors. A record whose PutWorking fails is
  // not reinserted.
  DeleteStored(d, true);
  for (const std::string& record : stored) {
    if (PutWorking(d.site.file, record) == 0) Insert(d, T(""));
  }
}

}  // namespace

Code ReadDocumentHeader() {
  AreaMark mark;
  Document d;
  if (const Code code = Open(&d)) return code;
  const TextSlice key = LineKey(d.site, kHeaderLine);
  if (key.is_error()) return SliceStatus(key);
  // With READCABS$ item 1 set, every record from the header key to that key followed by line_width
  // blanks is selected and read in turn.
  const TextSlice each = Parameter(d, param::ReadCabs, 1);
  Code status = 0;
  if (each.empty()) {
    status = readByKey(d.site.file, d.site.index, key, 0);
  } else {
    status =
        SelectRecords(d.site.file, d.site.index, key,
                      ConcatText(key, RepeatText(T(" "), d.site.line_width)), kSelectAll, 0, T(""));
    const uint16_t selected = status == 0 ? SelectionCount(d.site.file) : 0;
    for (uint16_t i = 0; i < selected && status < err::FirstError; i++) {
      status = ReadSelected(d.site.file, buffer::kPair, i);
      if (status != 0) break;
      if (i > 0) status = execute(each);
    }
    if (selected != 0) ReleaseSelection(d.site.file);
    copyBuffer(d.site.file, 1);
  }
  if (status >= err::FirstError) return status;
  if (status <= filestatus::kEndOfFile) {
    if (const Code code = execute(Parameter(d, param::ReadCabs, 2)); code >= err::FirstError) {
      return code;
    }
  }
  return status;
}

Code ReadDocumentLines(int16_t grid) {
  AreaMark mark;
  Document d;
  if (const Code code = Open(&d)) return code;
  Grid* g = GridAt(grid);
  if (g == nullptr) return err::BadInputData;
  const uint16_t start = NonZeroOr(g->current, 1);
  if (start > g->max_lines) return err::DataOutBound;
  const uint16_t room = static_cast<uint16_t>(g->max_lines - start + 1);
  const uint16_t file = d.site.file;
  const TextSlice from = LineKey(d.site, 1);
  if (from.is_error()) return SliceStatus(from);
  Code status = SelectRecords(d.site.file, d.site.index, from, d.site.document_key,
                              static_cast<uint16_t>(room + 1), 0, T(""));
  const uint16_t selected = status == 0 ? SelectionCount(d.site.file) : 0;
  if (selected > room) {
    ReleaseSelection(d.site.file);
    return TooManyLines(file);
  }
  const TextSlice before = Parameter(d, param::ReadLins, 0);
  for (uint16_t i = 0; i < selected && status < err::FirstError; i++) {
    status = ReadSelected(d.site.file, buffer::kPair, i);
    if (status != 0) break;
    g = GridAt(grid);
    g->current = static_cast<uint16_t>(start + i);
    if ((status = GridShift(grid, 1)) != 0) break;
    SysIntSet(sysvar::LNum, static_cast<int16_t>(start + i));
    // READLINS$ is expanded anew for each line, after _LNUM is set, so its items can use the line
    // number.
    const TextSlice items = ExpandBrackets(before, 0, T(""));
    if (items.is_error()) {
      status = SliceStatus(items);
      break;
    }
    if ((status = execute(TrimText(ListItem(items, ',', 1), 3))) != 0) break;
    if ((status = LineFromRecord(grid)) != 0) break;
    status = execute(TrimText(ListItem(items, ',', 2), 3));
  }
  if (selected != 0) ReleaseSelection(d.site.file);
  g = GridAt(grid);
  g->current = start;
  // Clearing bit 2 lets the filled grid count as unchanged.
  g->flags &= static_cast<uint16_t>(~2u);
  SysIntSet(sysvar::LNum, static_cast<int16_t>(start));
  // A non-error status is left in _IER; only errors are returned.
  if (status < err::FirstError) SysIntSet(sysvar::Ier, static_cast<int16_t>(status));
  return status >= err::FirstError ? status : 0;
}

Code SaveDocument(int16_t grid) {
  AreaMark mark;
  Document d;
  if (const Code code = Open(&d)) return code;
  if (GridAt(grid) == nullptr) return err::BadInputData;
  GridTrim(grid);
  const uint16_t file = d.site.file;
  // Every line must have a key before anything is deleted.
  const TextSlice last_key = LineKey(d.site, GridAt(grid)->count);
  if (last_key.is_error()) return SliceStatus(last_key);
  // The operator's record, copied before Stored and DeleteStored overwrite the working buffer by
  // reading.
  const std::string working = Working(file);
  if (const Code code = beginFileWork()) return code;
  std::vector<std::string> stored;
  Code code = Stored(d.site, &stored);
  if (code == 0 && StoredLines(d.site, stored) > GridAt(grid)->max_lines) {
    code = TooManyLines(file);
  }
  if (code != 0) {
    // Nothing is written yet: the unit ends without committing and the working buffer is restored.
    endFileWork(false);
    PutWorking(file, working);
    return code;
  }
  code = DeleteStored(d, false);
  // The operator's record goes back into the buffer before the headers and lines are built from
  // it.
  if (code == 0) code = PutWorking(file, working);
  if (code == 0) code = WriteHeaders(d);
  if (code == 0) code = WriteLines(d, grid);
  // Where the unit is taken back, nothing of the save stays to undo, and a
  // put-back would write the stored records a second time.
  if (code != 0 && !fileWorkTakesBack()) PutBack(d, stored);
  const Code ended = endFileWork(code == 0);
  if (code != 0 || ended != 0) {
    PutWorking(file, working);
    // The file is reopened after a failure too; the result is the save's error, else the end's.
    reopenFile(file);
    return NonZeroOr(code, ended);
  }
  code = reopenFile(file);
  PutWorking(file, working);
  if (code != 0) return code;
  GridAt(grid)->flags = 0;
  return execute(Parameter(d, param::Saved, 0));
}

Code DeleteDocument() {
  AreaMark mark;
  Document d;
  if (const Code code = Open(&d)) return code;
  const std::string working = Working(d.site.file);
  if (const Code code = beginFileWork()) return code;
  std::vector<std::string> stored;
  Code code = Stored(d.site, &stored);
  if (code == 0) code = DeleteStored(d, false);
  // As a failed save: never half a document left.
  if (code != 0 && !fileWorkTakesBack()) PutBack(d, stored);
  const Code ended = endFileWork(code == 0);
  // Whatever happened, the file is reopened and the buffer restored. The result is the first
  // non-zero of the delete, the end of the unit and the reopen.
  const Code reopened = reopenFile(d.site.file);
  PutWorking(d.site.file, working);
  return NonZeroOr(NonZeroOr(code, ended), reopened);
}

}  // namespace rt
