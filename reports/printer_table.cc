/*
 * Keeps the printer table as one text in slot (9,0). The built-in record comes first, then the
 * whole records of KVPRNP00.DAT, so printer n starts at n times the record size. printerRecord
 * loads the table when the slot holds less than one record, then copies one record out.
 * printerField and printerNumber read that copy at field-size offsets, and forgetPrinterTable
 * empties the slot to force a reload.
 */
#include "reports/printer_table.h"

#include <algorithm>

#include "data/streams.h"
#include "foundation/env_slots.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "paths/folders.h"

namespace rt {

namespace {

constexpr uint16_t kPrinterTableSlot = 0;  // (9,0)
constexpr uint16_t kDefaultWidth = 80;
constexpr uint16_t kDefaultLines = 72;
constexpr uint32_t kTableBytes = kPrinterRecordSize * (kPrinterCount + 1);

PrinterRecord DefaultRecord() {
  PrinterRecord r{};
  // Only the first byte of each field is set, and that byte is what printerNumber reads.
  r[kPrinterWidthField * kPrinterFieldSize] = static_cast<char>(kDefaultWidth);
  r[kPrinterLinesField * kPrinterFieldSize] = static_cast<char>(kDefaultLines);
  return r;
}

// The default record and the file's whole records (at most six), in (9,0).
void LoadTable() {
  AreaMark mark;
  const PrinterRecord base = DefaultRecord();
  TextSlice table = MakeText(base.data(), kPrinterRecordSize);
  const TextSlice path = FindInFolders(EnvGet(0, slot::kDataFolders), T("KVPRNP00.DAT"));
  const uint32_t size = path.is_error() || path.empty() ? 0 : fileSize(path);
  // Needs at least one whole record after the header: 300 bytes give (300 - 160) / 96 = 1 record,
  // and 255 bytes give none.
  if (size > kPrinterHeaderSize + kPrinterRecordSize - 1) {
    const uint32_t whole =
        std::min<uint32_t>((size - kPrinterHeaderSize) / kPrinterRecordSize, kPrinterCount);
    const TextSlice records = fileReadAll(path, kPrinterHeaderSize, whole * kPrinterRecordSize);
    // A failed read leaves just the built-in record.
    if (!records.is_error()) table = ConcatText(table, records);
  }
  if (!table.is_error()) EnvSet(slot::kMessagesGroup, kPrinterTableSlot, table);
}

}  // namespace

PrinterRecord printerRecord(uint16_t index) {
  if (EnvGet(slot::kMessagesGroup, kPrinterTableSlot).len < kPrinterRecordSize) LoadTable();
  const TextSlice table = EnvGet(slot::kMessagesGroup, kPrinterTableSlot);
  const uint32_t offset = static_cast<uint32_t>(index) * kPrinterRecordSize;
  // An index past the loaded records gets the default. With 2 file records the table holds 288
  // bytes, so index 4 (offset 384) falls back.
  if (table.is_error() || offset + kPrinterRecordSize > table.len) return DefaultRecord();
  PrinterRecord r;
  std::copy_n(table.ptr + offset, kPrinterRecordSize, r.begin());
  return r;
}

TextSlice printerField(const PrinterRecord& record, uint16_t field) {
  const char* p = record.data() + field * kPrinterFieldSize;
  uint16_t n = kPrinterFieldSize;
  while (n > 0 && p[n - 1] == 0) n--;
  return MakeText(p, n);
}

uint16_t printerNumber(const PrinterRecord& record, uint16_t field) {
  // The unsigned cast keeps bytes above 127 as 128 to 255 instead of negative values.
  return static_cast<unsigned char>(record[field * kPrinterFieldSize]);
}

void forgetPrinterTable() {
  EnvSet(slot::kMessagesGroup, kPrinterTableSlot, T(""));
}

}  // namespace rt
