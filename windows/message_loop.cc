#include "windows/message_loop.h"

#include "platform/message_queue.h"
#include "platform/windows.h"

namespace rt {

namespace {

// Dispatches the next message for `window`; false when none is waiting or it
// is a quit message, which `quit` reports.
bool DispatchNext(WindowHandle window, bool* quit) {
  platform::Message m;
  if (!platform::PeekMessage(&m, window, true)) return false;
  if (m.message == platform::msg::kQuit) {
    *quit = true;
    return false;
  }
  platform::TranslateMessage(m);
  platform::DispatchMessage(m);
  return true;
}

}  // namespace

bool PumpMessages(WindowHandle window) {
  bool quit = false;
  while (DispatchNext(window, &quit)) {
  }
  return quit || TopWindow() == 0;
}

void RunMessageLoop(WindowHandle window) {
  ShowTopWindow(-1);
  bool quit = false;
  for (;;) {
    while (DispatchNext(0, &quit)) {
    }
    // A window destroyed outside the window layer's sight ends its loop too.
    if (quit || TopWindow() == 0 || (window != 0 && TopWindow() != window) ||
        (window != 0 && !platform::IsWindow(window))) {
      break;
    }
    platform::WaitForInput();
  }
  while (!quit && DispatchNext(0, &quit)) {
  }
  if (quit && window != 0) platform::PostQuit(0);
}

void PostQuit(WindowHandle window) {
  platform::PostQuit(window);
}

}  // namespace rt
