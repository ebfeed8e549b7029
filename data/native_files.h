// Internal to the data layer: the native files' operations, with the
// contracts of the public functions of the same names (data_files.h,
// file_place.h). The public functions reach them through the back end.
#pragma once

#include <cstdint>

#include "data/file_place.h"
#include "foundation/text_slice.h"

namespace rt::native {

Code openFile(uint16_t file, uint16_t flags);
Code closeFile(uint16_t file);
Code reopenFile(uint16_t file);
Code closeAllFiles();
bool fileIsOpen(uint16_t file);
Code readByKey(uint16_t file, uint16_t key, TextSlice text, uint16_t flags);
Code moveTo(uint16_t file, uint16_t flags);
Code prefixCheck(uint16_t file, uint16_t flags, TextSlice prefix);
Code insertRecord(uint16_t file);
Code updateRecord(uint16_t file);
Code deleteRecord(uint16_t file, uint16_t flags);
Code readRecord(uint16_t file, uint32_t record, uint16_t which);
Code writeRecord(uint16_t file, uint32_t record);
uint32_t currentRecordNumber(uint16_t file);
uint16_t currentKeyNumber(uint16_t file);
Code setCurrentKey(uint16_t file, uint16_t key);
Code lastStatus(uint16_t file);
void storeStatus(uint16_t file, Code status);
bool liveRecords(uint16_t file, uint32_t* count);
Code SavePlace(uint16_t file, FilePlace* place);
void RestorePlace(uint16_t file, const FilePlace& place);

}  // namespace rt::native
