// Where data files are kept: the engine's operations (data_files.h,
// file_place.h) go to one back end per process, native files by default.
//
// A back end is a table of the operations, each with the contract of the
// public function of the same name. Code above the data layer never sees
// it: it calls the public functions. Whoever picks another back end (the
// program's start-up, a tool) installs it before any file is opened; the
// migration tools use two back ends' tables directly.
#pragma once

#include <cstdint>

#include "data/file_place.h"
#include "foundation/text_slice.h"

namespace rt {

struct FileBackend {
  const char* name;
  Code (*openFile)(uint16_t file, uint16_t flags);
  Code (*closeFile)(uint16_t file);
  Code (*reopenFile)(uint16_t file);
  Code (*closeAllFiles)();
  bool (*fileIsOpen)(uint16_t file);
  Code (*readByKey)(uint16_t file, uint16_t key, TextSlice text, uint16_t flags);
  Code (*moveTo)(uint16_t file, uint16_t flags);
  Code (*prefixCheck)(uint16_t file, uint16_t flags, TextSlice prefix);
  Code (*insertRecord)(uint16_t file);
  Code (*updateRecord)(uint16_t file);
  Code (*deleteRecord)(uint16_t file, uint16_t flags);
  Code (*readRecord)(uint16_t file, uint32_t record, uint16_t which);
  Code (*writeRecord)(uint16_t file, uint32_t record);
  uint32_t (*currentRecordNumber)(uint16_t file);
  uint16_t (*currentKeyNumber)(uint16_t file);
  Code (*setCurrentKey)(uint16_t file, uint16_t key);
  Code (*lastStatus)(uint16_t file);
  // Sets the last status, as prefixCheck and later operations see it.
  void (*storeStatus)(uint16_t file, Code status);
  bool (*liveRecords)(uint16_t file, uint32_t* count);
  Code (*SavePlace)(uint16_t file, FilePlace* place);
  void (*RestorePlace)(uint16_t file, const FilePlace& place);
  // A unit of work (beginFileWork): begin, then commit or roll back. Null
  // where changes cannot be taken back (native files write at once).
  Code (*beginWork)();
  Code (*commitWork)();
  void (*rollbackWork)();
};

// The native files: the engine of data_files.h on this machine's disk.
const FileBackend& nativeFileBackend();
// The back end the public operations use.
const FileBackend& fileBackend();
// Makes `backend` the one the public operations use; files open on the one
// before are closed first (their first close error is given).
Code setFileBackend(const FileBackend& backend);

}  // namespace rt
