// Fixture of the window-system tests: the headless front end reading a
// script given as a string, and no window or message left at the end.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/message_queue.h"
#include "platform/windows.h"

namespace platform {

// Messages a test window received, as "message:wparam".
inline std::vector<std::string> g_received;

inline intptr_t RecordingProcedure(WindowId w, uint32_t m, uintptr_t wp, intptr_t lp) {
  g_received.push_back(std::to_string(m) + ":" + std::to_string(wp));
  return DefaultProcedure(w, m, wp, lp);
}

inline bool Got(uint32_t message, uintptr_t wparam) {
  const std::string wanted = std::to_string(message) + ":" + std::to_string(wparam);
  for (const std::string& r : g_received) {
    if (r == wanted) return true;
  }
  return false;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_received.clear();
    RegisterWindowClass("TestWindow", &RecordingProcedure);
    UseScript("");
  }
  void TearDown() override {
    DestroyAllWindows();
    ResetMessageQueue();
    UseFrontEnd(nullptr);
  }

  // The headless front end reads `script` from now on.
  void UseScript(const std::string& script) {
    script_ = script;
    std::FILE* file = std::tmpfile();
    std::fwrite(script_.data(), 1, script_.size(), file);
    std::rewind(file);
    StartHeadlessWith(file, true);
  }

  // A top-level window, hidden until Show: as the runtime makes them.
  static WindowId Top(std::string_view title, uint32_t extra = 0) {
    WindowSpec wanted;
    wanted.class_name = "TestWindow";
    wanted.text = title;
    wanted.style = style::kCaption | extra;
    wanted.rect = Rect{0, 0, 270, 208};
    return CreateWindow(wanted);
  }

  static WindowId Child(WindowId parent, std::string_view cls, int32_t id, std::string_view text,
                        uint32_t extra = style::kTabStop) {
    WindowSpec wanted;
    wanted.class_name = cls;
    wanted.text = text;
    wanted.style = style::kChild | style::kVisible | extra;
    wanted.rect = Rect{9, 26 * (id % 10), 90, 26};
    wanted.parent = parent;
    wanted.id = id;
    return CreateWindow(wanted);
  }

  static WindowId Show(WindowId window) {
    ShowWindow(window, true);
    return window;
  }

  // Dispatches everything waiting, as a message loop would.
  static void Pump() {
    Message m;
    while (PeekMessage(&m, 0, true)) {
      TranslateMessage(m);
      DispatchMessage(m);
    }
  }

 private:
  std::string script_;
};

}  // namespace platform
