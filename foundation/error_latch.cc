// The error latch and the error text of slot (9,9).
#include "foundation/error_latch.h"

#include <cstring>

#include "foundation/env_slots.h"
#include "foundation/string_area.h"

namespace rt {
namespace {

// Longest kept error text before new lines are appended.
constexpr uint16_t kKeptErrorText = 1024;

struct Latch {
  Code code = 0;
  uint16_t module = 0;
};

Latch g_latch;

// Position of the last CR in t, or NotFound.
uint16_t LastCr(TextSlice t) {
  for (uint16_t k = t.len; k > 0; --k) {
    if (t.ptr[k - 1] == '\r') return static_cast<uint16_t>(k - 1);
  }
  return NotFound;
}

}  // namespace

uint16_t LatchError(int mode, uint16_t module, Code code, uint16_t value) {
  switch (mode) {
    case 1:
      if (g_latch.code == 0 && code >= err::FirstError) g_latch = Latch{code, module};
      return value;
    case 2:
      g_latch = Latch{code, module};
      return value;
    default:
      return 0;
  }
}

uint32_t LatchedError() {
  return uint32_t{g_latch.module} << 16 | g_latch.code;
}

TextSlice LatchOrText(int mode, uint16_t module, Code code, TextSlice t) {
  return LatchError(mode, module, code, code) != 0 ? ErrorText(code) : t;
}

Code SetErrorText(Code code, TextSlice t, bool append) {
  TextSlice kept = append ? EnvGet(slot::kMessagesGroup, slot::kErrorText) : TextSlice{};
  if (kept.empty() || t.is_error()) {
    EnvSet(slot::kMessagesGroup, slot::kErrorText, t);
    return code;
  }
  // Drop the newest lines until the kept text is short enough. A text with no
  // CR left cannot lose a line: it is cut to its first 1024 bytes, so the
  // oldest part of the text survives as it does when lines are dropped.
  while (kept.len > kKeptErrorText) {
    uint16_t cr = LastCr(kept);
    kept.len = cr == NotFound ? kKeptErrorText : cr;
  }
  const uint16_t mark = Mark();
  const TextSlice crlf = T("\r\n");
  TextSlice joined = kept.empty() ? t : kept;
  if (!kept.empty() && !t.empty()) {
    uint32_t total = uint32_t{kept.len} + crlf.len + t.len;
    if (total > kMaxTextLength) {
      joined = ErrorText(err::StringTooLong);
    } else if (char* at = PushBytesAddress(static_cast<uint16_t>(total), 255)) {
      // kept lies in the arena and t anywhere; neither moves during the push.
      std::memmove(at, kept.ptr, kept.len);
      std::memcpy(at + kept.len, crlf.ptr, crlf.len);
      std::memmove(at + kept.len + crlf.len, t.ptr, t.len);
      joined = MakeText(at, total);
    } else {
      joined = ErrorText(err::OutOfMemory);
    }
  }
  EnvSet(slot::kMessagesGroup, slot::kErrorText, joined);
  Release(mark);
  return code;
}

void ClearErrors() {
  g_latch = Latch{};
  if (EnvCount(slot::kMessagesGroup) > slot::kErrorText) {
    EnvSet(slot::kMessagesGroup, slot::kErrorText, T(""));
  }
}

}  // namespace rt
