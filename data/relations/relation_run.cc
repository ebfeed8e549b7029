// Relation runs, and FILEREL, the expression function that starts them.
#include "data/relations/relation_run.h"

#include <type_traits>

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/record_buffers.h"
#include "expr/evaluate.h"
#include "expr/function_call.h"
#include "foundation/callbacks.h"
#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/params.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"

namespace rt {

namespace {

constexpr uint16_t kNoFieldCheck = 65535;
constexpr uint16_t kScrStatMoveOn = 64;  // _SCRSTAT: go on past the related record
constexpr int16_t kLastKeyUp = 23;
constexpr int16_t kRelResMoved = 2, kRelResInserted = 4, kRelResDeleted = 12;

Code MissingRelation(TextSlice name) {
  AreaMark mark;
  return SetErrorText(err::BadInputData, ConcatText(T("Relation:"), name), false);
}

// Pushes R, the expression of relation k of file a towards b, and gives the
// key n of b it is for.
Code PushRelationExpression(uint16_t a, uint16_t b, uint16_t k, uint16_t* n) {
  *n = relationNumber(a, b, k);
  const TextSlice name = *n == 0
                             ? FormatText(24, "%uR%uK", unsigned{b}, unsigned{k})
                             : FormatText(24, "%uR%uK%u", unsigned{b}, unsigned{k}, unsigned{*n});
  if (Code code = SliceStatus(name)) return code;
  if (*n == 0) return MissingRelation(name);
  const Code code = ParamPush(EnvGet(kGroupRelations, static_cast<uint16_t>(a - 1)), name);
  if (code == NotFound || (code == 0 && Top().empty())) return MissingRelation(name);
  return code;
}

// After the read: moves on along the key, with kOnlyRead to the first record
// where X holds as a condition.
Code MoveOn(uint16_t file, uint16_t flags, TextSlice x) {
  const uint16_t direction =
      SysIntGet(sysvar::LastKey) == kLastKeyUp ? moveflag::kPrevious : moveflag::kNext;
  Code status = moveTo(file, direction);
  while (status == filestatus::kFound && (flags & relflag::kOnlyRead)) {
    const Code holds = evaluateCondition(x);
    if (holds != 0) {
      if (holds >= err::FirstError) status = holds;
      break;
    }
    status = moveTo(file, direction);
  }
  SysIntSet(sysvar::RelRes, kRelResMoved);
  SysIntSetBits(sysvar::ScrStat, kScrStatMoveOn, false);
  return status;
}

Code NormalRun(uint16_t file, uint16_t key, uint16_t flags, TextSlice value, TextSlice x) {
  const bool move_on = SysIntTest(sysvar::ScrStat, kScrStatMoveOn);
  // A blank key would read the first record as the "next greater" one.
  const bool next_greater =
      (flags & findflag::kNextGreater) && (move_on || !TrimText(value, 3).empty());
  const auto read = static_cast<uint16_t>((flags & findflag::kPrepare) |
                                          (next_greater ? findflag::kNextGreater : 0));
  Code status = readByKey(file, key, value, read);
  if (status >= err::FirstError) return status;
  const bool found = status == filestatus::kFound;
  if (found && (flags & relflag::kDelete) == relflag::kDelete) {
    SysIntSet(sysvar::RelRes, kRelResDeleted);
    status = deleteRecord(file, 0);
  } else if (!(flags & relflag::kOnlyRead)) {
    const bool insert = !found && (flags & relflag::kInsert);
    if ((found && !x.empty()) || insert) {
      if (status == filestatus::kEndOfFile) SysIntSet(sysvar::RelRes, kRelResInserted);
      // The new record starts from the key alone, not from what the read
      // left in the buffers (with flag 2, the next greater record).
      if (insert) {
        if (Code code = prepareByKey(file, key, value, 1)) return code;
      }
      if (Code code = execute(x); code >= err::FirstError) {
        copyBuffer(file, 2);
        return code;
      }
      status = insert ? insertRecord(file) : updateRecord(file);
    }
  }
  if (status <= filestatus::kEndOfFile && (flags & findflag::kNextGreater) && move_on) {
    status = MoveOn(file, flags, x);
  }
  return status;
}

Code RunOnRecord(uint16_t, void* x) {
  return execute(*static_cast<TextSlice*>(x));
}

// File b: a name (161 when no file has it), or a number checked by the run.
Code FileArgument(const CallArgs& a, uint16_t* file) {
  if (present(a, 0) && a.kind[0] == argkind::Text) {
    *file = fileNumber(a.value[0]);
    if (*file != 0) return err::Ok;
    AreaMark mark;
    return SetErrorText(err::FileOutBound, ConcatText(T("File:"), a.value[0]), false);
  }
  int64_t f;
  if (Code code = argInRange(a, 0, currentFile(0), 0, 65535, &f)) return code;
  *file = static_cast<uint16_t>(f);
  return err::Ok;
}

Code fnFileRel(const CallArgs& a) {
  uint16_t file_b;
  int64_t key, flags;
  TextSlice x;
  if (Code code = FileArgument(a, &file_b)) return code;
  if (Code code = argInRange(a, 1, 1, 0, 65535, &key)) return code;
  if (Code code = argInRange(a, 2, 0, 0, 65535, &flags)) return code;
  if (Code code = argText(a, 3, T(""), &x)) return code;
  RelationRunner run = &RelationRun;
  if (SysIntTest(sysvar::UpStat, kUpStatOwnRelationRun)) {
    if (auto* own = CallbackGetAs<std::remove_pointer_t<RelationRunner>>(kRelationRunSlot)) {
      run = own;
    }
  }
  const Code code =
      run(currentFile(0), file_b, static_cast<uint16_t>(key), static_cast<uint16_t>(flags), x);
  return code >= err::FirstError ? code : resultUnits(code);
}

}  // namespace

Code RelationRun(uint16_t file_a, uint16_t file_b, uint16_t key, uint16_t flags,
                 TextSlice expressions) {
  SysIntSet(sysvar::RelRes, 0);
  if (Code code = checkField(file_a, kNoFieldCheck)) return code;
  if (Code code = checkField(file_b, kNoFieldCheck)) return code;
  AreaMark mark;
  // X may be a view into the environment, which its own assignments move.
  TextSlice x = CopyText(expressions);
  if (Code code = SliceStatus(x)) return code;
  uint16_t n;
  if (Code code = PushRelationExpression(file_a, file_b, key, &n)) return code;
  const TextSlice value = evaluateText(Top());
  if (Code code = SliceStatus(value)) return code;
  if (value.empty()) {
    AreaMark name_mark;
    return MissingRelation(
        FormatText(24, "%uR%uK%u", unsigned{file_b}, unsigned{key}, unsigned{n}));
  }
  if (SysIntTest(sysvar::UpStat, kUpStatPrefixRun) &&
      (flags & relflag::kDelete) != relflag::kDelete) {
    if (x.empty()) return err::Ok;
    const uint16_t each = (flags & relflag::kInsert) ? kInsertMissing : 0;
    return forEachPrefix(file_b, n, value, each, &RunOnRecord, &x);
  }
  return NormalRun(file_b, n, flags, value, x);
}

void InstallRelationRun() {
  InstallFunction(kFileRelFunction, &fnFileRel);
}

}  // namespace rt
