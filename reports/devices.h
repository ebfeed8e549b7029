// Output devices: opening the device a device string names, printing text
// with character translation, printer control codes and line wrapping,
// moving the print position, and closing.
//
// Every operation stores its result in the record's status too. After each
// one that moves the position, _DEVHIG, _DEVWID, _DEVLIN, _DEVPOS and
// _DEVPAG show the record's geometry and position. A file device collects
// its bytes and writes them in blocks: a write failure may show only at
// closeDevice, whose result then carries it (a full disk often shows only
// there). Console, spooled and print-dialog printers are not available yet:
// they give 148 with the missing function's name as error text.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"
#include "reports/device_record.h"

namespace rt {

// Opens the device; on failure nothing stays open and the record's block is
// null. 148 for a PDF device ("Pdf_DevInit"), a serial port's code (171,
// 65535), a stream's open error, 145 when no memory is left for the name.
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
// End-of-job: a port device gets its printer's sequence of field 1.
Code endDevice(DeviceRecord* d);
// Sends a port device its off sequences, writes what is collected, closes
// and frees the name; the first failure of these. The record is left
// closed (no block) whatever the result.
Code closeDevice(DeviceRecord* d);
// Publishes the geometry and position in the system variables; with
// `read_back`, first takes _DEVHIG and _DEVWID into the record.
void publishDevice(DeviceRecord* d, bool read_back);

}  // namespace rt
