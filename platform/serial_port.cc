/*
 * Opens and configures serial devices with termios and moves bytes on their non-blocking
 * descriptors. OpenSerial opens the device, claims it exclusively, then applies the settings
 * through Configure, closing the descriptor on any failure. WriteSerial alternates write and poll
 * against one deadline for the whole buffer, ReadSerial and SerialWaiting only see what has
 * arrived, and MonotonicMs supplies the deadline's clock.
 */
#include "platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string>

namespace platform {

namespace {

struct Rate {
  uint32_t baud;
  speed_t speed;
};

// Only these rates are accepted; any other baud makes SpeedOf fail, which OpenSerial reports as
// SettingsRefused.
constexpr std::array<Rate, 19> kRates{{{50, B50},
                                       {75, B75},
                                       {110, B110},
                                       {134, B134},
                                       {150, B150},
                                       {200, B200},
                                       {300, B300},
                                       {600, B600},
                                       {1200, B1200},
                                       {1800, B1800},
                                       {2400, B2400},
                                       {4800, B4800},
                                       {9600, B9600},
                                       {19200, B19200},
                                       {38400, B38400},
                                       {57600, B57600},
                                       {115200, B115200},
                                       {230400, B230400},
                                       {460800, B460800}}};

// WriteSerial's budget for the whole buffer: 100 bytes get 200 ms in all.
constexpr int kMsPerByte = 2;

bool SpeedOf(uint32_t baud, speed_t* speed) {
  for (const Rate& r : kRates) {
    if (r.baud == baud) {
      *speed = r.speed;
      return true;
    }
  }
  return false;
}

tcflag_t CharSize(uint8_t bits) {
  switch (bits) {
    case 5:
      return CS5;
    case 6:
      return CS6;
    case 7:
      return CS7;
    default:
      return CS8;
  }
}

// Parity bits of c_cflag for the letter; false for a letter outside "EMNOS".
bool ParityFlags(char parity, tcflag_t* flags) {
  switch (parity) {
    case 'N':
      *flags = 0;
      return true;
    case 'E':
      *flags = PARENB;
      return true;
    case 'O':
      *flags = PARENB | PARODD;
      return true;
    case 'M':
      *flags = PARENB | PARODD | CMSPAR;
      return true;
    case 'S':
      *flags = PARENB | CMSPAR;
      return true;
    default:
      return false;
  }
}

bool Configure(int fd, const SerialSettings& s) {
  speed_t speed;
  tcflag_t parity;
  if (!SpeedOf(s.baud, &speed) || !ParityFlags(s.parity, &parity)) return false;
  termios t{};
  if (tcgetattr(fd, &t) != 0) return false;
  cfmakeraw(&t);
  // Clears every bit the settings control, whatever the old attributes held, so only the requested
  // ones remain.
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  t.c_cflag |= CharSize(s.data_bits) | parity | CREAD | CLOCAL;
  // Any stop_bits other than 2 gives one stop bit.
  if (s.stop_bits == 2) t.c_cflag |= CSTOPB;
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  // Input parity checking only when a parity is set.
  if (parity != 0) t.c_iflag |= INPCK;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  if (cfsetispeed(&t, speed) != 0 || cfsetospeed(&t, speed) != 0) return false;
  if (tcsetattr(fd, TCSANOW, &t) != 0) return false;
  // Discards bytes queued under the old settings.
  tcflush(fd, TCIOFLUSH);
  // Modem lines: a device without them (a pseudo-terminal) refuses these.
  int dtr = TIOCM_DTR, rts = TIOCM_RTS;
  ioctl(fd, TIOCMBIS, &dtr);
  ioctl(fd, TIOCMBIC, &rts);
  return true;
}

}  // namespace

SerialOpen OpenSerial(std::string_view path, const SerialSettings& settings, int* fd) {
  const std::string name(path);
  // O_NONBLOCK lets the open return without waiting for carrier, and makes later reads and writes
  // return at once.
  const int f = open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (f < 0) return SerialOpen::CannotOpen;
  // ENOTTY passes, so a non-terminal gets through here and is then refused by tcgetattr as
  // SettingsRefused.
  if (ioctl(f, TIOCEXCL) != 0 && errno != ENOTTY) {
    close(f);
    return SerialOpen::CannotOpen;
  }
  if (!Configure(f, settings)) {
    close(f);
    return SerialOpen::SettingsRefused;
  }
  *fd = f;
  return SerialOpen::Ok;
}

size_t WriteSerial(int fd, const char* data, size_t n) {
  // The deadline is fixed at the start, so time spent in successful writes counts too; with n 0
  // the loop never runs and 0 is returned.
  const uint64_t deadline = MonotonicMs() + static_cast<uint64_t>(kMsPerByte) * n;
  size_t done = 0;
  while (done < n) {
    const ssize_t w = write(fd, data + done, n - done);
    if (w > 0) {
      done += static_cast<size_t>(w);
      continue;
    }
    // EAGAIN, EINTR and a zero return wait on poll below; any other error ends the write.
    if (w < 0 && errno != EAGAIN && errno != EINTR) break;
    const uint64_t now = MonotonicMs();
    if (now >= deadline) break;
    pollfd p{fd, POLLOUT, 0};
    // Waits only for the time left; a signal ends the wait early and the loop retries.
    if (poll(&p, 1, static_cast<int>(deadline - now)) < 0 && errno != EINTR) break;
    // An error or hang-up ends the write with the count so far.
    if ((p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) break;
  }
  return done;
}

size_t ReadSerial(int fd, char* buffer, size_t max) {
  const ssize_t r = read(fd, buffer, max);
  // Any error, EAGAIN included, reads as 0.
  return r > 0 ? static_cast<size_t>(r) : 0;
}

size_t SerialWaiting(int fd) {
  int n = 0;
  if (ioctl(fd, FIONREAD, &n) != 0 || n < 0) return 0;
  return static_cast<size_t>(n);
}

void CloseSerial(int fd) {
  close(fd);
}

std::string SerialDevicePath(char digit) {
  const std::string variable = std::string("CORVANE_COM") + digit;
  if (const char* set = std::getenv(variable.c_str()); set != nullptr && *set != 0) return set;
  // Digit '1' gives ttyS0; a digit outside 1 to 9 also falls back to ttyS0.
  const int n = digit >= '1' && digit <= '9' ? digit - '1' : 0;
  return "/dev/ttyS" + std::to_string(n);
}

uint64_t MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000;
}

}  // namespace platform
