/*
 * Usage text goes to stdout with 0 when asked, else stderr with 2.
 */
#include "tools/usage.h"

#include <cstdio>

namespace tools {

int ShowUsage(const char* usage, bool asked) {
  std::fputs(usage, asked ? stdout : stderr);
  return asked ? 0 : 2;
}

}  // namespace tools
