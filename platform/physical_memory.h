// The machine's physical memory, for work that holds a whole file in memory
// and must refuse one that cannot fit rather than fail part way.
#pragma once

#include <cstdint>

namespace platform {

// Bytes of physical memory; 0 when the system cannot tell.
uint64_t PhysicalMemory();

}  // namespace platform
