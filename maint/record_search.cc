/*
 * Finds a record for the field window's main file in three ways: by a typed key, by switching to
 * the next index when the key is blank, or by a search dialog whose condition is walked from the
 * top of the file. A found record goes through LoadRecordFields, so the fields show it as they
 * would after a move. A miss shows the status's message text. For a key search, a miss also clears
 * the key fields and marks that no record is shown. SearchFields builds the dialog's field list,
 * and the condition is kept in an environment slot before the walk.
 */
#include "maint/record_search.h"

#include <string>

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/relations/walk_matching.h"
#include "format/field_format.h"
#include "foundation/env_slots.h"
#include "foundation/messages.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "maint/key_texts.h"
#include "maint/mant_state.h"
#include "maint/record_operations.h"
#include "screens/dialog_window.h"
#include "screens/field_window.h"

namespace rt {

namespace {

// A status with no message text shows nothing; the mark releases the looked-up text on return.
void ShowStatus(Code status) {
  AreaMark mark;
  const TextSlice text = StatusMessage(status);
  if (!text.empty()) ShowMessage(text, T(""), box::kInfo);
}

// "'NAME:':'N6':NAME{}==" for each field, joined with ",". A text field is
// compared without the blanks that pad it to its width, as the value typed
// is, so that "ACME" finds a name "ACME" in a field of 28.
std::string SearchFields(uint16_t file) {
  std::string fields;
  // Only the first kMaxScreenFields fields get a dialog entry.
  const uint16_t count = std::min(fieldCount(file), kMaxScreenFields);
  for (uint16_t n = 1; n <= count; n++) {
    AreaMark mark;
    const TextSlice name = fieldName(file, n);
    const char type = fieldType(file, n);
    const TextSlice item = FormatText(
        200, isTextType(type) ? "'%s:':'%c%u':FN$TRIM(%s{};'RIGHTRIM')==" : "'%s:':'%c%u':%s{}==",
        CText(name), type, fieldWidth(file, n), CText(name));
    // A field whose item fails to format is left out, so the dialog still opens with the others.
    if (item.is_error()) continue;
    if (!fields.empty()) fields += ',';
    fields += View(item);
  }
  return fields;
}

}  // namespace

Code FindByKey(TextSlice key, uint16_t index) {
  const FieldSite site = SiteOf(FieldWindow());
  if (site.screen == nullptr) return err::ScreenStructError;
  const uint8_t file = site.screen->main_file;
  if (file == 0) return 0;
  if (key.is_error()) return SliceStatus(key);
  // A key that is blank after trimming reads nothing: the window moves to the next index and
  // kEndOfFile is the answer.
  if (TrimText(key, 3).empty()) {
    NextIndex(site.index, file);
    return filestatus::kEndOfFile;
  }
  Code status = readByKey(file, index, key, 0);
  if (status == filestatus::kNotFound || status == filestatus::kEndOfFile) {
    // The retry only positions the file on the next greater key; only its error is kept, and the
    // status stays the first read's.
    const Code nearest = readByKey(file, index, key, findflag::kNextGreater);
    if (nearest >= err::FirstError) return nearest;
  }
  if (status >= err::FirstError) return status;
  AreaMark mark;
  const TextSlice range = KeyRange();
  // A found record outside the window's key range counts as not found; if KeyRange gives an error,
  // no range check is made.
  if (status == filestatus::kFound && !range.is_error() && !InKeyRange(file, range)) {
    status = filestatus::kNotFound;
  }
  SysIntSet(sysvar::Ier, static_cast<int16_t>(status));
  if (status == filestatus::kFound) return LoadRecordFields(valueflag::kLoadFound);
  ShowStatus(status);
  // The message box may have closed the window, and then nothing more is done to it.
  if (!StillOpen(site)) return status;
  FieldWindowScope scope(site.index);
  // No record is shown from now on, so a later write cannot update the old record; only the key
  // fields of `index` are cleared, and an error from clearing wins over the status.
  MantStateOf(site.index).record_shown = false;
  const Code cleared = RefreshFields(valueflag::kClearAll, KeyFieldsOf(*site.screen, index));
  return cleared >= err::FirstError ? cleared : status;
}

uint16_t NextIndex(uint16_t window, uint16_t file) {
  MantState& state = MantStateOf(window);
  const uint16_t keys = keyCount(file);
  // The index wraps: with 3 keys, index 3 goes to 1 and index 1 to 2; with no keys it stays at 1.
  state.index = state.index >= keys ? 1 : static_cast<uint16_t>(state.index + 1);
  // Without a file only the window's index moves.
  if (file != 0) setCurrentKey(file, state.index);
  const FieldSite site = SiteOf(window);
  if (site.screen == nullptr) return 0;
  const FieldList fields = KeyFieldsOf(*site.screen, state.index);
  return fields.empty() ? 0 : fields.front();
}

Code SearchRecord(uint16_t window) {
  const FieldSite site = SiteOf(window);
  if (site.screen == nullptr) return err::ScreenStructError;
  const uint8_t file = site.screen->main_file;
  if (file == 0) return err::UserCanceled;
  const std::string fields = SearchFields(file);
  AreaMark mark;
  const TextSlice title = CopyText(MessageText(T("0096")));
  const DialogResult result = RunDialog(title, TextOf(fields), 0);
  // A dialog failure is passed on; an empty condition or a window closed during the dialog counts
  // as a cancel.
  if (result.status != 0) return result.status;
  if (result.condition.empty() || !StillOpen(site)) return err::UserCanceled;
  FieldWindowScope scope(site.index);
  const TextSlice condition = TextOf(result.condition);
  EnvSet(kSearchConditionGroup, kSearchConditionSlot, condition);
  SysIntSet(sysvar::CurFil, file);
  // Moving to the top first makes the walk start from the first record of the current index.
  Code status = moveTo(file, moveflag::kTop);
  if (status == filestatus::kFound)
    status = WalkMatching(file, moveflag::kNext, condition, T(""), nullptr);
  if (status == filestatus::kFound) return LoadRecordFields(valueflag::kLoadFound);
  if (status >= err::FirstError) return status;
  // After a miss the file is reopened before the status is shown; a reopen failure replaces the
  // status.
  if (const Code reopened = reopenFile(file)) return reopened;
  ShowStatus(status);
  return status;
}

}  // namespace rt
