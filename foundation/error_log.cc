#include "foundation/error_log.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "foundation/error_latch.h"
#include "foundation/memory.h"
#include "foundation/messages.h"
#include "platform/native_file.h"

namespace rt {
namespace {

constexpr char kClosing[] = "\r\n**********************\r\n\r\n";

// The banner's date is month-day-year, or day-month-year in the languages
// that write it so (ES, FR, IT); the time is hours, minutes and seconds.
std::string Banner() {
  const std::time_t now = std::time(nullptr);
  std::tm local = {};
  localtime_r(&now, &local);
  const uint16_t language = LanguageIndex();
  const bool day_first = language == 2 || language == 3 || language == 5;
  char date[40];
  std::snprintf(date, sizeof date, "%02d-%02d-%04d", day_first ? local.tm_mday : local.tm_mon + 1,
                day_first ? local.tm_mon + 1 : local.tm_mday, local.tm_year + 1900);
  char time[40];
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
  char banner[160];
  std::snprintf(banner, sizeof banner,
                "*****************************\r\n Date:%s - Time:%s - User:%s\r\n", date, time,
                "0");
  return banner;
}

Code Fail(Code code, TextSlice file) {
  return MemoryReady() ? SetErrorText(code, file, false) : code;
}

}  // namespace

Code ErrorLogEntry(TextSlice text, TextSlice file) {
  if (file.is_error() || file.empty()) return err::BadInputData;
  std::FILE* f =
      platform::OpenFile(std::string_view(file.ptr, file.len), platform::OpenMode::Append);
  if (f == nullptr) return Fail(err::FileNotFound, file);
  const std::string banner = Banner();
  const TextSlice body = text.is_error() ? TextSlice{} : text;
  bool written = std::fwrite(banner.data(), 1, banner.size(), f) == banner.size();
  written = written && std::fwrite(body.ptr, 1, body.len, f) == body.len;
  written = written && std::fwrite(kClosing, 1, sizeof kClosing - 1, f) == sizeof kClosing - 1;
  written = std::fclose(f) == 0 && written;
  return written ? err::Ok : Fail(err::FileIO, file);
}

}  // namespace rt
