// Backup and restore of the tables, in the native files' form.
#include <string>
#include <vector>

#include "data/data_file_state.h"
#include "data/dictionary.h"
#include "data/postgres/pg_migration.h"
#include "data/postgres/pg_session.h"
#include "foundation/string_area.h"
#include "platform/native_file.h"

namespace rt::pg {

namespace {

constexpr uint16_t kKindData = 2;
constexpr uint16_t kKindIndex = 3;
constexpr char kWorkFolder[] = "~WORK";

// The name of the file's data or index file, without its folder.
std::string NameOf(uint16_t file, uint16_t kind) {
  AreaMark mark;
  const TextSlice path = filePath(file, kind);
  if (path.is_error()) return std::string();
  const std::string whole(path.ptr, path.len);
  return whole.substr(whole.find_last_of('\\') + 1);
}

// Removes the work folder and whatever an earlier run left in it.
void RemoveWorkFolder(const std::string& work) {
  for (const std::string& name : platform::ListFiles(work + "\\*.*")) {
    platform::RemoveFile(work + "\\" + name);
  }
  platform::RemoveFolder(work);
}

// Writes every table's files into the work folder; the names written. A
// file without a table was never written on the server, as a native file
// without a data file: it is left out, unless no file has a table.
Code WriteAll(const std::string& work, std::vector<std::string>* names) {
  Table missing;  // the first file without a table
  for (uint16_t file = 1; file <= fileCount(); file++) {
    Table t;
    if (Code code = describeTable(file, &t)) return code;
    bool exists = false;
    if (Code code = tableExists(t, &exists)) return code;
    if (!exists) {
      if (missing.bare.empty()) missing = t;
      continue;
    }
    FileImage image;
    if (Code code = readTable(t, &image)) return code;
    const std::string data = NameOf(file, kKindData), index = NameOf(file, kKindIndex);
    if (Code code = writeFiles(t, image, work + "\\" + data, work + "\\" + index)) return code;
    names->push_back(data);
    names->push_back(index);
  }
  return names->empty() && !missing.bare.empty() ? missingTable(missing) : err::Ok;
}

Code RestoreAll(const std::string& folder) {
  for (uint16_t file = 1; file <= fileCount(); file++) {
    const std::string data = folder + "\\" + NameOf(file, kKindData);
    if (!platform::Exists(data)) continue;
    Table t;
    if (Code code = describeTable(file, &t)) return code;
    FileImage image;
    if (Code code = readFiles(t, data, folder + "\\" + NameOf(file, kKindIndex), &image)) {
      return code;
    }
    uint64_t count = 0;
    if (Code code = fillTable(t, image, nullptr, &count)) return code;
  }
  return err::Ok;
}

}  // namespace

Code backupTables(const std::string& folder) {
  const std::string work = folder + "\\" + kWorkFolder;
  RemoveWorkFolder(work);
  if (!platform::MakeFolder(work)) return fileError(err::Any, work);
  std::vector<std::string> names;
  Code code = inTransaction(kBeginSnapshot, "backing up", [&] { return WriteAll(work, &names); });
  for (size_t i = 0; code == err::Ok && i < names.size(); i++) {
    if (!platform::ReplaceFile(work + "\\" + names[i], folder + "\\" + names[i])) {
      code = fileError(err::Any, folder + "\\" + names[i]);
    }
  }
  RemoveWorkFolder(work);
  return code;
}

Code restoreTables(const std::string& folder) {
  return inTransaction(kBegin, "restoring", [&] { return RestoreAll(folder); });
}

}  // namespace rt::pg
