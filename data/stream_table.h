// Internal to the stream layer: the slots of the stream table.
#pragma once

#include <cstdio>

namespace rt {

struct StreamSlot {
  std::FILE* file = nullptr;
  bool appends = false;  // opened with the append flag: writes go to the end
};

// The slot of a usable stream number, or null for one outside 0..39 or of
// an empty slot.
StreamSlot* StreamAt(int stream);

}  // namespace rt
