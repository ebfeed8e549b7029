// The report engine: prints a layout on a device while it walks the
// records of the current data file, with control breaks, page overflow and
// totals in the accumulators "_#".
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"
#include "reports/device_record.h"

namespace rt {

struct ReportRequest {
  TextSlice device;     // the device string, unless `open_device` is given
  TextSlice file;       // the layout file
  TextSlice limits;     // up to four conditions: start, record, continuation, detail
  TextSlice condition;  // the caller's record condition, joined to the detail one
  TextSlice key;        // the key text that bounds the walk; empty: no bound
  TextSlice progress;   // "", "PROGRESS", "NONE", or an expression run at each reset
  TextSlice copies;     // an integer expression: copies printed besides the first
  // A device opened by the caller: printed on and left open; otherwise the
  // device string's device is opened and closed here.
  DeviceRecord* open_device = nullptr;
};

// 0, or the first error of 122 and above: 164 for an empty layout name
// (message 0010 as error text) or one that cannot be read, 127 when the
// start condition is false (no device is opened then), the device's open
// error, 141 when a copy cannot find its record again, 132 when a layout
// cannot continue after a page overflow, 145 when the string area cannot
// take a copy, an expression's error, or the failure of closing the device.
// On every path an opened device is closed and the layout's lines leave the
// line table; _AUX is restored and the bits 0x7 of _AUXSTAT cleared.
Code runReport(const ReportRequest& request);

}  // namespace rt
