#include "data/relations/record_writer.h"

#include <string>

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/file_place.h"
#include "data/record_buffers.h"
#include "data/relations/relation_definitions.h"
#include "data/relations/relation_run.h"
#include "expr/evaluate.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"

namespace rt {

namespace {

constexpr uint16_t kAuxStatSql = 2048;  // _AUXSTAT: relations run by key prefix

TextSlice Bytes(const std::string& s) {
  return TextOf(s);
}

// Makes the file current (_CURFIL) while it lives: definitions and
// selectors name the written file's fields without a file.
class CurrentFileScope {
 public:
  explicit CurrentFileScope(uint16_t file) : kept_(SysIntGet(sysvar::CurFil)) {
    setCurrentFile(file);
  }
  ~CurrentFileScope() { SysIntSet(sysvar::CurFil, kept_); }
  CurrentFileScope(const CurrentFileScope&) = delete;
  CurrentFileScope& operator=(const CurrentFileScope&) = delete;

 private:
  int16_t kept_;
};

// RunRelations, with buffer 1 holding `values` during the run (for -1 the
// old record; null: buffer 2).
Code RunOver(uint16_t sign, uint16_t file, TextSlice expressions, const std::string* values) {
  if (!SysIntTest(sysvar::UpStat, kUpStatRelations)) return err::Ok;
  FilePlace place;
  if (Code code = SavePlace(file, &place)) return code;
  AreaMark mark;
  // The expressions may be a view into the environment, which they change.
  const TextSlice x = CopyText(expressions);
  if (Code code = SliceStatus(x)) return code;
  if (sign == writebit::kRemove) {
    const TextSlice old =
        values != nullptr ? Bytes(*values)
                          : SubText(Bytes(place.buffers), recordLength(file), recordLength(file));
    setBuffer(file, buffer::kWorking, old);
  }
  CurrentFileScope current(file);
  SysIntSetBits(sysvar::UpStat, kUpStatPrefixRun, SysIntTest(sysvar::AuxStat, kAuxStatSql));
  SysIntSet(sysvar::Sgn, sign == writebit::kRemove ? -1 : 1);
  const Code code = execute(x);
  SysIntSet(sysvar::Sgn, 0);
  SysIntSetBits(sysvar::UpStat, kUpStatPrefixRun, false);
  RestorePlace(file, place);
  return code;
}

// Whether key 1's value of buffer 1 is held by a record; the file's place
// stays.
Code KeyTaken(uint16_t file, TextSlice key, bool* taken) {
  FilePlace place;
  if (Code code = SavePlace(file, &place)) return code;
  const Code status = readByKey(file, 1, key, 0);
  RestorePlace(file, place);
  *taken = status == filestatus::kFound;
  return status >= err::FirstError ? status : err::Ok;
}

// The record check: kBadKey, an error of the check expression, or 0.
Code RecordCheck(uint16_t file, TextSlice check, bool insert) {
  AreaMark mark;
  const TextSlice key = keyValueOfRecord(file, 1);
  if (Code code = SliceStatus(key)) return code;
  if (TrimText(key, 1).empty()) return kBadKey;
  if (!check.empty()) {
    const TextSlice expression = CopyText(check);
    const TextSlice working = recordBuffer(file, buffer::kWorking);
    if (Code code = SliceStatus(working)) return code;
    const std::string kept(working.ptr, working.len);
    setBuffer(file, buffer::kWorking, Bytes(std::string(kept.size(), ' ')));
    const TextSlice over_blank = evaluateText(expression);
    setBuffer(file, buffer::kWorking, Bytes(kept));
    if (Code code = SliceStatus(over_blank)) return code;
    const TextSlice over_record = evaluateText(expression);
    if (Code code = SliceStatus(over_record)) return code;
    // A result that does not depend on the record checks nothing.
    if (CompareText(over_blank, over_record) == 0) return kBadKey;
  }
  if (insert && !SysIntTest(sysvar::UpStat, kUpStatAnyKey)) {
    bool taken = false;
    if (Code code = KeyTaken(file, key, &taken)) return code;
    if (taken) return kBadKey;
  }
  return err::Ok;
}

Code Write(uint16_t kind, uint16_t file) {
  switch (kind) {
    case writebit::kInsert:
      return insertRecord(file);
    case writebit::kUpdate:
      return updateRecord(file);
    case writebit::kDelete:
      // Not moving on: the -1 update runs over the deleted record.
      return deleteRecord(file, 0);
    default:
      return err::Ok;  // relational updates without a write
  }
}

Code WriteAndRelate(uint16_t bits, uint16_t file, TextSlice selector, TextSlice check) {
  const uint16_t kind = bits & writebit::kUpdate;
  const bool relations = !(bits & writebit::kNoRelations) && CompareText(selector, T("NONE")) != 0;
  CurrentFileScope current(file);
  AreaMark mark;
  if (bits & writebit::kCheck) {
    if (Code code = RecordCheck(file, check, kind == writebit::kInsert)) return code;
  }
  TextSlice expressions = T("");
  if (relations) {
    if (Code code = LoadRelationDefinitions(file, selector)) return code;
    expressions = RelationExpressions(file, selector);
    if (Code code = SliceStatus(expressions)) return code;
  }
  const bool run = !expressions.empty();
  std::string old;
  if (run && (kind & writebit::kRemove)) {
    const TextSlice as_read = recordBuffer(file, buffer::kAsRead);
    if (Code code = SliceStatus(as_read)) return code;
    old.assign(as_read.ptr, as_read.len);
  }
  const Code status = Write(kind, file);
  if (status != filestatus::kFound && status != filestatus::kRepeatedKey) return status;
  Code code = err::Ok;
  if (run && (kind & writebit::kRemove)) code = RunOver(writebit::kRemove, file, expressions, &old);
  if (run && code == err::Ok && (kind & writebit::kAdd)) {
    code = RunOver(writebit::kAdd, file, expressions, nullptr);
  }
  return code != err::Ok ? code : status;
}

}  // namespace

Code RunRelations(uint16_t sign, uint16_t file, TextSlice expressions) {
  return RunOver(sign, file, expressions, nullptr);
}

// The write and its relational updates are one unit of work: an error part
// way takes back all of it where the back end can.
Code RecordWriter(uint16_t bits, uint16_t file, TextSlice selector, TextSlice check) {
  if (Code code = beginFileWork()) return code;
  const Code result = WriteAndRelate(bits, file, selector, check);
  const Code ended = endFileWork(result < err::FirstError);
  return result < err::FirstError && ended != err::Ok ? ended : result;
}

}  // namespace rt
