// Serial ports through a pseudo-terminal pair: the test holds the master,
// COM1 is the slave. The pty has no modem lines; their refusal is no error.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "reports/serial_ports.h"
#include "tests/reports/reports_fixture.h"
#include "tests/support/scoped_env.h"

namespace rt {
namespace {

class SerialTest : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    slave_ = ptsname(master_);
    com1_ = std::make_unique<testsupport::ScopedEnv>("CORVANE_COM1", slave_.c_str());
  }
  void TearDown() override {
    for (uint16_t slot = 0; slot < kSerialSlots; slot++) closeSerialPort(slot);
    close(master_);
    ReportsTest::TearDown();
  }
  // What the master can read within a short wait.
  std::string Drain() const {
    std::string got;
    char buffer[4096];
    pollfd p{master_, POLLIN, 0};
    while (poll(&p, 1, 50) > 0) {
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<size_t>(n));
    }
    return got;
  }

  int master_ = -1;
  std::string slave_;
  std::unique_ptr<testsupport::ScopedEnv> com1_;
};

TEST_F(SerialTest, SpecsOpenOrAreRefused) {
  struct Case {
    const char* spec;
    Code result;
  };
  const Case cases[] = {
      {"COM1:9600,N,8,1", err::Any},   // the third item is not a parity letter
      {"COM1:12345,8,N,1", err::Any},  // a rate the system lacks
      {"COM1:9600,8,Q,1", err::Any},  {"COM2:9600,8,N,1", err::DeviceTimeout},  // no such device
      {"COM1:9600,7,m,2", 0},  // mark parity, two stop bits
  };
  {
    testsupport::ScopedEnv com2("CORVANE_COM2", "/nonexistent/tty");
    for (const Case& c : cases) {
      ClearErrors();
      EXPECT_EQ(openSerialPort(T(c.spec)), c.result) << c.spec;
      if (c.result == err::DeviceTimeout) {
        EXPECT_EQ(ErrorTextNow(), c.spec);
      }
    }
  }
  closeSerialPort(0);
  // Four slots, then none free.
  for (uint16_t slot = 0; slot < kSerialSlots; slot++) {
    // TIOCEXCL holds the slave for this process only against other openers.
    EXPECT_EQ(openSerialPort(T("COM1:9600,8,N,1")), slot);
  }
  EXPECT_EQ(openSerialPort(T("COM1:9600,8,N,1")), err::Any);
}

TEST_F(SerialTest, DeviceBytesReachTheLineExactly) {
  DeviceRecord d;
  ASSERT_EQ(Open("COM1:9600,8,N,1", &d), 0) << ErrorTextNow();
  EXPECT_EQ(d.flags, 0xC8);
  ASSERT_EQ(Print(&d, std::string("Total \xE1\x0F") + "\r\n"), 0);
  ASSERT_EQ(endDevice(&d), 0);
  ASSERT_EQ(closeDevice(&d), 0);
  EXPECT_EQ(Drain(), "Total \xA0\r\n");
}

TEST_F(SerialTest, StoppedWriteIsAnError) {
  DeviceRecord d;
  ASSERT_EQ(Open("COM1:9600,8,N,1", &d), 0);
  // Nobody reads the master: the line's buffer fills and the write stops.
  Code code = 0;
  for (int i = 0; i < 64 && code == 0; i++) code = Print(&d, std::string(4096, 'z'));
  EXPECT_EQ(code, err::DeviceTimeout);
  EXPECT_EQ(ErrorTextNow(), "COM1:9600,8,N,1");
  closeDevice(&d);
}

TEST_F(SerialTest, ReadsAndBoundedBursts) {
  const Code slot = openSerialPort(T("COM1:9600,8,N,1"));
  ASSERT_LT(slot, kSerialSlots);
  EXPECT_EQ(SliceStatus(readSerial(slot, 0)), err::Any);  // nothing waiting
  {
    AreaMark mark;
    EXPECT_EQ(Str(readSerialBurst(slot)), "");
  }
  ASSERT_EQ(write(master_, "12345678", 8), 8);
  usleep(20000);
  {
    AreaMark mark;
    EXPECT_EQ(SliceStatus(readSerial(slot, 9)), err::Any);  // not exactly 9
    EXPECT_EQ(Str(readSerial(slot, 3)), "123");
    EXPECT_EQ(Str(readSerial(slot, 0)), "45678");
  }
  // A sender that never pauses: no burst passes 65535 bytes, and every
  // byte arrives in some burst.
  constexpr size_t kSent = 200 * 1024;
  std::thread sender([this] {
    const std::string block(1024, 'w');
    for (size_t sent = 0; sent < kSent;) {
      const ssize_t n = write(master_, block.data(), block.size());
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
  });
  size_t received = 0;
  for (int idle = 0; idle < 2000 && received < kSent; idle++) {
    AreaMark mark;
    const TextSlice got = readSerialBurst(slot);
    ASSERT_FALSE(got.is_error());
    received += got.len;
    if (got.len > 0) idle = 0;
    if (got.len == 0) usleep(1000);
  }
  EXPECT_EQ(received, kSent);
  sender.join();
}

}  // namespace
}  // namespace rt
