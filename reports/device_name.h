// Device strings: a device name and the options "/LP" (lines per page),
// "/WD" (width), "/ST" (line step) and "/VW" (view), the flag "/LANDSCAPE"
// of the drawn printers, and the kind of device the name stands for.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

inline constexpr const char kDeviceList[] =
    "CON,LPT1,LPT2,LPT3,LPT4,LPT5,LPT6,PDF,TXT,COM1:,COM2:,DEV,WINPRN";
inline constexpr const char kPrinterList[] = "LPT1,LPT2,LPT3,LPT4,LPT5,LPT6";
// Port names that mean the local print file, and that file.
inline constexpr const char kLocalPrinterNames[] = "lp0,lp1,lp2,usb0,usb1,usb2,usb3,usb4";
inline constexpr const char kLocalPrintFile[] = "unixprn.txt";

// The name: the text before the earliest option or "/LANDSCAPE", trimmed of spaces and tabs;
// "CON" when that is empty. A view of the string, or "CON".
TextSlice deviceName(TextSlice device);
// The same, empty when the string names no device. A view of the string.
TextSlice deviceNamePart(TextSlice device);
// An option's number: 1 for a yes-word, else its integer value; `absent`
// when the string does not hold it. `option` is "LP", "WD", "ST" or "VW".
int32_t deviceOption(TextSlice device, const char* option, int32_t absent);
// The option's text, upper-cased unless quoted (empty when absent).
TextSlice deviceOptionText(TextSlice device, const char* option);
// The kind flags of a name (devkind::*, without kOpened): console, port
// printer, serial port (written as a file under the PRNTOFILE mode), PDF
// file or plain file.
uint8_t classifyDevice(TextSlice name);
// The path a port device writes to: the local print file for the names of
// kLocalPrinterNames and for every port under the PRNTOFILE mode; else the
// text of the variable NAME$ when it holds one (LPT1$ = "/dev/usb/lp0");
// else the name. One new string-area entry.
TextSlice resolvePortName(TextSlice name);

}  // namespace rt
