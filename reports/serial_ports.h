// The serial layer: four port slots, shared by serial output devices and
// scanner input.
//
// A port text is "COMn:" followed by four comma items: baud rate, data bits,
// parity letter (one of "EMNOS", any case) and stop bits («COM1:9600,8,N,1»).
// "COMn:" opens the device that platform::SerialDevicePath names.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"
#include "platform/window_types.h"

namespace rt {

inline constexpr uint16_t kSerialSlots = 4;
inline constexpr uint16_t kSerialReadMost = 384;

// The slot (0..3), or: 65535 for a parity letter outside "EMNOS", a rate the
// system lacks, refused settings or no free slot; 171 with the port text as error
// text when the device cannot be opened.
Code openSerialPort(TextSlice port);
// 0 when every byte went out; 171 when the port stopped taking them (a
// stopped write is never success); 151 for a slot that is not open.
Code writeSerial(uint16_t slot, TextSlice bytes);
// What is waiting, at most 384 bytes; with a count (1..384) exactly that
// many or nothing. 65535 as an error value when nothing (or not exactly
// `count` bytes) arrived. One new string-area entry.
TextSlice readSerial(uint16_t slot, uint16_t count);
// Joins the pieces that arrive less than 5 ms apart; an empty text when
// nothing is waiting. A sender that never pauses ends the burst at 65535
// bytes. One new string-area entry.
TextSlice readSerialBurst(uint16_t slot);
// Every 350 ms, while the slot is open and bytes are waiting, posts
// kScanPollMessage (screen_windows.h) to the window with the slot in wparam
// and the count waiting in lparam. Polling again replaces the window.
void pollSerialPort(platform::WindowId window, uint16_t slot);
// Frees the slot and stops its polling; nothing for a slot that is not open.
void closeSerialPort(uint16_t slot);

}  // namespace rt
