/*
 * Finds the next record along the file's current key that meets a condition. WalkMatching loops
 * over rounds. The first round, unless kWalkMoveFirst is set, only checks the current record
 * against the bound with prefixCheck. Later rounds move with moveAndCheck and pass the reached
 * record's key, formatted by KeyDisplayValue, to the handler. Each round then evaluates the
 * condition, which was copied once at the start.
 */
#include "data/relations/walk_matching.h"

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/record_buffers.h"
#include "expr/evaluate.h"
#include "format/date_display.h"
#include "foundation/string_area.h"
#include "foundation/text.h"

namespace rt {

namespace {

constexpr uint16_t kDateShown = 2;  // DD-MM-YYYY or MM-DD-YYYY

}  // namespace

TextSlice KeyDisplayValue(uint16_t file) {
  if (file == 0) return CopyText(T(""));
  uint16_t fields[kMaxKeyParts];
  if (Code code = keyFields(file, currentKeyNumber(file), fields)) return ErrorText(code);
  AreaMark mark;
  const TextSlice text = readField(file, fields[0]);
  if (text.is_error() || fieldType(file, fields[0]) != 'D') return mark.Result(text);
  return mark.Result(DateDisplay(text, kDateShown));
}

Code WalkMatching(uint16_t file, uint16_t flags, TextSlice condition, TextSlice bound,
                  WalkHandler handler) {
  AreaMark mark;
  // Assignments in the condition may move an environment text.
  const TextSlice test = CopyText(condition);
  if (Code code = SliceStatus(test)) return code;
  // Bit 128 is stripped, so only the move flags reach prefixCheck and moveAndCheck.
  const auto moves = static_cast<uint16_t>(flags & ~kWalkMoveFirst);
  for (bool first = !(flags & kWalkMoveFirst);; first = false) {
    Code status;
    if (first) {
      status = prefixCheck(file, moves, bound);
      if (status == filestatus::kNotFound) status = filestatus::kFound;
    } else {
      status = moveAndCheck(file, moves, bound);
      if (status == filestatus::kFound && handler != nullptr) {
        AreaMark shown;
        const TextSlice key = KeyDisplayValue(file);
        status = key.is_error() ? SliceStatus(key) : handler(key);
      }
    }
    if (status != filestatus::kFound) return status;
    const Code holds = evaluateCondition(test);
    // Codes of err::UserCanceled or more end the walk as errors; any other non-zero value means
    // the condition holds.
    if (holds >= err::UserCanceled) return holds;
    if (holds != 0) return err::Ok;
  }
}

}  // namespace rt
