// Runtime paths to native paths and back, and the native facts that enter
// the runtime as paths: the program path, the current folder, the environment.
//
// Inside the runtime a path is a Windows path: "\" separators and an optional
// drive "X:". Native names are made only here, where a file is touched, and
// native paths are turned into the runtime's form once, where they enter.
// Nothing here throws; failures come back as empty strings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Runtime paths of this many bytes or more are refused.
inline constexpr size_t kMaxPath = 384;

// The native path of `runtime_path`, or "" when it is empty, kMaxPath bytes
// or longer, or holds a NUL or a byte above 127.
//
// "\" and "/" both separate, and empty components are dropped. A leading
// drive "X:" (either case) stands for the folder named by CORVANE_DRIVE_X
// (upper-case letter), "/" when that is unset or empty; what follows the
// drive starts at that folder even without a "\". Without a drive or a
// leading separator the path stays relative to the current folder.
//
// Definition files name files in any case, so each component that does not
// exist as written becomes the first name of its folder, in byte order, that
// equals it ignoring ASCII case; a component that matches nothing is kept as
// written, and so is everything after it.
std::string NativePath(std::string_view runtime_path);

// `native_path` with every "/" turned into "\"; no drive is added.
std::string RuntimePath(std::string_view native_path);

// Keeps argv[0] for ProgramPath when /proc/self/exe cannot be read.
void SetProgramArgument0(std::string_view argv0);

// The running program's path in runtime form, or "" when unknown.
std::string ProgramPath();

// The current folder in runtime form, or "" when it is unavailable or longer
// than kMaxPath bytes.
std::string CurrentFolder();

// The environment variable's value as it stands, or "" when unset. Callers
// pass values that name folders through RuntimePath.
std::string EnvironmentValue(std::string_view name);

}  // namespace platform
