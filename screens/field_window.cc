/*
 * Keeps one global naming of the field window. Each scope saves the previous naming, installs its
 * window together with the window current at that moment, and restores the saved naming when
 * destroyed, so scopes nest.
 */
#include "screens/field_window.h"

#include "screens/screen_windows.h"

namespace rt {

namespace {

struct Naming {
  uint16_t window = kNoWindow;
  uint16_t current = kNoWindow;  // the current window when it was made
};
Naming g_naming;

}  // namespace

uint16_t FieldWindow() {
  const uint16_t current = CurrentWindowIndex();
  // A naming made while another window was current is ignored.
  return g_naming.window != kNoWindow && g_naming.current == current ? g_naming.window : current;
}

FieldWindowScope::FieldWindowScope(uint16_t window)
    : window_(g_naming.window), current_(g_naming.current) {
  g_naming = Naming{window, CurrentWindowIndex()};
}

FieldWindowScope::~FieldWindowScope() {
  g_naming = Naming{window_, current_};
}

}  // namespace rt
