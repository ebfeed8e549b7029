// Output devices: opening the device a device string names, printing text
// with character translation, printer control codes and line wrapping,
// moving the print position, and closing.
//
// Every operation stores its result in the record's status too. After each
// one that moves the position, _DEVHIG, _DEVWID, _DEVLIN, _DEVPOS and
// _DEVPAG show the record's geometry and position. A file device collects
// its bytes and writes them in blocks: a write failure may show only at
// closeDevice, whose result then carries it (a full disk often shows only
// there). The console collects its text for the report window
// (report_window.h); system printers get raw jobs (spooled_printer.h);
// "WINPRN" and PDF files draw pages (dialog_printer.h).
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"
#include "reports/device_record.h"

namespace rt {

// Opens the device; on failure nothing stays open and the record's block is
// null. A serial port's code (171, 65535), a stream's open error, the
// system printers' codes (122, 130, 141, 163, 172), 145 when no memory is
// left for the name.
Code openDevice(TextSlice device, DeviceRecord* d);
// Prints the text up to each CR LF, splitting what passes the width and
// carrying the rest to a new line. A failed write leaves the position. 65535
// when a file write failed, 171 when a serial write stopped or took longer
// than 1,000 ms (the device name as error text).
Code printText(DeviceRecord* d, TextSlice text);
// Moves forward to the line and column: a line past the page is on the next
// page, a column past the width on the next line, a line above the current
// one (or the same line left of the column) on the next page. A line below
// 1 counts as 1.
Code moveDeviceTo(DeviceRecord* d, uint16_t line, uint16_t column);
// End-of-job: a port device gets its printer's sequence of field 1; the
// console shows its report window and gives its result.
Code endDevice(DeviceRecord* d);
// Sends a port device its off sequences, writes what is collected, closes
// and frees the name; the first failure of these. The record is left
// closed (no block) whatever the result.
Code closeDevice(DeviceRecord* d);
// Publishes the geometry and position in the system variables; with
// `read_back`, first takes _DEVHIG and _DEVWID into the record.
void publishDevice(DeviceRecord* d, bool read_back);

}  // namespace rt
