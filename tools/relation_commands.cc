// The corvane-data commands and steps that run expressions: writes with
// relational updates, and selections.
#include "tools/relation_commands.h"

#include <cstdio>
#include <vector>

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/record_buffers.h"
#include "data/relations/record_selections.h"
#include "data/relations/record_writer.h"
#include "data/relations/relation_definitions.h"
#include "data/relations/relation_run.h"
#include "expr/system_variables.h"
#include "expr/variables.h"
#include "foundation/env_slots.h"
#include "foundation/limits.h"
#include "foundation/lists.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "paths/file_system.h"

namespace tools {

namespace {

// The files other than `file` that its dictionary relations reach: each
// entry of its relation text begins with the other file's number and "R".
std::vector<uint16_t> RelatedFiles(uint16_t file) {
  std::vector<uint16_t> files;
  rt::AreaMark mark;
  // Dictionary files are numbered from 1, but the relation slots are indexed from 0, so file 3
  // reads slot 2.
  const rt::TextSlice text =
      rt::CopyText(rt::EnvGet(rt::kGroupRelations, static_cast<uint16_t>(file - 1)));
  for (uint16_t i = 1, n = rt::ListCount(text, ':'); i <= n; i++) {
    const rt::TextSlice entry = rt::ListItem(text, ':', i);
    uint16_t other = 0, at = 0;
    // Stops once the number passes kMaxFiles, so a long run of digits cannot overflow; "12R…"
    // gives other 12 with at 2, which points at the 'R'.
    for (; at < entry.len && entry.ptr[at] >= '0' && entry.ptr[at] <= '9' && other <= rt::kMaxFiles;
         at++) {
      other = static_cast<uint16_t>(other * 10 + (entry.ptr[at] - '0'));
    }
    // Skips an entry with no leading digits, one that is all digits, one without 'R' after the
    // digits, and one that points back at the file itself.
    if (at == 0 || at == entry.len || entry.ptr[at] != 'R' || other == file) continue;
    // A number that checkField refuses is dropped.
    if (rt::checkField(other, 65535) != rt::err::Ok) continue;
    bool known = false;
    // Each file is kept once, in the order it first appears.
    for (uint16_t f : files) known = known || f == other;
    if (!known) files.push_back(other);
  }
  return files;
}

}  // namespace

rt::Code startRelations(const char* name) {
  // Stops at the first step that fails and gives its code, so the _UPSTAT bit is set only when
  // every step succeeded.
  if (rt::Code code = rt::defineSystemVariables()) return code;
  rt::InstallRelationRun();
  rt::AreaMark mark;
  if (rt::Code code = rt::EnvSet(0, rt::slot::kAppName, rt::T(name))) return code;
  if (rt::Code code = rt::EnvSet(0, rt::slot::kDataFolders, rt::CurrentFolder())) return code;
  if (rt::Code code = rt::defineFileVariables()) return code;
  rt::SysIntSetBits(rt::sysvar::UpStat, rt::kUpStatRelations, true);
  return rt::err::Ok;
}

rt::Code openRelated(uint16_t file) {
  // A load error returns before any related file is opened.
  if (rt::Code code = rt::LoadRelationDefinitions(file, rt::T(""))) return code;
  for (uint16_t other : RelatedFiles(file)) {
    // A related file that cannot be opened is reported but does not fail the call.
    if (rt::Code code = rt::openFile(other, 0)) {
      std::fprintf(stderr, "corvane-data: file %u, which the relations reach: ", other);
      PrintMessage(code);
    }
  }
  return rt::err::Ok;
}

rt::Code closeRelated(uint16_t file) {
  rt::Code first = rt::err::Ok;
  for (uint16_t other : RelatedFiles(file)) {
    // Every related file is closed even after an error; only the first error is kept.
    const rt::Code code = rt::closeFile(other);
    if (first == rt::err::Ok) first = code;
  }
  return first;
}

rt::Code writeWithRelations(uint16_t file, uint16_t bits) {
  rt::AreaMark mark;
  // The definitions were loaded when the file was opened, at its base.
  const auto at_open = static_cast<uint16_t>(rt::RelationBase(file));
  const rt::TextSlice selector = rt::RelationSelector(rt::T(""), at_open);
  // Only inserts get the check bit: kInsert becomes kInsert|kCheck, while a delete passes
  // unchanged.
  const uint16_t check = bits == rt::writebit::kInsert ? rt::writebit::kCheck : 0;
  return rt::RecordWriter(static_cast<uint16_t>(bits | check), file, selector, rt::T(""));
}

int selectRecords(const DataCommand& command) {
  const uint16_t file = FileOf(command);
  if (file == 0) return Fail(rt::err::FileOutBound);
  if (rt::Code code = rt::openFile(file, rt::fileopen::kReadOnly | rt::fileopen::kMakeCurrent)) {
    return Fail(code);
  }
  rt::Code status =
      rt::SelectRecords(file, command.key, rt::TextOf(command.text), rt::TextOf(command.to),
                        command.most, 0, rt::TextOf(command.where));
  // A read status below FirstError skips printing that record but goes on to the next; an error
  // ends the loop.
  for (uint16_t i = 0; status == rt::err::Ok && i < rt::SelectionCount(file); i++) {
    const rt::Code read = rt::ReadSelected(file, rt::buffer::kWorking, i);
    if (read == rt::err::Ok) PrintRecord(file);
    if (read >= rt::err::FirstError) status = read;
  }
  // Runs whether or not the selection succeeded, so the file is closed before Fail prints.
  rt::ReleaseSelection(file);
  rt::closeFile(file);
  // A status from SelectRecords below FirstError still exits with 0.
  return status >= rt::err::FirstError ? Fail(status) : 0;
}

}  // namespace tools
