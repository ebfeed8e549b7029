// The state of one open output device, and the kind flags of device names.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

namespace devkind {
inline constexpr uint8_t kFile = 0x01;     // written as a file
inline constexpr uint8_t kConsole = 0x02;  // the report window
inline constexpr uint8_t kPrinter = 0x04;  // port printer (LPT, lp, usb)
inline constexpr uint8_t kSerial = 0x08;
inline constexpr uint8_t kSpooled = 0x10;  // a named system printer, raw
inline constexpr uint8_t kPdf = 0x20;
inline constexpr uint8_t kPort = 0x40;    // printer control codes apply
inline constexpr uint8_t kOpened = 0x80;  // always set; alone: the print-dialog printer
}  // namespace devkind

// One record of the printer table: ten control sequences, then the default
// width and lines per page (fields 10 and 11, first byte, unsigned).
inline constexpr uint16_t kPrinterRecordSize = 96;
inline constexpr uint16_t kPrinterFieldSize = 8;
using PrinterRecord = std::array<char, kPrinterRecordSize>;

struct DeviceRecord {
  uint8_t flags = 0;
  uint16_t handle = 0;        // stream number, or serial slot
  uint16_t printerIndex = 0;  // 1..6 for LPT1..LPT6
  Code status = 0;
  uint16_t pageLength = 0;  // 0: no paging
  uint16_t width = 0;       // 0: no wrapping
  uint16_t step = 1;
  uint16_t view = 0;
  uint16_t page = 1, line = 1, column = 1;
  PrinterRecord printer{};  // the printer's record, copied at opening
  // One block (tag kTagDevices): the name, then the output buffer of a file
  // device. Owned by the record between openDevice and closeDevice.
  char* block = nullptr;
  uint16_t nameLength = 0;
  uint16_t buffered = 0;

  TextSlice name() const { return MakeText(block != nullptr ? block : "", nameLength); }
};

}  // namespace rt
