// Walking the records under a key prefix, updating each after its handler.
#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/file_backend.h"
#include "data/file_place.h"
#include "data/record_buffers.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"

namespace rt {

namespace {

// _RELRES, the second system variable, and the value that tells a relation
// run the record was made for it.
constexpr int16_t kRelResInserted = 4;

Code Walk(uint16_t file, uint16_t key, TextSlice text, uint16_t flags, PrefixHandler handler,
          void* argument) {
  Code status = readByKey(file, key, text, 0);
  if (status >= err::FirstError) return status;
  if (status != filestatus::kFound && (flags & kInsertMissing)) {
    clearBuffers(file, 1);
    if (Code code = setKeyFields(file, key, text)) return code;
    status = insertRecord(file);
    if (status >= err::FirstError) return status;
    SysIntSet(sysvar::RelRes, kRelResInserted);
    fileBackend().storeStatus(file, filestatus::kFound);
  }
  for (;;) {
    status = prefixCheck(file, 0, text);
    if (status != filestatus::kFound) break;
    if (Code code = handler(file, argument); code >= err::FirstError) return code;
    if (Code code = updateRecord(file); code >= err::FirstError) return code;
    status = moveTo(file, moveflag::kNext);
    if (status >= err::FirstError) return status;
  }
  return status >= err::FirstError ? status : err::Ok;
}

}  // namespace

Code forEachPrefix(uint16_t file, uint16_t key, TextSlice text, uint16_t flags,
                   PrefixHandler handler, void* argument) {
  FilePlace saved;
  if (Code code = SavePlace(file, &saved)) return code;
  if (Code bad = checkKey(file, key)) return bad;
  const Code code = Walk(file, key, text, flags, handler, argument);
  RestorePlace(file, saved);
  return code;
}

}  // namespace rt
