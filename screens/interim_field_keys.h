// Until the field controls take keys through the key maps: a field's edit
// control reports its focus changes (commands 91 and 92), turns Tab and
// Enter into the next-field command and Shift+Tab into the previous-field
// one, and keeps _LASTKEY (4 for any other key or a typed character).
#pragma once

#include "platform/window_types.h"

namespace rt {

void AddInterimFieldKeys(platform::WindowId control);

}  // namespace rt
