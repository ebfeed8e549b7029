/*
 * Keeps up to four open serial ports in fixed slots that hold the platform descriptor or kClosed,
 * and every call checks its slot with IsOpen before using it. pollSerialPort sets one timer per
 * slot, whose callback Poll posts the count of waiting bytes to the window. pollers remembers that
 * window so StopPolling can kill the timer, and closeSerialPort does this before it frees the
 * slot.
 */
#include "reports/serial_ports.h"

#include <array>
#include <string>

#include "foundation/error_latch.h"
#include "foundation/separated_lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "platform/message_queue.h"
#include "platform/serial_port.h"
#include "screens/screen_windows.h"

namespace rt {

namespace {

constexpr int kClosed = -1;
constexpr uint64_t kBurstGapMs = 5;
constexpr uint16_t kPortNameLength = 5;  // "COMn:"

constexpr uint32_t kPollMs = 350;
constexpr uint32_t kPollTimerBase = 0x5E00;  // timer id: this plus the slot

std::array<int, kSerialSlots> slots = {kClosed, kClosed, kClosed, kClosed};
std::array<platform::WindowId, kSerialSlots> pollers = {};

bool IsOpen(uint16_t slot) {
  return slot < kSerialSlots && slots[slot] != kClosed;
}

void Poll(platform::WindowId window, uint32_t id) {
  // Subtracting the base gives back the slot; a tick for a slot that was closed meanwhile does
  // nothing.
  const auto slot = static_cast<uint16_t>(id - kPollTimerBase);
  if (!IsOpen(slot)) return;
  const size_t waiting = platform::SerialWaiting(slots[slot]);
  if (waiting > 0) {
    platform::PostMessage(window, kScanPollMessage, slot, static_cast<intptr_t>(waiting));
  }
}

void StopPolling(uint16_t slot) {
  if (pollers[slot] != 0) platform::KillTimer(pollers[slot], kPollTimerBase + slot);
  pollers[slot] = 0;
}

}  // namespace

Code openSerialPort(TextSlice port) {
  AreaMark mark;
  if (port.is_error() || port.len < kPortNameLength) {
    return SetErrorText(err::DeviceTimeout, port, false);
  }
  // Everything after "COMn:" is the comma list: "COM1:9600,8,N,1" gives 9600 baud, 8 data bits,
  // parity N and one stop bit; an empty data-bits item means 8, and any stop value other than 2
  // means one.
  const TextSlice items = SubText(port, kPortNameLength, 65535);
  platform::SerialSettings s;
  s.baud = static_cast<uint32_t>(TextToInt64(TrimText(ListItem(items, ',', 1), 3)));
  const TextSlice bits = TrimText(ListItem(items, ',', 2), 3);
  s.data_bits = static_cast<uint8_t>(bits.len > 0 ? bits.at(0) - '0' : 8);
  const TextSlice parity = CaseText(TrimText(ListItem(items, ',', 3), 3), 1);
  if (parity.len != 1 || FindChar(T("EMNOS"), parity.ptr[0], true) == NotFound) return err::Any;
  s.parity = parity.ptr[0];
  s.stop_bits = ListItemInt(items, ',', 4) == 2 ? 2 : 1;
  uint16_t slot = 0;
  while (slot < kSerialSlots && slots[slot] != kClosed) slot++;
  if (slot == kSerialSlots) return err::Any;
  int fd = kClosed;
  // The fourth character, the n of "COMn:", picks the device; the slot is filled only when the
  // open succeeds.
  switch (platform::OpenSerial(platform::SerialDevicePath(port.ptr[3]), s, &fd)) {
    case platform::SerialOpen::Ok:
      slots[slot] = fd;
      return slot;
    case platform::SerialOpen::SettingsRefused:
      return err::Any;
    case platform::SerialOpen::CannotOpen:
      break;
  }
  return SetErrorText(err::DeviceTimeout, port, false);
}

Code writeSerial(uint16_t slot, TextSlice bytes) {
  if (!IsOpen(slot)) return err::BadFileNumber;
  if (bytes.is_error()) return SliceStatus(bytes);
  return platform::WriteSerial(slots[slot], bytes.ptr, bytes.len) == bytes.len ? err::Ok
                                                                               : err::DeviceTimeout;
}

TextSlice readSerial(uint16_t slot, uint16_t count) {
  if (!IsOpen(slot) || count > kSerialReadMost) return ErrorText(err::Any);
  std::array<char, kSerialReadMost> buffer;
  const size_t want = count != 0 ? count : kSerialReadMost;
  // With a count, nothing is read unless that many bytes are already waiting; 6 waiting for a
  // count of 10 fails and leaves them queued.
  if (count != 0 && platform::SerialWaiting(slots[slot]) < want) return ErrorText(err::Any);
  const size_t got = platform::ReadSerial(slots[slot], buffer.data(), want);
  if (got == 0 || (count != 0 && got != count)) return ErrorText(err::Any);
  const Code code = Push(MakeText(buffer.data(), static_cast<uint32_t>(got)));
  return code == 0 ? Top() : ErrorText(code);
}

TextSlice readSerialBurst(uint16_t slot) {
  if (!IsOpen(slot)) return ErrorText(err::Any);
  std::string joined;
  uint64_t last = platform::MonotonicMs();
  std::array<char, kSerialReadMost> buffer;
  while (joined.size() < kMaxTextLength) {
    const size_t room = std::min<size_t>(buffer.size(), kMaxTextLength - joined.size());
    const size_t got = platform::ReadSerial(slots[slot], buffer.data(), room);
    const uint64_t now = platform::MonotonicMs();
    if (got > 0) {
      joined.append(buffer.data(), got);
      last = now;
    } else if (joined.empty() || now - last >= kBurstGapMs) {
      break;
    }
  }
  const Code code = Push(TextOf(joined));
  return code == 0 ? Top() : ErrorText(code);
}

void pollSerialPort(platform::WindowId window, uint16_t slot) {
  if (!IsOpen(slot)) return;
  StopPolling(slot);
  // Stopping first lets a new window replace the old one; pollers keeps the window only when the
  // timer was actually set.
  if (platform::SetTimer(window, kPollTimerBase + slot, kPollMs, &Poll)) pollers[slot] = window;
}

void closeSerialPort(uint16_t slot) {
  if (!IsOpen(slot)) return;
  // The timer goes before the port so that it cannot keep firing for a later port opened in the
  // same slot.
  StopPolling(slot);
  platform::CloseSerial(slots[slot]);
  slots[slot] = kClosed;
}

}  // namespace rt
