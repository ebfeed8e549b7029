// Serial ports through termios: opening a device with its line settings,
// writing with a time-out, reading what is waiting, and a monotonic clock.
//
// A port is a file descriptor opened without becoming the controlling
// terminal and held exclusively (TIOCEXCL), in raw mode, with reads that
// return at once (VMIN 0, VTIME 0), the receiver on, modem lines ignored
// (CLOCAL) and no flow control; DTR is raised and RTS dropped where the
// device has modem lines (a pseudo-terminal has none, and its refusal of
// those calls is no error).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct SerialSettings {
  uint32_t baud = 9600;
  uint8_t data_bits = 8;  // 5..8; anything else reads as 8
  char parity = 'N';      // one of "EMNOS"
  uint8_t stop_bits = 1;  // 2 or 1
};

enum class SerialOpen {
  Ok,
  CannotOpen,       // the device does not exist or cannot be opened
  SettingsRefused,  // a rate termios lacks, a bad parity, or tcsetattr failed
};

// The descriptor in *fd on Ok; nothing stays open otherwise.
SerialOpen OpenSerial(std::string_view path, const SerialSettings& settings, int* fd);
// Writes every byte, waiting for the device at most 2 ms per byte in all;
// the count written (below n when the device stopped taking bytes or failed).
size_t WriteSerial(int fd, const char* data, size_t n);
// Reads at most `max` bytes that are waiting, without waiting; 0 when none.
size_t ReadSerial(int fd, char* buffer, size_t max);
// Bytes waiting to be read.
size_t SerialWaiting(int fd);
void CloseSerial(int fd);

// The device behind "COMn:": the variable CORVANE_COMn, else /dev/ttyS(n-1).
std::string SerialDevicePath(char digit);

// Milliseconds on a clock that never goes back.
uint64_t MonotonicMs();

}  // namespace platform
