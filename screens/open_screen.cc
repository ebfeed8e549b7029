/*
 * Builds a screen definition from its keyed screen-file lines and parameter block, or reuses one
 * already registered, then gives it to the top window's screen window with its labels, caption and
 * open files. OpenScreen loads the lines onto kLineQueue and builds through BuildFromLines only
 * when the key is not registered. It then adds the label lines, attaches the screen, hands a
 * lookup's return assignment to the opener, and opens the file list. ScreenSetWin and
 * AddFieldControl create the edit or check-box controls later, from the current screen. Field,
 * ScrBack and RunSetStatement read the current screen's fields and SET$ items.
 */
#include "screens/open_screen.h"

#include <algorithm>
#include <string>

#include "data/dictionary.h"
#include "data/open_file_list.h"
#include "expr/evaluate.h"
#include "format/clock.h"
#include "format/date_display.h"
#include "format/dates.h"
#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/lists.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "params/bracket_expansion.h"
#include "params/definition_files.h"
#include "params/parameter_blocks.h"
#include "params/parameter_names.h"
#include "paths/file_system.h"
#include "paths/path_parts.h"
#include "platform/controls.h"
#include "platform/windows.h"
#include "screens/build_screen.h"
#include "screens/field_controls.h"
#include "screens/screen_windows.h"
#include "windows/app_fonts.h"
#include "windows/window_layer.h"

namespace rt {

namespace {

constexpr uint16_t kOpeningBits = 248;  // _SCRSTAT bits cleared at each opening
constexpr uint16_t kOpenedBits = 7;     // ... and those cleared once it is open
constexpr uint16_t kCheckBoxes = 16;    // _AUXSTAT: type L fields as check boxes
// Field n's control is 2000+n-1. A label's identifier is 4000+column+row*columns, so a label at
// the same row and column replaces the previous one through MakeControl.
constexpr int32_t kFirstFieldId = 2000;
constexpr int32_t kFirstLabelId = 4000;
constexpr int32_t kMinFieldWidth = 15;

// Two characters of a line as a number, blanks as 0; -1 when not digits.
int32_t TwoDigits(TextSlice line, uint16_t at) {
  // Positions past the end count as blanks. For example, "1 5" read at 1 gives ' ' as '0' and then
  // '5', so the result is 5.
  int32_t n = 0;
  for (uint16_t i = at; i < at + 2; i++) {
    const char c = i < line.len ? (line.ptr[i] == ' ' ? '0' : line.ptr[i]) : '0';
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// w(n) = n cells less half a cell for every ten characters after the first.
int32_t FieldWidth(int32_t n) {
  const int32_t cw = CurrentCellSize().width;
  // q counts tens of characters, rounded up when the remainder is over 5. With n=26 and 8-pixel
  // cells, q=3 and the width is 208-2*4=200. Below 6 characters q is 0, so half a cell is added
  // instead, and the result is never under 15.
  const int32_t q = n / 10 + (n % 10 > 5 ? 1 : 0);
  return std::max(n * cw - (q - 1) * (cw / 2), kMinFieldWidth);
}

// A label line: a right-aligned text at its row and column, or the caption.
void AddLabel(WindowHandle window, const ScreenGeometry& g, TextSlice line) {
  // The row is read at characters 1-2, the column at 3-4, and the text from 5 on; a row or column
  // that is not digits drops the line without an error.
  const int32_t row = TwoDigits(line, 1);
  const int32_t column = TwoDigits(line, 3);
  if (row < 0 || column < 0) return;
  const TextSlice text = SubText(line, 5, line.len);
  // The caption text is taken from its fourth character on, skipping the "<" and the two
  // characters after it.
  if (row == 1 && column == 1 && !text.empty() && text.ptr[0] == '<') {
    SetScreenCaption(SubText(text, 3, text.len));
    return;
  }
  AddScreenLabel(window, g, static_cast<uint16_t>(row), static_cast<uint16_t>(column), text);
}

// A field line: row, column, file, field, width and type.
bool ReadFieldLine(TextSlice line, ScreenField* f) {
  // Any of the five two-digit numbers that is not digits rejects the whole line. The type at
  // character 11 defaults to 'A' when it is blank or missing.
  const int32_t numbers[] = {TwoDigits(line, 1), TwoDigits(line, 3), TwoDigits(line, 5),
                             TwoDigits(line, 7), TwoDigits(line, 9)};
  for (int32_t n : numbers) {
    if (n < 0) return false;
  }
  f->row = static_cast<uint16_t>(numbers[0]);
  f->column = static_cast<uint16_t>(numbers[1]);
  f->file = static_cast<uint8_t>(numbers[2]);
  f->field = static_cast<uint16_t>(numbers[3]);
  f->display_width = static_cast<uint16_t>(numbers[4]);
  f->type = line.len > 11 && line.ptr[11] != ' ' ? line.ptr[11] : 'A';
  return true;
}

// The screen's file lines, built into a screen definition.
Code BuildFromLines(const ScreenRequest& r, TextSlice key, uint16_t count, uint16_t* index) {
  ScreenSource source;
  source.main_file = r.main_file;
  // Only the low byte of _SCRSTAT is kept with the screen.
  source.screen_status = static_cast<uint8_t>(SysIntGet(sysvar::ScrStat) & 0xFF);
  source.geometry = CurrentGeometry();
  for (uint16_t i = 0; i < count; i++) {
    const TextSlice line = NewestLine(kLineQueue, count, i);
    // Only lines starting with '1' are fields here; OpenScreen adds the label lines ('0') later,
    // from the same queue.
    if (line.empty() || line.ptr[0] != '1') continue;
    // The 81st field line stops the build with ScreenStructError, naming the .PAN file.
    if (source.fields.size() == kMaxScreenFields) {
      return SetErrorText(err::ScreenStructError, DefinitionFileName(r.file, defext::Pan), false);
    }
    ScreenField f;
    if (!ReadFieldLine(line, &f)) {
      AreaMark mark;
      return SetErrorText(err::DataOutBound, CopyText(line), false);
    }
    source.fields.push_back(f);
  }
  // BuildScreen takes over the source and reports the new screen's index through index.
  return BuildScreen(std::move(source), key, index);
}

}  // namespace

platform::WindowId MakeControl(WindowHandle parent, const char* cls, int32_t id, TextSlice text,
                               uint32_t style, const platform::Rect& rect) {
  // Destroying any control with the same identifier first makes a reopened screen replace its
  // controls instead of stacking new ones.
  platform::DestroyWindow(platform::Control(parent, id));
  platform::WindowSpec wanted;
  wanted.class_name = cls;
  wanted.text = View(text);
  wanted.style = platform::style::kChild | platform::style::kVisible | style;
  wanted.rect = rect;
  wanted.parent = parent;
  wanted.id = id;
  return platform::CreateWindow(wanted);
}

void AddScreenLabel(WindowHandle window, const ScreenGeometry& g, uint16_t row, uint16_t column,
                    TextSlice text) {
  const CellSize cell = CurrentCellSize();
  // The label is one cell wide per character of its text and one cell high.
  const platform::Rect rect{ColumnX(g, column), RowY(g, row), text.len * cell.width, cell.height};
  MakeControl(window, platform::kStaticClass, kFirstLabelId + column + row * g.columns, text,
              platform::style::kStaticRight, rect);
}

void AttachScreen(ScreenWindow& window, uint16_t index) {
  ScreenDef& screen = *ScreenAt(index);
  // This use is what ReleaseScreen later drops; the entry is freed at zero uses.
  screen.use_count++;
  window.screen = index;
  SetCurrentScreen(index);
  SysIntSet(sysvar::KeyMap, screen.key_map);
  const uint32_t record = screen.main_file != 0 ? recordLength(screen.main_file) : 0;
  // The buffer holds two values areas followed by two main-file records, all blanks. For example,
  // values_length 100 and a record of 50 give 300 bytes. ScrBack writes into the second values
  // area, at offset values_length.
  window.buffer.assign(2 * screen.values_length + 2 * record, ' ');
}

Code SetScreenCaption(TextSlice text) {
  AreaMark mark;
  // An empty text falls back to the application description in environment slot 0.
  if (text.empty()) text = CopyText(EnvGet(0, slot::kAppDescription));
  const TextSlice date = DateDisplay(DateFromNumber(Today()), 2);
  // The database shown is the second comma item of the database entry, trimmed and unquoted.
  const TextSlice database = Unquote(TrimText(ListItem(EnvGet(0, slot::kDatabase), ',', 2), 3));
  const TextSlice folder = PathParts(CurrentFolder(), part::Name);
  const TextSlice caption = FormatText(400, " %s  |  %s  |  %s %s |  ", CText(text), CText(date),
                                       CText(database), CText(folder));
  // A formatting error is returned before the title is touched.
  if (caption.is_error()) return SliceStatus(caption);
  SetTitle(TopWindow(), caption);
  return 0;
}

Code OpenScreen(const ScreenRequest& r) {
  AreaMark mark;
  ScreenWindow* window = ScreenWindowOf(TopWindow());
  if (window == nullptr) return err::ScreenStructError;
  SysIntSetBits(sysvar::ScrStat, kOpeningBits, false);
  // A key name of its own, or the file and screen number: "AB1;2" and
  // "AB;12" stay apart.
  const TextSlice key =
      r.key_name.empty() ? FormatText(80, "%s;%u", CText(r.file), r.screen) : CopyText(r.key_name);
  const TextSlice pan = DefinitionFileName(r.file, defext::Pan);
  // The screen's lines, keyed by its number, go onto kLineQueue. The paths below drop them with
  // DropNewestLines before returning.
  const LineLoad lines = LoadKeyedLines(pan, linekind::Screen, r.screen, kLineQueue);
  // err::Any means the file has no line of this screen, and it is reported as FileNotFound naming
  // the .PAN file.
  if (lines.code == err::Any) return SetErrorText(err::FileNotFound, pan, false);
  if (lines.code != 0) return lines.code;

  // A screen already registered under the key is reused as it is: no parameter block is read and
  // nothing is built, but its labels are added again.
  uint16_t index = FindScreen(key);
  Code code = 0;
  if (index == kNoScreen) {
    const Code opened =
        OpenParameterBlock(DefinitionFileName(r.file, defext::Ppn), linekind::Parameter, r.screen);
    if (opened == 0) {
      ParameterBlockScope block(opened);
      // The geometry parameters are read against the opener's margins with the requested columns
      // and rows. The result becomes current so that the build sees it.
      ScreenGeometry defaults = CurrentGeometry();  // the opener's margins
      defaults.columns = r.columns;
      defaults.rows = r.rows;
      CurrentGeometry() = GeometryFromParameters(defaults);
      code = BuildFromLines(r, key, lines.count, &index);
    } else {
      code = opened;
    }
  }
  ScreenDef* screen = code == 0 ? ScreenAt(index) : nullptr;
  if (screen != nullptr) {
    // The current geometry becomes the screen's own, for a reused screen too.
    CurrentGeometry() = screen->geometry;
    for (uint16_t i = 0; i < lines.count; i++) {
      // Each copied line is released at the end of its iteration, so the string area does not grow
      // with the number of lines.
      AreaMark line_mark;
      const TextSlice line = CopyText(NewestLine(kLineQueue, lines.count, i));
      if (!line.empty() && line.ptr[0] == '0') AddLabel(window->window, screen->geometry, line);
    }
  }
  // The lines are dropped whether or not the build succeeded, before its error is returned.
  DropNewestLines(kLineQueue, lines.count);
  if (screen == nullptr) return code;

  AttachScreen(*window, index);
  // A lookup's return assignment waits in its opener, which it belongs to.
  ScreenWindow* opener = ScreenWindowOf(platform::Owner(window->window));
  if (opener != nullptr && !r.return_assignment.empty()) {
    opener->pending_assignment.assign(View(r.return_assignment));
  }
  // One open-file state per window, put back when it closes; an empty
  // OPEN$ opens just the main file, or changes nothing.
  AreaMark files;
  TextSlice list = ParameterValue(param::Open, 0, BlockText(*screen));
  if (list.empty() && screen->main_file != 0) list = FormatText(8, "%u", screen->main_file);
  // files_pushed records whether this window pushed an open-file state.
  const FileListResult opened = OpenFileList(list);
  window->files_pushed = opened.pushed;
  SysIntSetBits(sysvar::ScrStat, kOpenedBits, false);
  // Codes below err::FirstError are not errors and give 0. The low _SCRSTAT bits are cleared in
  // either case.
  return opened.code >= err::FirstError ? opened.code : 0;
}

Code AddFieldControl(uint16_t n) {
  ScreenDef* screen = ScreenAt(CurrentScreen());
  const WindowHandle window = TopWindow();
  // n is 1-based. A value of 0, one past the count, no current screen or no top window all give
  // ScreenStructError.
  if (screen == nullptr || window == 0 || n == 0 || n > screen->fields.size()) {
    return err::ScreenStructError;
  }
  ScreenField& f = screen->fields[n - 1];
  // Fields inside the line area and hidden fields get no control here; both return 0.
  if (screen->first_line != 0 && n >= screen->first_line && n <= screen->last_line) return 0;
  if (f.edit_order == kHiddenOrder) return 0;
  const ScreenGeometry& g = screen->geometry;
  const CellSize cell = CurrentCellSize();
  // The control starts a quarter cell left of the field's column, but never left of x=1.
  const int32_t x = std::max(ColumnX(g, f.column) - cell.width / 4, 1);
  const int32_t y = RowY(g, f.row);
  platform::WindowId control;
  // Type L fields become four-cell auto check boxes only while _AUXSTAT bit 16 is set; otherwise
  // every field gets an edit control.
  if (f.type == 'L' && SysIntTest(sysvar::AuxStat, kCheckBoxes)) {
    control = MakeControl(window, platform::kButtonClass, kFirstFieldId + n - 1, T(""),
                          platform::style::kTabStop | platform::style::kButtonAutoCheckBox,
                          platform::Rect{x, y, 4 * cell.width, cell.height});
  } else {
    // Only the screen's begin field is made read-only.
    const bool read_only = n == screen->begin_field;
    control = MakeControl(window, platform::kEditClass, kFirstFieldId + n - 1, T(""),
                          EditStyle(f.type, f.edit_order != 0, read_only),
                          platform::Rect{x, y, FieldWidth(f.display_width), cell.height});
    // Typing is limited to edit_length characters, whatever display_width the box has.
    platform::EditSetLimit(control, f.edit_length);
  }
  // A failed creation returns before f.control is set, so the field keeps its old handle.
  if (control == 0) return err::WindowsControlError;
  ApplyFont(control, kAppFontMode);
  AddFieldBehaviour(control);
  f.control = control;
  return 0;
}

Code ScreenSetWin(uint16_t flags) {
  ScreenDef* screen = ScreenAt(CurrentScreen());
  if (screen == nullptr || TopWindow() == 0) return err::ScreenStructError;
  // The flags are stored even when bit 1 stops the controls from being made.
  screen->window_flags = static_cast<uint8_t>(flags);
  if (flags & 1) return 0;
  const auto n = static_cast<uint16_t>(screen->fields.size());
  for (uint16_t i = 1; i <= n; i++) {
    // The first failing field stops the loop, and the controls already made stay.
    if (Code code = AddFieldControl(i)) return code;
  }
  return 0;
}

ScreenField Field(uint16_t n) {
  const ScreenDef* screen = ScreenAt(CurrentScreen());
  // A copy is returned, so changing the result does not change the screen.
  if (screen != nullptr && n >= 1 && n <= screen->fields.size()) return screen->fields[n - 1];
  ScreenField none;
  // Out of range, the field's status is UndefWarning on an inline dialog's screen and DataOutBound
  // otherwise, including when there is no screen.
  const bool inline_dialog = screen != nullptr && (screen->screen_status & scrstat::kInline);
  none.status = inline_dialog ? err::UndefWarning : err::DataOutBound;
  return none;
}

namespace {

// SET$ item `item`, or its only item.
TextSlice SetItem(const ScreenDef& screen, uint16_t item) {
  const TextSlice set = PartText(screen, screen.set);
  return ListCount(set, ',') > 1 ? ListItem(set, ',', item) : set;
}

}  // namespace

Code ScrBack() {
  const ScreenDef* screen = ScreenAt(CurrentScreen());
  ScreenWindow* window = ScreenWindowAt(CurrentWindowIndex());
  if (screen == nullptr || window == nullptr) return err::ScreenStructError;
  AreaMark mark;
  // Brackets in the item are expanded before it is evaluated.
  const TextSlice statement = ExpandBrackets(CopyText(SetItem(*screen, 1)), 0, T(""));
  if (statement.is_error()) return SliceStatus(statement);
  const TextSlice value = evaluateText(statement);
  if (value.is_error()) return SliceStatus(value);
  // Only a value with "SCRBACK=" at position 0 goes on; any other value ends quietly with 0.
  if (FindText(value, T("SCRBACK="), true) != 0) return 0;
  // The text after the 8-character prefix is evaluated again; for example, "SCRBACK=NAME"
  // evaluates NAME.
  const TextSlice saved = evaluateText(SubText(value, 8, value.len));
  // A failed evaluation or a text longer than values_length is ignored, and 0 is returned.
  if (saved.is_error() || saved.len > screen->values_length) return 0;
  // saved.len bytes at values_length are overwritten, which is the second values area; the rest of
  // that area keeps its content.
  window->buffer.replace(screen->values_length, saved.len, saved.ptr, saved.len);
  return 0;
}

Code RunSetStatement(uint16_t item) {
  const ScreenDef* screen = ScreenAt(CurrentScreen());
  if (screen == nullptr) return err::ScreenStructError;
  AreaMark mark;
  const TextSlice statement = ExpandBrackets(CopyText(SetItem(*screen, item)), 0, T(""));
  // The expanded item is run as a statement, and its code is returned.
  return statement.is_error() ? SliceStatus(statement) : execute(statement);
}

}  // namespace rt
