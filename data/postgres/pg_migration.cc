/*
 * Moves one data file between its native data and index files and its table, through a FileImage
 * held in memory. Export closes the native file, reads both files into the image and fills the
 * table in one transaction; import reads the table in a snapshot transaction, then closes, opens
 * and closes the native file before writing both files anew.
 */
#include "data/postgres/pg_migration.h"

#include <string>

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/file_backend.h"
#include "data/postgres/pg_image.h"
#include "data/postgres/pg_session.h"
#include "foundation/string_area.h"
#include "platform/native_file.h"

namespace rt::pg {

namespace {

constexpr uint16_t kKindData = 2;
constexpr uint16_t kKindIndex = 3;

// A path that filePath cannot give comes back empty.
std::string PathOf(uint16_t file, uint16_t kind) {
  AreaMark mark;
  const TextSlice path = filePath(file, kind);
  return path.is_error() ? std::string() : std::string(path.ptr, path.len);
}

}  // namespace

Code exportFile(uint16_t file, Progress progress, uint64_t* count) {
  *count = 0;
  Table t;
  if (Code code = describeTable(file, &t)) return code;
  // The native handle is closed before its files are read, so the read sees them as they lie on
  // disk.
  if (Code code = nativeFileBackend().closeFile(file)) return code;
  FileImage image;
  if (Code code = readFiles(t, PathOf(file, kKindData), PathOf(file, kKindIndex), &image)) {
    return code;
  }
  return inTransaction(kBegin, "exporting " + t.bare,
                       [&] { return fillTable(t, image, progress, count); });
}

Code importFile(uint16_t file, uint64_t* count) {
  *count = 0;
  Table t;
  if (Code code = describeTable(file, &t)) return code;
  FileImage image;
  if (Code code = inTransaction(kBeginSnapshot, "reading " + t.bare, [&] {
        const Code missing = requireTable(t);
        return missing != err::Ok ? missing : readTable(t, &image);
      })) {
    return code;
  }
  const FileBackend& native = nativeFileBackend();
  if (Code code = native.closeFile(file)) return code;
  const std::string data_path = PathOf(file, kKindData);
  // An empty table makes no file that did not exist: native files are made
  // when first opened.
  if (image.records == 0 && !platform::StatFile(data_path)) return err::Ok;
  // An opening makes the data folder when missing, and refuses a file that
  // another process uses.
  if (Code code = native.openFile(file, fileopen::kDataOnly)) return code;
  // Closed again right away: the opening only makes the folder and tests for other users before
  // writeFiles replaces the files.
  if (Code code = native.closeFile(file)) return code;
  if (Code code = writeFiles(t, image, data_path, PathOf(file, kKindIndex))) return code;
  *count = image.index.live;
  return err::Ok;
}

}  // namespace rt::pg
