// The printer table: printer control sequences and page defaults of LPT1 to
// LPT6, read once from "KVPRNP00.DAT" in the data folders into slot (9,0).
//
// The file's first 160 bytes are a header; after it each whole 96-byte
// record is one printer, record 1 for LPT1. Record 0 is built in: no
// sequences, width 80, 72 lines. A printer with no whole record in the file
// (a partial last record, a short or missing file) uses record 0.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"
#include "reports/device_record.h"

namespace rt {

inline constexpr uint16_t kPrinterHeaderSize = 160;
inline constexpr uint16_t kPrinterCount = 6;
inline constexpr uint16_t kPrinterWidthField = 10;
inline constexpr uint16_t kPrinterLinesField = 11;

// The record of printer `index` (0..6), loading the table on first use.
PrinterRecord printerRecord(uint16_t index);
// Field 0..11 of a record, trailing NUL bytes removed; a view into it.
TextSlice printerField(const PrinterRecord& record, uint16_t field);
// The first byte of field 10 or 11, unsigned.
uint16_t printerNumber(const PrinterRecord& record, uint16_t field);
// Drops the loaded table, so the next use reads the file again.
void forgetPrinterTable();

}  // namespace rt
