/*
 * Writes trace lines and supplies the error log's date, time and file hooks. The log name is slot
 * kLogName of the messages group when set, else built from the prefix. Each line opens the file in
 * append mode, writes the text and CR LF, and closes it, so no file stays open between lines.
 */
#include "shell/trace_log.h"

#include <cstdio>
#include <string>

#include "expr/system_variables.h"
#include "format/date_display.h"
#include "format/time_text.h"
#include "foundation/env_slots.h"
#include "foundation/error_log.h"
#include "foundation/string_area.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "paths/runtime_names.h"
#include "platform/native_file.h"

namespace rt {

TextSlice LogFileName() {
  TextSlice name = EnvGet(slot::kMessagesGroup, slot::kLogName);
  if (!name.empty()) return name;
  AreaMark mark;
  TextSlice prefix = CopyText(ApplicationPrefix());
  // With prefix "AB" the name is "ABlog.txt"; the mark keeps only the formatted name.
  return mark.Result(FormatText(64, "%.*slog.txt", static_cast<int>(prefix.len), prefix.ptr));
}

void StartLog(TextSlice name) {
  EnvSet(slot::kMessagesGroup, slot::kLogName, name);
  platform::RemoveFile(View(name));
}

Code AppendLine(TextSlice file, TextSlice text) {
  if (file.is_error() || file.empty()) return 0;
  if (text.is_error()) return SliceStatus(text);
  std::FILE* out = platform::OpenFile(View(file), platform::OpenMode::Append);
  if (out == nullptr) return err::DiskOpenError;
  bool ok =
      std::fwrite(text.ptr, 1, text.len, out) == text.len && std::fwrite("\r\n", 1, 2, out) == 2;
  // The close result is tested too, so data that fails to flush on close still gives the write
  // error.
  ok = std::fclose(out) == 0 && ok;
  return ok ? 0 : err::DiskWriteError;
}

void TraceLine(TextSlice text, uint16_t flag) {
  // Only _TRACE's low byte is compared, so flag 256 (the start-log bit) never writes a line here.
  if ((flag & SysIntGet(sysvar::Trace) & 0xFF) == 0) return;
  AreaMark mark;
  // An error slice carries its code in len, so code 164 is logged as "Error #164".
  if (text.is_error()) text = FormatText(32, "Error #%u", static_cast<unsigned>(text.len));
  AppendLine(CopyText(LogFileName()), text);
}

void InstallLogHooks() {
  ErrorLogHooks hooks;
  hooks.date = [] { return DateDisplay(T(""), 2); };
  hooks.time = [] { return TimeText(T(""), 3); };
  hooks.log_file = &LogFileName;
  InstallErrorLogHooks(hooks);
}

}  // namespace rt
