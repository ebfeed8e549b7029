// Locks on whole files between processes.
//
// A lock belongs to the open file description that took it (fcntl's
// F_OFD_SETLK), not to the process: it lasts while its descriptor is open,
// goes when the descriptor is closed or its process ends in any way, a crash
// too, and conflicts with the locks of every other description, in this
// process as in others. Nothing waits: a lock held elsewhere refuses at once.
#pragma once

#include <string_view>

namespace platform {

enum class LockKind {
  Read,   // refuses write locks elsewhere; needs only read access
  Write,  // refuses every lock elsewhere
};

// Opens the existing file `path` (a runtime path) and locks it whole. The
// descriptor that holds the lock, for UnlockFile; -1 with errno EAGAIN when
// a conflicting lock is held elsewhere, otherwise with the error that
// stopped it.
int LockFile(std::string_view path, LockKind kind);

// Closes a descriptor of LockFile, giving up its lock.
void UnlockFile(int descriptor);

// True when a lock of either kind is held on the file through a descriptor
// other than those of this call; false when none is, or the file does not
// exist.
bool FileLocked(std::string_view path);

}  // namespace platform
