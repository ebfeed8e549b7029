#include "screens/screen_utilities.h"

#include "foundation/codes.h"

namespace rt {

namespace {

ScreenUtilities g_utilities;

}  // namespace

void SetScreenUtilities(const ScreenUtilities& utilities) {
  g_utilities = utilities;
}

Code openScanner() {
  return g_utilities.open_scanner != nullptr ? g_utilities.open_scanner() : 0;
}

void closeScanner(WindowHandle window) {
  if (g_utilities.close_scanner != nullptr) g_utilities.close_scanner(window);
}

Code UtilityCommand(uint16_t command) {
  return g_utilities.command != nullptr ? g_utilities.command(command) : err::BadInputData;
}

}  // namespace rt
