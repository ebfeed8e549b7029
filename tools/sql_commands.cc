/*
 * Runs one copy over the dictionary's files in number order, printing each file's name and record
 * count. The copy is either the server export, which gets a progress callback only when standard
 * output is a terminal, or the server import. The first failure ends the run through FailChange.
 */
#include "tools/sql_commands.h"

#include <unistd.h>

#include <cstdio>

#include "data/dictionary.h"
#include "data/postgres/pg_migration.h"
#include "foundation/string_area.h"

namespace tools {

namespace {

using Copy = rt::Code (*)(uint16_t file, uint64_t* count);

void PrintName(uint16_t file) {
  rt::AreaMark mark;
  const rt::TextSlice name = rt::filePath(file, 1);
  // A name that comes back as an error prints nothing, so the line starts with ": ".
  if (!name.is_error()) std::fwrite(name.ptr, 1, name.len, stdout);
}

void ShowProgress(uint16_t file, uint64_t records) {
  PrintName(file);
  std::printf(": %llu records so far\n", static_cast<unsigned long long>(records));
  std::fflush(stdout);
}

rt::Code Export(uint16_t file, uint64_t* count) {
  return rt::pg::exportFile(file, isatty(STDOUT_FILENO) ? ShowProgress : nullptr, count);
}

// Runs the copy on the named file, or on every file; stops at the first
// failure.
int EachFile(const DataCommand& command, Copy copy) {
  // With no file named, every file from 1 to fileCount() is copied.
  uint16_t first = 1, last = rt::fileCount();
  if (!command.file.empty()) {
    first = last = FileOf(command);
    // FileOf has already printed the message.
    if (first == 0) return 1;
  }
  for (uint16_t file = first; file <= last; file++) {
    uint64_t count = 0;
    if (rt::Code code = copy(file, &count)) return FailChange(code);
    PrintName(file);
    std::printf(": %llu records\n", static_cast<unsigned long long>(count));
  }
  return 0;
}

}  // namespace

int exportSql(const DataCommand& command) {
  return EachFile(command, Export);
}

int importSql(const DataCommand& command) {
  return EachFile(command, rt::pg::importFile);
}

}  // namespace tools
