// What maintenance and document screens take from the utility layer above
// them: a bar-code scanner that opens and closes with the screen, and the
// commands of scanned input and of the field pop-up menu. The utility layer
// installs them at start-up; until then the scanner calls do nothing and the
// commands are not handled (163).
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"
#include "windows/window_stack.h"

namespace rt {

struct ScreenUtilities {
  Code (*open_scanner)() = nullptr;
  void (*close_scanner)(WindowHandle window) = nullptr;
  Code (*command)(uint16_t command) = nullptr;
};
void SetScreenUtilities(const ScreenUtilities& utilities);

// Called when the current screen window has opened its screen: opens the
// scanner port its SCANDEF$ names when the application's CHKSCAN is not 0.
// A port that cannot be opened is shown in an error box, which is not the
// opener's failure: the screen works on without a scanner.
void openScanner();
// Called when a screen window closes: closes the scanner port when that
// window opened it.
void closeScanner(WindowHandle window);
// Commands 19 (the field pop-up menu), 23 (scanned input from the serial
// slot in the high byte) and 24 (scanned input of a prefixed input
// sequence) of the current screen window; 163 for any other command.
Code UtilityCommand(uint16_t command);

}  // namespace rt
