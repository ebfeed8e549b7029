// The public operations of the data files, each handed to the back end in
// use, and the units of work around them.
#include "data/file_backend.h"

#include <utility>
#include <vector>

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/native_files.h"
#include "foundation/error_latch.h"

namespace rt {

namespace {

constexpr FileBackend kNative = {
    "native",
    native::openFile,
    native::closeFile,
    native::reopenFile,
    native::closeAllFiles,
    native::fileIsOpen,
    native::readByKey,
    native::moveTo,
    native::prefixCheck,
    native::insertRecord,
    native::updateRecord,
    native::deleteRecord,
    native::readRecord,
    native::writeRecord,
    native::currentRecordNumber,
    native::currentKeyNumber,
    native::setCurrentKey,
    native::lastStatus,
    native::storeStatus,
    native::liveRecords,
    native::SavePlace,
    native::RestorePlace,
    nullptr,
    nullptr,
    nullptr,
};

const FileBackend* g_backend = &kNative;

// Units of work begun and not yet ended, and whether one of them failed.
int g_work_depth = 0;
bool g_work_failed = false;
// The places of the files open when the outer unit began: a unit taken
// back puts them back, so that no buffer or position holds what the back
// end no longer has (a later update would find the row changed).
std::vector<std::pair<uint16_t, FilePlace>> g_work_places;

void KeepPlaces() {
  g_work_places.clear();
  for (uint16_t file = 1; file <= fileCount(); file++) {
    FilePlace place;
    if (g_backend->fileIsOpen(file) && g_backend->SavePlace(file, &place) == err::Ok) {
      g_work_places.emplace_back(file, std::move(place));
    }
  }
}

void PutPlacesBack() {
  for (const auto& [file, place] : g_work_places) g_backend->RestorePlace(file, place);
  g_work_places.clear();
}

// A unit its owner would keep, taken back because work inside it failed:
// the owner must not take it for written.
Code TakenBack() {
  SetErrorText(err::SqlError,
               T("ending a unit of work: a change inside it failed, so none was kept"), false);
  LatchError(1, mod::SqlExec, err::SqlError, err::SqlError);
  return err::SqlError;
}

}  // namespace

const FileBackend& nativeFileBackend() {
  return kNative;
}

const FileBackend& fileBackend() {
  return *g_backend;
}

Code setFileBackend(const FileBackend& backend) {
  if (&backend == g_backend) return err::Ok;
  const Code code = g_backend->closeAllFiles();
  g_backend = &backend;
  return code;
}

Code openFile(uint16_t file, uint16_t flags) {
  return g_backend->openFile(file, flags);
}
Code closeFile(uint16_t file) {
  return g_backend->closeFile(file);
}
Code reopenFile(uint16_t file) {
  return g_backend->reopenFile(file);
}
Code closeAllFiles() {
  return g_backend->closeAllFiles();
}
bool fileIsOpen(uint16_t file) {
  return g_backend->fileIsOpen(file);
}
Code readByKey(uint16_t file, uint16_t key, TextSlice text, uint16_t flags) {
  return g_backend->readByKey(file, key, text, flags);
}
Code moveTo(uint16_t file, uint16_t flags) {
  return g_backend->moveTo(file, flags);
}
Code prefixCheck(uint16_t file, uint16_t flags, TextSlice prefix) {
  return g_backend->prefixCheck(file, flags, prefix);
}
Code moveAndCheck(uint16_t file, uint16_t flags, TextSlice prefix) {
  Code status = moveTo(file, flags);
  if (status >= err::FirstError) return status;
  status = prefixCheck(file, flags, prefix);
  if (status >= err::FirstError) return status;
  g_backend->storeStatus(file, status);
  return status;
}
Code insertRecord(uint16_t file) {
  return g_backend->insertRecord(file);
}
Code updateRecord(uint16_t file) {
  return g_backend->updateRecord(file);
}
Code deleteRecord(uint16_t file, uint16_t flags) {
  return g_backend->deleteRecord(file, flags);
}
Code readRecord(uint16_t file, uint32_t record, uint16_t which) {
  return g_backend->readRecord(file, record, which);
}
Code writeRecord(uint16_t file, uint32_t record) {
  return g_backend->writeRecord(file, record);
}
uint32_t currentRecordNumber(uint16_t file) {
  return g_backend->currentRecordNumber(file);
}
uint16_t currentKeyNumber(uint16_t file) {
  return g_backend->currentKeyNumber(file);
}
Code setCurrentKey(uint16_t file, uint16_t key) {
  return g_backend->setCurrentKey(file, key);
}
Code lastStatus(uint16_t file) {
  return g_backend->lastStatus(file);
}
bool liveRecords(uint16_t file, uint32_t* count) {
  return g_backend->liveRecords(file, count);
}
Code SavePlace(uint16_t file, FilePlace* place) {
  return g_backend->SavePlace(file, place);
}
void RestorePlace(uint16_t file, const FilePlace& place) {
  g_backend->RestorePlace(file, place);
}

bool fileWorkTakesBack() {
  return g_backend->beginWork != nullptr;
}

Code beginFileWork() {
  if (g_work_depth++ > 0 || !fileWorkTakesBack()) return err::Ok;
  g_work_failed = false;
  const Code code = g_backend->beginWork();
  if (code != err::Ok) {
    g_work_depth = 0;
    return code;
  }
  KeepPlaces();
  return err::Ok;
}

Code endFileWork(bool keep) {
  if (g_work_depth == 0) return err::Ok;
  if (!keep) g_work_failed = true;
  if (--g_work_depth > 0 || !fileWorkTakesBack()) return err::Ok;
  Code code = err::Ok;
  if (g_work_failed) {
    g_backend->rollbackWork();
    if (keep) code = TakenBack();
  } else {
    code = g_backend->commitWork();
  }
  if (g_work_failed || code != err::Ok) PutPlacesBack();
  g_work_places.clear();
  return code;
}

}  // namespace rt
