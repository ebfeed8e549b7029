/*
 * Writes dated entries to a log file. ErrorLogEntry opens the file for appending, then writes the
 * banner from Banner, the entry's text and the kClosing line. A failed open or write becomes a
 * code, with the file name stored as the error text. An empty file name is resolved through the
 * installed log_file hook and then handled by a nested call with that name. The banner's date and
 * time come from the hooks kept by InstallErrorLogHooks while memory is ready, and from the system
 * clock otherwise.
 */
#include "foundation/error_log.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "foundation/error_latch.h"
#include "foundation/memory.h"
#include "foundation/messages.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "platform/native_file.h"

namespace rt {
namespace {

constexpr char kClosing[] = "\r\n**********************\r\n\r\n";

ErrorLogHooks g_hooks;

// The banner's date is month-day-year, or day-month-year in the languages
// that write it so (ES, FR, IT); the time is hours, minutes and seconds.
std::string ClockStamp(bool date) {
  const std::time_t now = std::time(nullptr);
  std::tm local = {};
  localtime_r(&now, &local);
  const uint16_t language = LanguageIndex();
  const bool day_first = language == 2 || language == 3 || language == 5;
  char text[40];
  if (date) {
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", day_first ? local.tm_mday : local.tm_mon + 1,
                  day_first ? local.tm_mon + 1 : local.tm_mday, local.tm_year + 1900);
  } else {
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  }
  return text;
}

// The hook's text when one is installed and gives one, else the clock's.
std::string Stamp(TextSlice (*hook)(), bool date) {
  // Without memory ready, the hook's string-area text cannot be made, so the clock is used
  // instead.
  if (hook == nullptr || !MemoryReady()) return ClockStamp(date);
  const uint16_t mark = Mark();
  const TextSlice t = hook();
  std::string text = t.is_error() ? ClockStamp(date) : std::string(t.ptr, t.len);
  // The hook's entry is copied into the std::string before Release drops it.
  Release(mark);
  return text;
}

std::string Banner() {
  return "*****************************\r\n Date:" + Stamp(g_hooks.date, true) +
         " - Time:" + Stamp(g_hooks.time, false) + " - User:0\r\n";
}

Code Fail(Code code, TextSlice file) {
  // Before memory is ready no error text can be stored, so only the code is given.
  return MemoryReady() ? SetErrorText(code, file, false) : code;
}

}  // namespace

void InstallErrorLogHooks(const ErrorLogHooks& hooks) {
  g_hooks = hooks;
}

Code ErrorLogEntry(TextSlice text, TextSlice file) {
  if (!file.is_error() && file.empty() && g_hooks.log_file != nullptr && MemoryReady()) {
    const uint16_t mark = Mark();
    const TextSlice named = CopyText(g_hooks.log_file());
    // The name is copied onto the string area before the nested call, which then takes the
    // non-empty path.
    const Code code = named.empty() ? err::BadInputData : ErrorLogEntry(text, named);
    Release(mark);
    return code;
  }
  if (file.is_error() || file.empty()) return err::BadInputData;
  std::FILE* f =
      platform::OpenFile(std::string_view(file.ptr, file.len), platform::OpenMode::Append);
  if (f == nullptr) return Fail(err::FileNotFound, file);
  const std::string banner = Banner();
  const TextSlice body = text.is_error() ? TextSlice{} : text;
  bool written = std::fwrite(banner.data(), 1, banner.size(), f) == banner.size();
  written = written && std::fwrite(body.ptr, 1, body.len, f) == body.len;
  written = written && std::fwrite(kClosing, 1, sizeof kClosing - 1, f) == sizeof kClosing - 1;
  // fclose runs even when a write failed, and a failed close also counts as a failed write.
  written = std::fclose(f) == 0 && written;
  return written ? err::Ok : Fail(err::FileIO, file);
}

}  // namespace rt
