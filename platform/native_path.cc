/*
 * Turns runtime paths into native ones by splitting on either separator, mapping a drive letter to
 * a folder taken from the environment, and walking the components left to right. Each component
 * that does not exist as written is replaced by a case-insensitive match read from its folder.
 * Once a component matches nothing, the rest are appended as written. The other direction only
 * swaps slashes, and the program path, current folder and environment values come back in runtime
 * form, empty on failure.
 */
#include "platform/native_path.h"

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace platform {

namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

bool IsValid(std::string_view path) {
  // The bound is exclusive: a path of exactly kMaxPath bytes is refused, as is one holding any NUL
  // or non-ASCII byte.
  if (path.empty() || path.size() >= kMaxPath) return false;
  for (char c : path) {
    if (c == '\0' || static_cast<unsigned char>(c) > 127) return false;
  }
  return true;
}

bool NameExists(const std::string& path) {
  struct stat st;
  // lstat, so a symbolic link with a missing target still counts as existing and is never swapped
  // for a case match.
  return lstat(path.c_str(), &st) == 0;
}

// The folder a drive letter stands for, ending with "/".
std::string DriveFolder(char letter) {
  char variable[] = "CORVANE_DRIVE_X";
  // Overwrites the final X with the letter; clearing bit 0x20 upper-cases an ASCII letter, so "c:"
  // and "C:" read the same variable.
  variable[sizeof(variable) - 2] = static_cast<char>(letter & ~0x20);
  const char* value = std::getenv(variable);
  std::string folder = value == nullptr || *value == '\0' ? "/" : value;
  if (folder.back() != '/') folder += '/';
  return folder;
}

// The first name of `folder` in byte order equal to `name` ignoring case.
std::optional<std::string> FindIgnoringCase(const std::string& folder, std::string_view name) {
  // An empty folder comes from the first component of a relative path, which is looked up in the
  // current folder.
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = readdir(dir)) {
    std::string_view candidate(entry->d_name);
    // Keeping the smallest candidate makes the choice independent of readdir's order when several
    // names differ only in case.
    if (EqualIgnoringCase(candidate, name) && (!best || candidate < *best)) {
      best = std::string(candidate);
    }
  }
  closedir(dir);
  return best;
}

// A function-local static, so that it is built before any caller at start-up.
std::string& ProgramArgument0() {
  static std::string argv0;
  return argv0;
}

}  // namespace

std::string NativePath(std::string_view path) {
  if (!IsValid(path)) return {};
  std::string out;
  // For "C:\Data\a.txt" with the variable unset, out starts as "/" and "\Data\a.txt" is walked
  // from there, its leading empty component skipped.
  if (path.size() >= 2 && path[1] == ':' && AsciiLower(path[0]) >= 'a' &&
      AsciiLower(path[0]) <= 'z') {
    out = DriveFolder(path[0]);
    path.remove_prefix(2);
  } else if (IsSeparator(path[0])) {
    out = "/";
  }
  bool trailing_separator = !path.empty() && IsSeparator(path.back());

  // Resolving stops at the first component that matches nothing: no folder
  // below it can exist.
  bool resolving = true;
  size_t start = 0;
  while (start < path.size()) {
    size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) end++;
    std::string_view component = path.substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    if (!out.empty() && out.back() != '/') out += '/';
    std::string written = out + std::string(component);
    // A name that exists as written is kept even when case variants exist; "." and ".." are never
    // searched for.
    if (resolving && !NameExists(written) && component != "." && component != "..") {
      std::optional<std::string> match = FindIgnoringCase(out, component);
      if (match) {
        written = out + *match;
      } else {
        resolving = false;
      }
    }
    out = std::move(written);
  }
  // Restores the separator lost with the empty last component, so the relative "a\" becomes "a/".
  if (trailing_separator && out.back() != '/') out += '/';
  return out;
}

std::string RuntimePath(std::string_view native_path) {
  std::string out(native_path);
  for (char& c : out) {
    if (c == '/') c = '\\';
  }
  return out;
}

void SetProgramArgument0(std::string_view argv0) {
  ProgramArgument0() = argv0;
}

std::string ProgramPath() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer));
  // readlink adds no NUL, and a result filling the buffer may be cut short, so only a shorter one
  // is used; otherwise the kept argv[0] is returned.
  if (n > 0 && static_cast<size_t>(n) < sizeof(buffer)) {
    return RuntimePath(std::string_view(buffer, static_cast<size_t>(n)));
  }
  return RuntimePath(ProgramArgument0());
}

std::string CurrentFolder() {
  char buffer[PATH_MAX];
  if (getcwd(buffer, sizeof(buffer)) == nullptr) return {};
  std::string_view folder(buffer);
  if (folder.size() > kMaxPath) return {};
  return RuntimePath(folder);
}

std::string EnvironmentValue(std::string_view name) {
  std::string key(name);
  // c_str would cut a name at its NUL and read a different variable, so such a name yields empty.
  if (key.find('\0') != std::string::npos) return {};
  const char* value = std::getenv(key.c_str());
  return value == nullptr ? std::string() : std::string(value);
}

}  // namespace platform
