/*
 * Keeps one armed count and errno per fault kind in a file-level array. Tests arm or clear slots,
 * and the file layer uses them up one call at a time through TakeFault.
 */
#include "platform/file_faults.h"

#include <cerrno>

namespace platform {

namespace {

struct Armed {
  int count = 0;
  int error = 0;
};

constexpr int kFaults = 4;
Armed armed[kFaults];

Armed& Slot(testing::Fault fault) {
  return armed[static_cast<int>(fault)];
}

}  // namespace

namespace testing {

void FailNext(Fault fault, int count, int error) {
  Slot(fault) = Armed{count, error};
}

void ClearFaults() {
  for (Armed& a : armed) a = Armed{};
}

}  // namespace testing

bool TakeFault(testing::Fault fault) {
  Armed& a = Slot(fault);
  if (a.count <= 0) return false;
  a.count--;
  errno = a.error;
  return true;
}

}  // namespace platform
