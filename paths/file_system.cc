/*
 * Puts the runtime's file operations on top of the platform layer. Each entry point first checks
 * for an error slice, a length of kMaxPath or more, and an empty name, and only then calls into
 * platform. The platform's answer comes back as a runtime code or a string-area entry. FileExists
 * relies on ListFiles for wildcard names. MakeFolders builds the parent chain through
 * MakeFoldersFrom on views of one path. TempFilePath draws names from one process-wide generator
 * and tests them with FileExists.
 */
#include "paths/file_system.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/error_latch.h"
#include "foundation/limits.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "paths/path_parts.h"
#include "platform/native_file.h"
#include "platform/native_path.h"

namespace rt {

namespace {

// The code for a folder the platform would not create; MakeFolders passes it on.
constexpr Code kMakeFolderFailed = 65535;

// The test is >=, so a name of exactly kMaxPath bytes already counts as too long.
bool TooLong(TextSlice path) {
  return path.len >= kMaxPath;
}

bool HasWildcard(TextSlice path) {
  return FindAnyChar(path, T("*?"), true) != NotFound;
}

// A view of the platform's answer copied onto the string area.
TextSlice PushString(const std::string& s) {
  // The size is checked before pushing, so an overlong answer pushes nothing.
  if (s.size() > kMaxTextLength) return ErrorText(err::StringTooLong);
  Code code = Push(TextOf(s));
  return code == 0 ? Top() : ErrorText(code);
}

// Folds only a-z; every other byte must match exactly.
bool EqualsIgnoringCase(TextSlice a, const char* b) {
  size_t n = std::strlen(b);
  if (a.len != n) return false;
  for (size_t i = 0; i < n; i++) {
    char x = a.ptr[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

// The length of the drive and folder of `path`, which are a prefix of it.
uint16_t ParentLength(TextSlice path) {
  AreaMark mark;
  TextSlice parent = PathParts(path, part::DriveFolder);
  // An error part counts as length 0, which MakeFoldersFrom treats as having no parent.
  return parent.is_error() ? 0 : parent.len;
}

// Creates `path` and, when that fails, its parents first. Parents are views
// of the path, so a deep path takes no string-area entries. Unlike the outer
// call, a single name or a root is simply tried: it is the top of the chain.
Code MakeFoldersFrom(TextSlice path) {
  {
    // The probe mark drops the joined name at once, so no level of the recursion keeps an entry.
    AreaMark probe;
    if (FileExists(JoinPath(path, T(".")))) return 0;
  }
  if (MakeFolder(path) == 0) return 0;
  uint16_t parent = ParentLength(path);
  // Length 0 means a single name and a length not below the path's means a root; either one ends
  // the chain.
  if (parent == 0 || parent >= path.len) return kMakeFolderFailed;
  // The parent's own result is ignored: the second attempt on this path decides the code. With \a
  // missing, \a\b\c fails, \a\b fails, \a is made, and the calls then unwind making \a\b and
  // \a\b\c.
  MakeFoldersFrom(SubText(path, 0, parent));
  return MakeFolder(path);
}

}  // namespace

bool FileExists(TextSlice path) {
  if (path.is_error() || path.empty() || TooLong(path)) return false;
  if (HasWildcard(path)) {
    AreaMark mark;
    // A wildcard name exists when anything matches; the mark releases the listing.
    return ListFiles(path) == 0;
  }
  return platform::Exists(View(path));
}

Code ListFiles(TextSlice pattern) {
  if (Code code = SliceStatus(pattern)) return code;
  if (TooLong(pattern)) return err::BadInputData;
  if (pattern.empty()) return err::FileNotFound;
  std::vector<std::string> names = platform::ListFiles(View(pattern));
  if (names.empty()) return err::FileNotFound;
  // One NUL between each pair of names: "A.TXT" and "B" take 5 + 1 + 1 = 7 bytes.
  size_t total = names.size() - 1;
  for (const std::string& name : names) total += name.size();
  if (total > kMaxTextLength) return err::StringTooLong;
  // The entry is reserved at its full size and then filled in place, so every byte is written.
  char* out = PushBytesAddress(static_cast<uint16_t>(total), 255);
  if (out == nullptr) return err::OutOfMemory;
  for (size_t i = 0; i < names.size(); i++) {
    if (i != 0) *out++ = '\0';
    std::memcpy(out, names[i].data(), names[i].size());
    out += names[i].size();
  }
  return 0;
}

TextSlice ListFileNames(TextSlice pattern) {
  Code code = ListFiles(pattern);
  return code == 0 ? Top() : ErrorText(code);
}

int32_t FileTime(TextSlice path, uint16_t which, uint16_t form) {
  // An error slice passes through as its len, which serves as the code here.
  if (path.is_error()) return path.len;
  if (TooLong(path) || which > filetime::Write) return err::BadInputData;
  if (path.empty()) return err::FileNotFound;
  std::optional<platform::FileStatus> status = platform::StatFile(View(path));
  if (!status) return err::FileNotFound;
  std::time_t t = which == filetime::Creation ? status->created
                  : which == filetime::Access ? status->accessed
                                              : status->written;
  if (t < 0) return 0;
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return 0;
  if (form == filetime::Date) {
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
  }
  // Whole seconds only: 01:02:03 gives 3600000 + 120000 + 3000 = 3723000.
  return local.tm_hour * 3600000 + local.tm_min * 60000 + local.tm_sec * 1000;
}

uint16_t FileAttributes(TextSlice path) {
  if (path.is_error()) return path.len;
  if (TooLong(path)) return err::BadInputData;
  if (path.empty()) return err::FileNotFound;
  std::optional<platform::FileStatus> status = platform::StatFile(View(path));
  return status ? status->attributes : err::FileNotFound;
}

Code MakeFolder(TextSlice path) {
  if (Code code = SliceStatus(path)) return code;
  if (TooLong(path)) return err::BadInputData;
  return platform::MakeFolder(View(path)) ? 0 : kMakeFolderFailed;
}

Code CopyFile(TextSlice source, TextSlice target) {
  if (Code code = SliceStatus(source)) return code;
  if (Code code = SliceStatus(target)) return code;
  if (TooLong(source) || TooLong(target)) return err::BadInputData;
  if (platform::CopyFile(View(source), View(target))) return 0;
  Code code = err::Any;
  // Existence is checked first, so a missing source gives 164 whatever errno holds.
  if (!platform::Exists(View(source))) {
    code = err::FileNotFound;
  } else if (errno == EACCES || errno == EPERM || errno == EROFS || errno == EBUSY ||
             errno == ETXTBSY) {
    code = err::PermissionDenied;
  }
  return SetErrorText(code, source, false);
}

Code MakeFolders(TextSlice path) {
  if (Code code = SliceStatus(path)) return code;
  AreaMark mark;
  // A trailing "\" is dropped except after ":", so "C:\" keeps its root while "\a\b\" becomes
  // "\a\b".
  if (path.len > 1 && path.ptr[path.len - 1] == '\\' && path.ptr[path.len - 2] != ':') {
    path = SubText(path, 0, static_cast<uint16_t>(path.len - 1));
  }
  TextSlice folder = PathParts(path, part::Folder);
  TextSlice name = PathParts(path, part::Name | part::Extension);
  if (folder.is_error()) return SliceStatus(folder);
  if (name.is_error()) return SliceStatus(name);
  // Requiring both a folder and a name means the outer call never hands a bare name or a root to
  // MakeFoldersFrom.
  if (TooLong(path) || folder.empty() || name.empty()) {
    return SetErrorText(err::BadInputData, path, false);
  }
  return MakeFoldersFrom(path);
}

TextSlice EnvironmentValue(TextSlice name) {
  if (name.is_error()) return name;
  std::string value = platform::EnvironmentValue(View(name));
  // The name as given is tried first; a TEMP spelled in another case is then read as TEMP, then
  // TMPDIR.
  if (value.empty() && EqualsIgnoringCase(name, "TEMP")) {
    value = platform::EnvironmentValue("TEMP");
    if (value.empty()) value = platform::EnvironmentValue("TMPDIR");
    if (value.empty()) value = "/tmp";
  }
  return PushString(value);
}

TextSlice CurrentFolder() {
  return PushString(platform::CurrentFolder());
}

TextSlice TempFilePath(TextSlice extension) {
  if (extension.is_error()) return extension;
  // Seeded once per process and shared by every call.
  static std::mt19937_64 generator{std::random_device{}()};
  static const char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  AreaMark mark;
  TextSlice folder = EnvironmentValue(T("TEMP"));
  if (folder.is_error()) return mark.Result(folder);
  // A name that is taken, with or without the extension, is passed over; after
  // that many tries the last one is used and its file deleted.
  char name[9] = "cv";
  for (int attempt = 0; attempt < 64; attempt++) {
    uint64_t bits = generator();
    // Six characters follow "cv"; name[8] stays the NUL that the initialiser left.
    for (int i = 2; i < 8; i++, bits /= 36) name[i] = kDigits[bits % 36];
    AreaMark probe;
    if (!FileExists(JoinPath(folder, JoinExtension(T(name), extension))) &&
        !FileExists(JoinPath(folder, T(name)))) {
      break;
    }
  }
  TextSlice path = JoinPath(folder, JoinExtension(T(name), extension));
  // The file only exists here when all 64 names were taken.
  if (!path.is_error()) platform::RemoveFile(View(path));
  return mark.Result(path);
}

}  // namespace rt
