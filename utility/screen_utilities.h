// Installs the scanner and the field pop-up menu as the screens' utilities
// (screens/screen_utilities.h).
#pragma once

namespace rt {

void InstallScreenUtilities();

}  // namespace rt
