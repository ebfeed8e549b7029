// Creating a file only when no file of that name exists, in one step.
//
// The check and the creation are a single operation of the file system, so
// of two processes racing for the same name exactly one succeeds. This is
// what makes a lock file a lock.
#pragma once

#include <string_view>

namespace platform {

// Creates `path` holding `bytes`. False when the name exists (errno EEXIST)
// or the file cannot be made or written; a file this call made but could not
// fill is removed again. With `owner_only` only this user may read or write
// it. Consults the Open fault (file_faults.h).
bool CreateNewFile(std::string_view path, std::string_view bytes, bool owner_only = false);

}  // namespace platform
