#include "data/streams.h"

#include <cstdio>
#include <string_view>

#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "platform/native_file.h"

namespace rt {

// Reads the file into the string area's free space, then replaces the line
// breaks. A file that does not fit in a text is refused with 146.
TextSlice fileReadText(TextSlice name, TextSlice separator) {
  if (name.is_error()) return name;
  std::FILE* in = platform::OpenFile(std::string_view(name.ptr, name.len), platform::OpenMode::Read);
  if (in == nullptr) return ErrorText(SetErrorText(err::FileNotFound, name, false));
  AreaMark mark;
  TextSlice room = FreeView();
  if (room.is_error()) {
    std::fclose(in);
    return room;
  }
  char* buffer = const_cast<char*>(room.ptr);
  size_t n = std::fread(buffer, 1, room.len, in);
  bool whole = std::fgetc(in) == EOF && !std::ferror(in);
  std::fclose(in);
  if (!whole) {
    Code code = room.len < kMaxTextLength ? err::OutOfMemory : err::StringTooLong;
    return ErrorText(SetErrorText(code, name, false));
  }
  Code code = PushBytes(static_cast<uint16_t>(n), 255);
  if (code != 0) return ErrorText(code);
  TextSlice text = Top();
  text = ReplaceText(text, T("\r\n"), separator, true);
  text = ReplaceText(text, T("\n"), separator, true);
  return mark.Result(text);
}

}  // namespace rt
