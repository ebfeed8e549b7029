/*
 * Runs the document-entry events of the header, lines and summary stages on a screen window.
 * DocumentEvent sends each event to its stage's handler, then records the event (or kFailed) in
 * _USER01 and the grid's used-line count in LLst. The lines stage makes the window's grid on its
 * first event, stores the screen into the grid's current line before each step and reloads the
 * screen from the new current line. A fresh header entry sets an area mark that a delete or a
 * finished save drops back to, and both of these free the grid.
 */
#include "maint/document_event.h"

#include "data/data_files.h"
#include "data/record_buffers.h"
#include "expr/evaluate.h"
#include "foundation/error_latch.h"
#include "foundation/messages.h"
#include "foundation/removed_feature.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "maint/document_grid.h"
#include "maint/document_key.h"
#include "maint/document_lines.h"
#include "maint/document_stages.h"
#include "maint/document_store.h"
#include "params/parameter_blocks.h"
#include "params/parameter_names.h"
#include "platform/windows.h"
#include "screens/action_buttons.h"
#include "screens/field_commands.h"
#include "screens/field_values.h"
#include "screens/key_maps.h"
#include "screens/open_screen.h"
#include "screens/value_areas.h"

namespace rt {

namespace {

// Null until SetDocumentPrinter installs one; PrintDocument then reports the feature as removed
// instead of printing.
DocumentPrinter g_printer = nullptr;

// A failing print is offered again at most this often, so that a box that
// answers Retry by itself (no operator) cannot hold the entry for ever.
constexpr int kMaxPrintTries = 16;
// The counter's text is shown without its blanks past this length.
constexpr uint16_t kCounterWidth = 7;

TextSlice Parameter(uint16_t number) {
  const ScreenDef* screen = ScreenAt(CurrentScreen());
  return screen == nullptr ? T("") : ParameterValue(number, 0, BlockText(*screen));
}

uint8_t MainFile() {
  const ScreenDef* screen = ScreenAt(CurrentScreen());
  return screen == nullptr ? 0 : screen->main_file;
}

bool KeyWasDown() {
  return SysIntGet(sysvar::LastKey) == keyclass::kDown;
}

Code LoadAll(uint16_t flags) {
  return RefreshRange(flags, 1, -1);
}

// ALARMLINS$ must hold before the header or a line is left forward.
Code AlarmLines() {
  AreaMark mark;
  const TextSlice condition = TrimText(Parameter(param::AlarmLins), 3);
  // An empty or blank ALARMLINS$ means there is nothing to check.
  if (condition.empty()) return 0;
  const Code holds = evaluateCondition(condition);
  // Only a result of 1 passes; an error from the evaluation is passed on as it is, and any other
  // result, such as 0, becomes err::BadUserData.
  return holds == 1 ? 0 : (holds >= err::FirstError ? holds : err::BadUserData);
}

void DropGrid(ScreenWindow& window) {
  GridFree(window.grid);
  window.grid = kNoGrid;
}

Code HeaderEvent(int16_t event, ScreenWindow& window) {
  switch (event) {
    case docevent::kEnter:
      // Coming back from the lines stage (_USER01 still holds kBack) skips the mark and the
      // clearing and only reloads with valueflag::kLoad; a fresh entry sets the mark, clears the
      // main file's buffers and loads new values.
      if (SysIntGet(sysvar::User01) == docevent::kBack) return LoadAll(valueflag::kLoad);
      if (const Code code = AreaTransfer(area::kMark)) return code;
      if (MainFile() != 0) clearBuffers(MainFile(), 0);
      if (const Code code = LoadAll(valueflag::kLoadNew); code >= err::FirstError) return code;
      ShowLineCounter(window);
      return 0;
    case docevent::kBack:
      // Leaving the header backwards frees the grid, so the next document starts without the old
      // lines.
      DropGrid(window);
      return 0;
    case docevent::kForward:
      if (const Code code = AlarmLines()) return code;
      return AreaTransfer(area::kPush | area::kValues);
    case docevent::kDelete: {
      if (const Code code = DeleteDocument()) return code;
      AreaTransfer(area::kDropToMark);
      DropGrid(window);
      if (const Code code = LoadAll(valueflag::kClearOne); code >= err::FirstError) return code;
      return ScrBack();
    }
    default:
      return 0;
  }
}

Code LinesEvent(int16_t event, ScreenWindow& window) {
  const bool created = window.grid == kNoGrid;
  if (created) {
    if (const Code code = CreateLineGrid(&window.grid)) return code;
  }
  const int16_t grid = window.grid;
  Grid* g = GridAt(grid);
  switch (event) {
    case docevent::kEnter:
      // The stored lines are read once, into the grid made for the
      // document: a grid the operator emptied is never filled again.
      if (g->current == 0) {
        g->current = 1;
        if (created) {
          if (const Code code = ReadDocumentLines(grid)) return code;
        }
      }
      break;
    case docevent::kForward:
    case docevent::kBack:
      if (event == docevent::kForward) {
        if (const Code code = AlarmLines()) return code;
      }
      // The screen is stored into the current line before moving either way, so an edit is kept
      // when the operator steps off the line.
      if (const Code code = StoreLine(grid)) return code;
      g = GridAt(grid);
      if (event == docevent::kBack) g->current--;
      if (event == docevent::kForward && !KeyWasDown()) g->current++;
      break;
    case docevent::kDelete:
      if (g->current >= 1 && g->current <= g->count) {
        if (const Code code = GridShift(grid, -1)) {
          LoadAll(valueflag::kLoad);
          return code;
        }
      }
      g = GridAt(grid);
      if (g->current > g->count) g->current = NonZeroOr(g->count, 1);
      break;
    default:
      break;
  }
  g = GridAt(grid);
  if (g->current < 1 || g->current >= g->max_lines || KeyWasDown()) return 0;
  if (const Code code = LoadLine(grid); code >= err::FirstError) return code;
  DefaultFieldCommand(fieldcommand::kFirstFocus);
  ShowLineCounter(window);
  return kStayOnLine;
}

// Prints the saved document from its line 1; a failure is offered again
// (Retry) or given up (Cancel) without an error.
void PrintDocument() {
  AreaMark mark;
  const TextSlice doc = TrimText(Parameter(param::Doc), 3);
  if (doc.empty()) return;
  const DocumentSite site = CurrentDocumentSite();
  const TextSlice first = LineKey(site, 1);
  if (first.is_error() || readByKey(site.file, site.index, first, 0) != filestatus::kFound) return;
  const TextSlice settings = Parameter(param::DocSets);
  for (int tries = 1; tries <= kMaxPrintTries; tries++) {
    AreaMark per_try;
    const Code code = g_printer != nullptr ? g_printer(doc, settings) : FeatureRemoved("DOC$");
    // A code below err::UserCanceled ends the loop as done; a failure is shown and tried again
    // only while the operator answers Retry.
    if (code < err::UserCanceled) return;
    if (ShowMessage(ErrorMessage(code), T(""), box::kRetryCancel) != 'Y') return;
  }
}

Code SummaryEvent(int16_t event, ScreenWindow& window) {
  const int16_t grid = window.grid;
  Grid* g = GridAt(grid);
  if (g == nullptr) return err::BadInputData;
  switch (event) {
    case docevent::kEnter:
      g->current = kPastEnd;
      // Each used line in turn is put into the record, numbered in LNum, and run through FITCLC$
      // before the summary values are recomputed.
      for (uint16_t n = 1; n <= g->count; n++) {
        AreaMark mark;
        if (const Code code = LineToRecord(grid, n)) return code;
        SysIntSet(sysvar::LNum, static_cast<int16_t>(n));
        if (const Code code = execute(Parameter(param::FitClc))) return code;
      }
      return LoadAll(valueflag::kRecompute);
    case docevent::kForward: {
      if (const Code code = SaveDocument(grid)) return code;
      AreaMark mark;
      if (const Code code = execute(Parameter(param::Write))) return code;
      if (!KeyWasDown()) PrintDocument();
      AreaTransfer(area::kDropToMark);
      DropGrid(window);
      return 0;
    }
    default:
      return 0;
  }
}

}  // namespace

void SetDocumentPrinter(DocumentPrinter printer) {
  g_printer = printer;
}

Code DocumentEvent(uint16_t stage, int16_t event, ScreenWindow& window) {
  Code code = 0;
  if (stage == docstage::kHeader) code = HeaderEvent(event, window);
  if (stage == docstage::kLines) code = LinesEvent(event, window);
  if (stage == docstage::kSummary) code = SummaryEvent(event, window);
  // Any code at or above err::UserCanceled counts as a failure and records kFailed, which
  // NextStage treats like back.
  const bool failed = code >= err::UserCanceled;
  SysIntSet(sysvar::User01, failed ? docevent::kFailed : event);
  const Grid* g = GridAt(window.grid);
  SysIntSet(sysvar::LLst, static_cast<int16_t>(g != nullptr ? g->count : 0));
  return code;
}

TextSlice LineCounter(uint16_t current, uint16_t count) {
  AreaMark mark;
  const TextSlice text = FormatText(32, " %u / %u", unsigned{current}, unsigned{count});
  // Example: current 12 of 100 gives " 12 / 100", 9 characters, shown as "12/100"; 1 of 5 gives "
  // 1 / 5", 6 characters, and is kept.
  return mark.Result(text.len > kCounterWidth ? ReplaceText(text, T(" "), T(""), true) : text);
}

void ShowLineCounter(const ScreenWindow& window) {
  const Grid* g = GridAt(window.grid);
  if (g == nullptr) return;
  AreaMark mark;
  // In the summary the current line is kPastEnd, so the counter shows the line count over itself,
  // e.g. 3 / 3.
  const TextSlice text = LineCounter(g->current == kPastEnd ? g->count : g->current, g->count);
  platform::SetWindowText(platform::Control(window.window, kStatusBoxId), View(text));
}

}  // namespace rt
