// The runtime's version, as --version prints it and the about text names it.
#pragma once

namespace rt {

inline constexpr char kRuntimeVersion[] = "2.20";

}  // namespace rt
