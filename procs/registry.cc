// The keyword list and the procedure registry (table kTableProcedures).
#include <array>

#include "foundation/blocks.h"
#include "foundation/separated_lists.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "procs/compiled_procedure.h"
#include "procs/procedures.h"

namespace rt {

namespace {

constexpr auto kNulKeywords = [] {
  std::array<char, sizeof(kStatementKeywords)> list{};
  for (size_t i = 0; i < list.size(); i++) {
    list[i] = kStatementKeywords[i] == ',' ? '\0' : kStatementKeywords[i];
  }
  return list;
}();

constexpr uint16_t kRecordSize = sizeof(CompiledProcedure);

CompiledProcedure* Record(uint16_t handle) {
  if (handle >= TableInfo(kTableProcedures, 0)) return nullptr;
  auto* p = static_cast<CompiledProcedure*>(TableGet(kTableProcedures, handle));
  return p != nullptr && p->block != nullptr ? p : nullptr;
}

}  // namespace

uint16_t keywordKind(TextSlice word) {
  if (word.empty()) return 0;
  const uint16_t kind = ListFind(T(kStatementKeywords), word, ',');
  // An exact match is tried first. A word over 16 characters cannot fit the buffer, so its failed
  // lookup (0) is returned as is.
  if (kind != 0 || word.len > 16) return kind;
  char upper[16];
  for (uint16_t i = 0; i < word.len; i++) {
    const char c = word.ptr[i];
    upper[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  // The retry upper-cases ASCII letters only; other bytes are copied unchanged.
  return ListFind(T(kStatementKeywords), MakeText(upper, word.len), ',');
}

TextSlice keywordOf(uint16_t kind) {
  return kind == 0 ? T("") : ListItem(T(kStatementKeywords), ',', kind);
}

TextSlice keywordTable() {
  // The size minus one drops the array's terminating NUL, so the slice ends right after the last
  // keyword.
  return MakeText(kNulKeywords.data(), kNulKeywords.size() - 1);
}

Code registerProcedure(const CompiledProcedure& p) {
  // A new handle is the table's current row count, so it is always the next number after the
  // highest row still held.
  const uint16_t handle = TableInfo(kTableProcedures, 0);
  if (handle > kMaxProcedureHandle) return err::OutOfMemory;
  if (TableSet(kTableProcedures, handle, &p, kRecordSize) == nullptr) return err::OutOfMemory;
  return handle;
}

const CompiledProcedure* registeredProcedure(uint16_t handle) {
  return Record(handle);
}

void unregisterProcedure(uint16_t handle) {
  CompiledProcedure* p = Record(handle);
  if (p == nullptr) return;
  *p = CompiledProcedure{};
  // Empty records are trimmed from the end only. Gaps in the middle stay as empty rows so the
  // other handles keep their numbers, and a freed top handle is given out again.
  for (uint16_t n = TableInfo(kTableProcedures, 0); n > 0 && Record(n - 1) == nullptr; n--) {
    TableRemove(kTableProcedures, static_cast<uint16_t>(n - 1));
  }
}

Code releaseProcedure(Code handle) {
  // Values above the last handle pass through, so an error code from a failed compile can be
  // handed straight to this call.
  if (handle > kMaxProcedureHandle) return handle;
  const CompiledProcedure* p = Record(handle);
  if (p == nullptr) return err::InternalError;
  const Code code = BlockFree(kTagProcedures, p->block);
  unregisterProcedure(handle);
  return code;
}

EntryPoint findEntry(TextSlice entry) {
  // The search runs from the newest handle to the oldest and skips empty rows; with an empty entry
  // the newest live procedure starts at statement 0.
  for (uint16_t h = TableInfo(kTableProcedures, 0); h > 0; h--) {
    const CompiledProcedure* p = Record(static_cast<uint16_t>(h - 1));
    if (p == nullptr) continue;
    if (entry.empty()) return EntryPoint{static_cast<uint16_t>(h - 1), 0};
    const uint16_t n = ListFind(p->function_names, entry, ',');
    // A name matches only within the first function_count names of the list.
    if (n != 0 && n <= p->function_count) {
      return EntryPoint{static_cast<uint16_t>(h - 1), p->function_starts[n - 1]};
    }
  }
  return EntryPoint{};
}

}  // namespace rt
