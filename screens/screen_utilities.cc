/*
 * Holds the hooks installed by SetScreenUtilities and forwards calls to them; a missing hook makes
 * the scanner calls do nothing and commands give BadInputData.
 */
#include "screens/screen_utilities.h"

#include "foundation/codes.h"
#include "foundation/messages.h"

namespace rt {

namespace {

ScreenUtilities g_utilities;

}  // namespace

void SetScreenUtilities(const ScreenUtilities& utilities) {
  g_utilities = utilities;
}

void openScanner() {
  if (g_utilities.open_scanner == nullptr) return;
  // An opening failure is shown and taken here, so the caller sees none.
  if (const Code code = g_utilities.open_scanner()) {
    ShowError(code);
    TakeShownError();
  }
}

void closeScanner(WindowHandle window) {
  if (g_utilities.close_scanner != nullptr) g_utilities.close_scanner(window);
}

Code UtilityCommand(uint16_t command) {
  return g_utilities.command != nullptr ? g_utilities.command(command) : err::BadInputData;
}

}  // namespace rt
