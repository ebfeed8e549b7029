// Test-only fault seam of the native file layer.
//
// Tests run as root, so permissions never make a file operation fail; this
// seam does. FailNext arms a fault for the next `count` calls of one
// operation; each of them fails with `error` in errno. Only tests arm
// faults, from their own thread: the seam is not thread-safe.
#pragma once

namespace platform {

namespace testing {

enum class Fault {
  Open,    // OpenFile returns null and touches nothing
  Write,   // OpenFile for writing succeeds, but every write of the stream
           // fails, as on a full disk; reads and seeks still work
  Rename,  // RenameFile fails and touches nothing
  Remove,  // RemoveFile fails and touches nothing
};

void FailNext(Fault fault, int count, int error);

// Disarms every fault.
void ClearFaults();

}  // namespace testing

// For the file layer: uses up one armed `fault` and sets errno to its error;
// false when none is armed.
bool TakeFault(testing::Fault fault);

}  // namespace platform
