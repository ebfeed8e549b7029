/*
 * Registers the scanner open and close functions and a command dispatcher as the screens'
 * utilities; the dispatcher sends help to the field pop-up menu and both scan commands to
 * takeScan.
 */
#include "utility/screen_utilities.h"

#include "foundation/codes.h"
#include "screens/field_window.h"
#include "screens/screen_utilities.h"
#include "screens/screen_windows.h"
#include "utility/field_popup.h"
#include "utility/scanner.h"

namespace rt {

namespace {

Code Command(uint16_t command) {
  // The low byte selects the command; for kCustom the high byte is the source slot.
  switch (command & 0xFF) {
    case command::kHelp:
      return fieldPopupMenu(FieldWindow());
    case command::kCustom:
      return takeScan(static_cast<uint16_t>(command >> 8));
    case command::kScanned:
      return takeScan(kWedgeScan);
    default:
      return err::BadInputData;
  }
}

}  // namespace

void InstallScreenUtilities() {
  SetScreenUtilities(ScreenUtilities{&OpenScannerPort, &CloseScannerPort, &Command});
}

}  // namespace rt
