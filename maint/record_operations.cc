/*
 * Carries out a maintenance window's record operations on its screen's main file and keeps the
 * form in step with them. CommitRecord runs an operation word through numbered steps: delete
 * confirmation or a key-change check, saving the field values, the write, reopening and SAVED$,
 * positioning, SET$ item 2, the status message, then reloading or clearing the fields. RunAction
 * turns an action into a word, filtered by VOIDMODE% and by whether a record is shown, and answers
 * the next mode. CancelRecord chooses between leaving the record and closing the window.
 * record_shown is set by LoadRecordFields and cleared by ClearRecordFields, and tells the other
 * methods whether the form shows the file's current record.
 */
#include "maint/record_operations.h"

#include <string>

#include "data/data_files.h"
#include "data/record_buffers.h"
#include "data/relations/record_writer.h"
#include "data/relations/relation_definitions.h"
#include "expr/evaluate.h"
#include "foundation/action_words.h"
#include "foundation/messages.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "maint/key_texts.h"
#include "maint/maint_modes.h"
#include "maint/mant_state.h"
#include "maint/operation_words.h"
#include "params/parameter_blocks.h"
#include "params/parameter_names.h"
#include "screens/field_values.h"
#include "screens/field_window.h"
#include "screens/open_screen.h"
#include "screens/value_areas.h"

namespace rt {

namespace {

// LastKey classes of PgUp and PgDn, which trigger recalculation in place of an action.
constexpr int16_t kPgUpClass = 23;
constexpr int16_t kPgDnClass = 29;
constexpr uint16_t kRecalculating = 64;  // _SCRSTAT bit while UPDFIELDS$ recalculates
// Upper field bound, so CopyValues covers every field from 1 on.
constexpr uint16_t kAllFields = 0xFFFF;

// True only when the fields were loaded since the last clear and the file's last status is still
// Found.
bool ShowsRecord(uint16_t window, uint8_t file) {
  return MantStateOf(window).record_shown && lastStatus(file) == filestatus::kFound;
}

// The move a word asks for, as moveTo's flags.
uint16_t MoveFlags(uint16_t word) {
  // Only the direction and accept bits of the word pass to moveTo, so those low bits of an
  // operation word are read as moveflag values.
  return static_cast<uint16_t>(word & (moveflag::kDirection | moveflag::kAccept));
}

// A move that ends inside the key range: a record outside it is passed in
// the move's direction (a move to an end turns into one-record moves back
// the other way) until a record inside it or none; on index 1, whose order
// keeps the range together, a one-record move that leaves it is the end,
// and the first record is found by key.
Code RangeMove(uint8_t file, uint16_t word, uint16_t index) {
  AreaMark mark;
  const TextSlice range = KeyRange();
  // An unreadable range answers its status, and an empty range is a plain move.
  if (range.is_error()) return SliceStatus(range);
  uint16_t flags = MoveFlags(word);
  if (range.empty()) return moveTo(file, flags);
  const bool to_end = word & opword::kMoveEnd;
  // On index 1 the first record is read by key from the range text, then checked against the
  // range. Any status above NotFound is answered as it is.
  if (to_end && index == 1 && flags == moveflag::kTop) {
    const Code found = readByKey(file, 1, range, findflag::kNextGreater);
    if (found > filestatus::kNotFound) return found;
    return InKeyRange(file, range) ? filestatus::kFound : filestatus::kEndOfFile;
  }
  Code status = moveTo(file, flags);
  // After the first move to an end, later steps go one record inward: forward from the top,
  // backward from the bottom.
  if (to_end) flags = flags == moveflag::kTop ? moveflag::kNext : moveflag::kPrevious;
  while (status == filestatus::kFound && !InKeyRange(file, range)) {
    // On index 1 a one-record move that lands outside the range stops at once as end of file.
    if (!to_end && index == 1) return filestatus::kEndOfFile;
    status = moveTo(file, flags);
  }
  if (status >= err::FirstError) return status;
  // A status above NotFound, or a final record outside the range, reads as end of file.
  return status <= filestatus::kNotFound && InKeyRange(file, range) ? status
                                                                    : filestatus::kEndOfFile;
}

// Step 6 after a write that went well, or none.
Code PositionAfter(uint8_t file, uint16_t word, uint16_t index, bool deleted, TextSlice follower) {
  // A new-record word only clears the buffers.
  if (word & opword::kNewRecord) return moveTo(file, moveflag::kClear);
  if (word & opword::kMoves) return RangeMove(file, word, index);
  // After a delete, the record is looked up by the key that buffer 2 held before the write. A
  // NotFound answer counts as Found.
  if (deleted) {
    const Code found = readByKey(file, kCurrentKeyNumber, follower, findflag::kNextGreater);
    return found == filestatus::kNotFound ? filestatus::kFound : found;
  }
  // Otherwise one record forward, or backward with kBackward, keeping the accept bit.
  const uint16_t back = (word & opword::kBackward) ? moveflag::kPrevious : moveflag::kNext;
  return moveTo(file, static_cast<uint16_t>(back | (word & opword::kAccept)));
}

// An unreadable or blank statement runs nothing. Warnings from running it answer 0.
Code RunSaved(const ScreenDef& screen) {
  AreaMark mark;
  const TextSlice statement = ParameterValue(param::Saved, 0, BlockText(screen));
  if (statement.is_error() || TrimText(statement, 3).empty()) return 0;
  const Code code = execute(statement);
  return code >= err::FirstError ? code : 0;
}

}  // namespace

// CurFil is set to the main file before every field is refreshed. The refreshed values are then
// copied as saved values. record_shown is true only when the refresh answered 0. If the refresh
// closed the window, neither the copy nor the flag happens.
Code LoadRecordFields(uint16_t flags) {
  const FieldSite site = SiteOf(FieldWindow());
  if (site.screen == nullptr) return err::ScreenStructError;
  SysIntSet(sysvar::CurFil, site.screen->main_file);
  const Code code = RefreshRange(flags, 1, -1);
  if (!StillOpen(site)) return code;
  FieldWindowScope scope(site.index);
  CopyValues(kToSaved, 1, kAllFields);
  MantStateOf(site.index).record_shown = code == 0;
  return code;
}

// record_shown is cleared first, so even a failed clear leaves the form marked as showing no
// record. The file's buffers are cleared only when the file is open.
Code ClearRecordFields() {
  const FieldSite site = SiteOf(FieldWindow());
  if (site.screen == nullptr) return err::ScreenStructError;
  MantStateOf(site.index).record_shown = false;
  const uint8_t file = site.screen->main_file;
  if (file != 0 && fileIsOpen(file)) moveTo(file, moveflag::kClear);
  const Code code = RefreshRange(valueflag::kClearAll, 1, -1);
  if (!StillOpen(site)) return code;
  FieldWindowScope scope(site.index);
  CopyValues(kToSaved, 1, kAllFields);
  return code;
}

// A screen without a main file does nothing and answers 0.
Code CommitRecord(uint16_t word) {
  const FieldSite site = SiteOf(FieldWindow());
  if (site.screen == nullptr) return err::ScreenStructError;
  const uint8_t file = site.screen->main_file;
  if (file == 0) return 0;
  const uint16_t index = MantStateOf(site.index).index;
  const bool shown = ShowsRecord(site.index, file);
  // A delete carries all the writebit::kDelete bits and no add bit.
  const bool deleting = (word & writebit::kDelete) == writebit::kDelete && !(word & writebit::kAdd);
  // 1-2. A delete is asked for; a key changed on the record shown is refused.
  if (deleting) {
    // Only the record the fields show is ever deleted.
    if (!shown) return 0;
    // Declining answers UserCanceled, and RunAction keeps the window's mode for it.
    if (!AskYesNo(MessageText(T("0025")), true)) return err::UserCanceled;
  } else if (shown && (word & writebit::kWrite)) {
    AreaMark mark;
    const TextSlice typed = CopyText(keyValueOfRecord(file, 1));
    const TextSlice read = keyValue(file, 1, recordBuffer(file, buffer::kAsRead));
    // The key typed into the fields differs from the key of the record as read. Message 0024
    // shows, copyBuffer(file, 2) runs, and the word drops to 0, so nothing is written or moved and
    // the result becomes the last status.
    if (!typed.is_error() && !read.is_error() && CompareText(typed, read) != 0) {
      ShowMessage(MessageText(T("0024")), T(""), box::kInfo);
      copyBuffer(file, 2);
      word = 0;
    }
  }
  // 3. The values as they stand become the saved values.
  CopyValues(kToSaved, 1, kAllFields);
  // 4. The write. Without a record shown nothing may be updated or deleted.
  Code status = 0;
  bool wrote = false;
  std::string follower;
  const bool both = (word & writebit::kUpdate) == writebit::kUpdate;
  // Without a record shown, a word that removes and adds keeps only its add part. A write that
  // would remove without adding answers kBadKey.
  if (!shown && (word & writebit::kRemove)) {
    if (word & writebit::kAdd) {
      word &= static_cast<uint16_t>(~writebit::kRemove);
    } else if (word & writebit::kWrite) {
      status = kBadKey;
    }
  }
  // An update (all kUpdate bits) is written only when the file reports a change. Buffer 2's key is
  // taken before the write, for positioning after a delete.
  if (status == 0 && (word & writebit::kWrite) && (!both || isModified(file))) {
    AreaMark mark;
    const TextSlice next = keyValue(file, currentKeyNumber(file), recordBuffer(file, 2));
    if (!next.is_error()) follower.assign(View(next));
    const TextSlice selector = RelationSelector(
        PartText(*site.screen, site.screen->relation_option), site.screen->build_mark);
    // Only the high byte, the write bits, goes to RecordWriter.
    status = RecordWriter(static_cast<uint16_t>(word & 0xFF00), file, selector,
                          PartText(*site.screen, site.screen->key_expression));
    wrote = true;
  }
  if (status >= err::FirstError) return status;
  // 5. A written file goes to disk and SAVED$ follows.
  if (wrote) {
    // A reopen failure ends the call. SAVED$ runs only when the write answered exactly 0, not
    // after a warning.
    if (const Code reopened = reopenFile(file)) return reopened;
    if (status == 0) {
      if (const Code saved = RunSaved(*site.screen)) return saved;
    }
  }
  // 6. Positioning.
  Code result;
  const uint16_t positioning = word & opword::kPositioning;
  // A write status of kBadKey or above still moves the file, to a cleared record for a new-record
  // word or else to the next record, and that status is the result.
  if (status >= kBadKey) {
    const Code moved =
        moveTo(file, (word & opword::kNewRecord) ? moveflag::kClear : moveflag::kNext);
    if (moved >= err::FirstError) return moved;
    result = status;
  } else if (word == 0) {
    // Word 0, a refused key change, answers the file's last status without moving.
    result = lastStatus(file);
  } else if (positioning != 0) {
    AreaMark mark;
    const TextSlice after = TextOf(follower);
    // The lookup of the following record is used only when a delete was actually written.
    result = PositionAfter(file, word, index, deleting && wrote, after);
    if (result >= err::FirstError) return result;
    SysIntSet(sysvar::Ier, static_cast<int16_t>(result));
  } else {
    // No positioning bits: buffer copy 1 and Ier 0.
    copyBuffer(file, 1);
    SysIntSet(sysvar::Ier, 0);
    result = 0;
  }
  // 7. A new record runs SET$ item 2.
  if ((word & opword::kNewRecord) && result < err::FirstError) {
    FieldWindowScope scope(site.index);
    if (const Code set = RunSetStatement(2)) return set;
  }
  // 8. A status with a text of its own is shown.
  if (result != 0 && result < err::UserCanceled) {
    AreaMark mark;
    const TextSlice text = StatusMessage(result);
    if (!text.empty()) ShowMessage(text, T(""), box::kInfo);
  }
  // 9. The fields follow.
  if (!StillOpen(site)) return result;
  FieldWindowScope scope(site.index);
  // Fields reload from the record only after a move or search that answered 0. Anything else
  // clears them, record_shown included.
  const bool moved = (positioning & (opword::kMoves | opword::kSearch)) && result == 0;
  const Code refreshed = moved ? LoadRecordFields(valueflag::kLoadFound) : ClearRecordFields();
  return refreshed >= err::FirstError ? refreshed : result;
}

// A kUnsaved window always counts as changed. Otherwise the main file's modified state decides.
bool HasUnsavedChanges(uint16_t window) {
  const FieldSite site = SiteOf(window);
  if (site.screen == nullptr) return false;
  if (MantStateOf(site.index).flags & winflag::kUnsaved) return true;
  return site.screen->main_file != 0 && isModified(site.screen->main_file);
}

// Save without a record shown becomes New. VOIDMODE% clears bits of the word; for example, 0x0F01
// with VOIDMODE% 256 becomes 0x0E01.
uint8_t RunAction(uint16_t action, uint16_t window) {
  const FieldSite site = SiteOf(window);
  if (site.screen == nullptr) return mantmode::kIndexSearch;
  FieldWindowScope scope(site.index);
  const uint8_t file = site.screen->main_file;
  if (action == action::Save && (file == 0 || !ShowsRecord(site.index, file))) {
    action = action::New;
  }
  const uint16_t full = OperationWord(action);
  uint16_t word = full;
  {
    AreaMark mark;
    const int16_t voided = ParameterInt(param::VoidMode, 0, BlockText(*site.screen));
    word &= static_cast<uint16_t>(~voided);
  }
  // A word that VOIDMODE% took the insert from may still update the record
  // shown, but never inserts, and never becomes a delete.
  if ((full & writebit::kUpdate) == writebit::kUpdate && (word & writebit::kRemove) &&
      !(word & writebit::kAdd)) {
    if (!ShowsRecord(site.index, file)) {
      ShowMessage(StatusMessage(kBadKey), T(""), box::kInfo);
      return site.window->mode;
    }
    word |= writebit::kAdd;
  }
  // An action that drops what was typed asks first, as cancelling does.
  if (word == opword::kOther && HasUnsavedChanges(site.index) &&
      !AskYesNo(MessageText(T("0018")))) {
    return site.window->mode;
  }
  // PgUp or PgDn on an UPDFIELDS field recalculates instead of acting. kCompute then tells the
  // caller to recompute the mode.
  if (Code code = 0; RecalculateOnPageKey(site.index, &code)) {
    if (code >= err::FirstError) ShowError(code);
    return mantmode::kCompute;
  }
  // Browsing from a form that shows no record writes nothing: only a new
  // record being entered is inserted by a move.
  if ((word & opword::kMoves) && !ShowsRecord(site.index, file) &&
      !(site.window->mode & mantmode::kNew)) {
    word &= opword::kPositioning;
  }
  const Code code = CommitRecord(word);
  // When cancelled the mode stays as it is, or becomes index search if the window has closed.
  if (code == err::UserCanceled)
    return StillOpen(site) ? site.window->mode : mantmode::kIndexSearch;
  if (code >= err::FirstError) ShowError(code);
  // Editing after a move that answered 0, New after NEW, index search otherwise.
  if (code == 0 && (word & opword::kMoves)) return mantmode::kEditing;
  return action == action::New ? mantmode::kNew : mantmode::kIndexSearch;
}

// Acts only for PgUp or PgDn on a current field flagged kUpdFields. The field's own value is
// stored back with force, with the ScrStat recalculating bit set only around the store and cleared
// whatever the store answers.
bool RecalculateOnPageKey(uint16_t window, Code* code) {
  const FieldSite site = SiteOf(window);
  if (site.screen == nullptr) return false;
  const uint16_t current = site.window->current_field;
  const int16_t key = SysIntGet(sysvar::LastKey);
  if ((key != kPgUpClass && key != kPgDnClass) || current == 0 ||
      !(site.screen->fields[current - 1].flags & fieldflag::kUpdFields)) {
    return false;
  }
  FieldWindowScope scope(site.index);
  AreaMark mark;
  SysIntSetBits(sysvar::ScrStat, kRecalculating, true);
  *code =
      StoreFieldValue(valueflag::kTypedNoRead | valueflag::kForce, current, FieldValue(0, current));
  SysIntSetBits(sysvar::ScrStat, kRecalculating, false);
  return true;
}

// Answers 1 when the operator keeps the changes, 8 when the window should close and 0 after a mode
// switch. For example, mode 12 (Lines, new) becomes index search. Mode 2 goes to header when a
// begin field exists and closes when none does.
Code CancelRecord(uint16_t window) {
  const FieldSite site = SiteOf(window);
  if (site.screen == nullptr) return err::ScreenStructError;
  FieldWindowScope scope(site.index);
  ScreenWindow& w = *site.window;
  // Past index search with changes, the record is dropped with a new-record commit once the
  // operator agrees.
  if (w.mode > mantmode::kIndexSearch && HasUnsavedChanges(site.index)) {
    if (!AskYesNo(MessageText(T("0018")))) return 1;
    const Code code = CommitRecord(opword::kNewRecord);
    if (code >= err::FirstError) return code;
    if (!StillOpen(site)) return 8;
  }
  const uint8_t mode = w.mode & static_cast<uint8_t>(~mantmode::kNew);
  const bool has_new = w.mode & mantmode::kNew;
  // Closes when there is no main file, or from header or document type without the new bit.
  if (site.screen->main_file == 0 || (!has_new && mode <= mantmode::kDocumentType) ||
      (!has_new && mode == mantmode::kIndexSearch && site.screen->begin_field == 0)) {
    return 8;
  }
  w.mode = w.mode == mantmode::kIndexSearch ? mantmode::kHeader : mantmode::kIndexSearch;
  return 0;
}

}  // namespace rt
