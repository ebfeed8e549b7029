// The screen window that the field operations work on.
//
// Normally the current screen window. An operation that starts on a window
// keeps it: it names it here for its own duration, and the field operations
// and the field resolver it calls work on that window even though a
// statement it runs (a PERFORM$) opened another window meanwhile. A naming
// holds only while the current window is the one that was current when the
// naming was made, so the windows a statement opens work on themselves; an
// operation names its window again after each statement it ran.
#pragma once

#include <cstdint>

namespace rt {

// The window named by the innermost scope that still holds, else the
// current screen window (kNoWindow for none).
uint16_t FieldWindow();

class FieldWindowScope {
 public:
  explicit FieldWindowScope(uint16_t window);
  ~FieldWindowScope();
  FieldWindowScope(const FieldWindowScope&) = delete;
  FieldWindowScope& operator=(const FieldWindowScope&) = delete;

 private:
  uint16_t window_;
  uint16_t current_;
};

}  // namespace rt
