// The runtime's entry: start-up sequence, main run and teardown.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// Start-up flags (low byte of the flags argument).
namespace startup {
inline constexpr uint16_t kLoadDictionary = 2;
inline constexpr uint16_t kTolerateNoDictionary = 4;
inline constexpr uint16_t kLoadWhenNameDiffers = 8;
inline constexpr uint16_t kPhaseEnd = 3;
}  // namespace startup

// Called at three points: 16 x flags + 1 before anything is loaded, 16 x
// flags + 2 after the dictionary, fonts and trace log, and 3 at the end.
// A non-zero result of the first two ends start-up with it.
using StartupCallback = Code (*)(uint16_t phase);

// The command line comes as an argument array, joined from element 1 on;
// element 1 is the program path, in runtime form.
struct RuntimeArgs {
  void* instance = nullptr;
  int argc = 0;
  const char* const* argv = nullptr;
  TextSlice application_code;
  TextSlice description;
  TextSlice start_menu;
  uint16_t flags = 0;
  StartupCallback startup = nullptr;
};

// The start-up sequence alone: memory, system variables, number format and
// command line, then the first two phases (language, names, folders, the
// dictionary when the flags ask for it, fonts, trace log). Opens no window.
// A non-zero code is a start-up failure, not yet shown; on success the
// caller tears down with MemoryShutdown.
Code RuntimeStart(const RuntimeArgs& args);

// Runs the whole program and gives the process exit code: a start-up failure
// ends at once with its code; otherwise the main run's code when it is 128 or
// more, else the end phase's when that is, else 0.
uint16_t RuntimeMain(const RuntimeArgs& args);

}  // namespace rt
