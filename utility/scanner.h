// Bar-code scanner input. A screen whose SCANDEF$ names a serial port
// («COM1:9600,8,N,1») opens it when the application's CHKSCAN is not 0;
// one scanner port is open at a time, its slot + 256 in _SERIAL, polled
// every 350 ms on the window that opened it. A scanned code (1 to 20
// characters; longer ones are ignored) goes to _SCAN$ and, as the current
// field's SCANSET$ and SCANWIN$ items say, into the field or to the field's
// lookup window.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"
#include "windows/window_stack.h"

namespace rt {

// takeScan's source for the code a prefixed input sequence left on
// environment group 30.
inline constexpr uint16_t kWedgeScan = 65535;
inline constexpr uint16_t kMaxScanLength = 20;

// openScanner (screen_utilities.h): closes any open scanner port first;
// 0, or 172 with the port text as error text when the port cannot be opened.
Code OpenScannerPort();
// closeScanner: only the window that opened the port closes it.
void CloseScannerPort(WindowHandle window);

// The code from the scanner port's slot (a poll for a slot that is not the
// open scanner's is ignored) or, with kWedgeScan, the newest text of group
// 30, which is removed; the code ends at its first control character (the
// scanner's Enter). A code of 1 to 20 characters goes to applyScan.
Code takeScan(uint16_t source);

// _SCAN$ takes the code; then, for the current field with a SCANSET$ item:
// when its SCANWIN$ item holds (empty holds), the field is cleared and its
// control gets kPerformMessage, which opens its lookup window; otherwise
// the SCANSET$ text, when not empty, is stored as typed and the next field
// entered. Errors of 122 or more are shown here; the answer is then 0.
Code applyScan(TextSlice code);

}  // namespace rt
