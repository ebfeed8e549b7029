// The terminal front end under tmux: this test program runs itself in a tmux
// pane as a small window with a field and a text wider than the window,
// types into the field with send-keys, reads the screen with capture-pane
// and closes the window with Esc.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/controls.h"
#include "platform/front_end.h"
#include "platform/message_queue.h"
#include "platform/windows.h"
#include "tests/support/run_program.h"

namespace platform {
namespace {

constexpr const char kDemoVariable[] = "CORVANE_TERMINAL_DEMO";
constexpr int32_t kField = 2000;

// The window of the demo: on its way out it leaves its field's bytes in the
// file the test named.
intptr_t DemoProcedure(WindowId w, uint32_t m, uintptr_t wp, intptr_t lp) {
  if (m == msg::kDestroy) {
    std::ofstream(std::getenv(kDemoVariable), std::ios::binary) << WindowText(Control(w, kField));
  }
  return DefaultProcedure(w, m, wp, lp);
}

// Runs before main when the test started this program in tmux: shows the
// window on the terminal until it is closed, then ends the process.
bool RunDemoWhenAsked() {
  if (std::getenv(kDemoVariable) == nullptr) return false;
  RegisterWindowClass("Demo", &DemoProcedure);
  const WindowId top =
      CreateWindow({"Demo", "Customer", style::kCaption, Rect{18, 26, 270, 26 * 4}, 0, 0});
  CreateWindow(
      {kStaticClass, "Name:", style::kChild | style::kVisible, Rect{0, 26, 54, 26}, top, 4000});
  CreateWindow({kEditClass, "",
                style::kChild | style::kVisible | style::kTabStop | style::kEditAutoHScroll,
                Rect{63, 26, 180, 26}, top, kField});
  // Wider than the window: what passes its frame is not drawn.
  CreateWindow({kStaticClass, "Wide:ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789",
                style::kChild | style::kVisible, Rect{0, 52, 400, 26}, top, 4001});
  ShowWindow(top, true);
  while (IsWindow(top)) {
    Message m;
    while (PeekMessage(&m, 0, true)) {
      TranslateMessage(m);
      DispatchMessage(m);
    }
    if (IsWindow(top)) WaitForInput();
  }
  UseFrontEnd(nullptr);
  std::_Exit(0);
}

const bool kDemoRan = RunDemoWhenAsked();

constexpr const char kTextDemoVariable[] = "CORVANE_TERMINAL_TEXT_DEMO";

// The second demo: a read-only text of 20 lines in a field three rows high,
// as the report window shows a report.
bool RunTextDemoWhenAsked() {
  if (std::getenv(kTextDemoVariable) == nullptr) return false;
  RegisterWindowClass("Demo", &DefaultProcedure);
  const WindowId top =
      CreateWindow({"Demo", "Report", style::kCaption, Rect{18, 26, 270, 26 * 4}, 0, 0});
  std::string text;
  for (int i = 1; i <= 20; i++) text += "row" + std::to_string(100 + i) + "\r\n";
  const WindowId edit = CreateWindow({kEditClass, "",
                                      style::kChild | style::kVisible | style::kTabStop |
                                          style::kEditMultiLine | style::kEditReadOnly,
                                      Rect{0, 0, 180, 26 * 3}, top, kField});
  SetWindowText(edit, text);
  EditSetSelection(edit, 0, 0);
  ShowWindow(top, true);
  SetFocus(edit);
  while (IsWindow(top)) {
    Message m;
    while (PeekMessage(&m, 0, true)) {
      TranslateMessage(m);
      DispatchMessage(m);
    }
    if (IsWindow(top)) WaitForInput();
  }
  UseFrontEnd(nullptr);
  std::_Exit(0);
}

const bool kTextDemoRan = RunTextDemoWhenAsked();

std::string Tmux(const std::string& socket, const std::string& args) {
  const std::string command = "LANG=C.UTF-8 tmux -u -L " + socket + " " + args + " 2>&1";
  std::string out;
  if (std::FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

// Polls the pane until it shows `text`; gives the last screen either way.
std::string WaitForScreen(const std::string& socket, const std::string& text) {
  std::string screen;
  for (int i = 0; i < 200; i++) {
    screen = Tmux(socket, "capture-pane -p -t demo");
    if (screen.find(text) != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return screen;
}

TEST(TerminalTest, ShowsAFramedWindowTakesAccentedTypingAndClosesWithEsc) {
  ASSERT_FALSE(kDemoRan);
  ASSERT_EQ(std::system("command -v tmux >/dev/null"), 0) << "tmux is not installed";
  testsupport::TempFolder folder;
  const std::string out = folder / "field.txt";
  const std::string socket = "corvane-test-" + std::to_string(getpid());
  char self[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);

  const std::string program =
      std::string("env LANG=C.UTF-8 CORVANE_UI=terminal ") + kDemoVariable + "=" + out + " " + self;
  Tmux(socket, "new-session -d -s demo -x 60 -y 12 '" + program + "'");
  std::string screen = WaitForScreen(socket, "Customer");
  EXPECT_NE(screen.find("Customer"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Name:"), std::string::npos) << screen;
  EXPECT_NE(screen.find("┌"), std::string::npos) << screen;  // the frame
  EXPECT_NE(screen.find("┘"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Wide:ABCDEFGHIJKLMNOPQRSTUVWXY│"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("456789"), std::string::npos) << screen;

  Tmux(socket, "send-keys -t demo -l 'Señor Müller'");
  screen = WaitForScreen(socket, "Señor Müller");
  EXPECT_NE(screen.find("Señor Müller"), std::string::npos) << screen;

  Tmux(socket, "send-keys -t demo Escape");
  for (int i = 0; i < 200 && access(out.c_str(), F_OK) != 0; i++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  Tmux(socket, "kill-server");
  EXPECT_EQ(testsupport::ReadFile(out), "Se\xF1or M\xFCller");  // Windows-1252 inside
}

TEST(TerminalTest, ArrowsAndPagesScrollAReadOnlyText) {
  ASSERT_FALSE(kTextDemoRan);
  ASSERT_EQ(std::system("command -v tmux >/dev/null"), 0) << "tmux is not installed";
  const std::string socket = "corvane-text-" + std::to_string(getpid());
  char self[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  const std::string program =
      std::string("env LANG=C.UTF-8 CORVANE_UI=terminal ") + kTextDemoVariable + "=1 " + self;
  Tmux(socket, "new-session -d -s demo -x 60 -y 12 '" + program + "'");
  std::string screen = WaitForScreen(socket, "row103");
  EXPECT_NE(screen.find("row101"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("row104"), std::string::npos) << screen;
  Tmux(socket, "send-keys -t demo PageDown");
  screen = WaitForScreen(socket, "row106");  // the next three rows
  EXPECT_NE(screen.find("row104"), std::string::npos) << screen;
  EXPECT_EQ(screen.find("row103"), std::string::npos) << screen;
  Tmux(socket, "send-keys -t demo Down Down Down");
  screen = WaitForScreen(socket, "row107");  // the caret's row comes into view
  EXPECT_EQ(screen.find("row104"), std::string::npos) << screen;
  Tmux(socket, "send-keys -t demo PageUp PageUp PageUp");
  screen = WaitForScreen(socket, "row101");
  EXPECT_NE(screen.find("row101"), std::string::npos) << screen;
  Tmux(socket, "kill-server");
}

}  // namespace
}  // namespace platform
