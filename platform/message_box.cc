#include "platform/message_box.h"

#include <cstdio>
#include <string>

namespace platform {

namespace {

BoxAnswer DefaultAnswer(BoxKind kind) {
  switch (kind) {
    case BoxKind::Ok:
    case BoxKind::OkCancel:
      return BoxAnswer::Ok;
    case BoxKind::RetryCancel:
      return BoxAnswer::Retry;
    case BoxKind::YesNo:
    case BoxKind::YesNoCancel:
      break;
  }
  return BoxAnswer::Yes;
}

}  // namespace

BoxAnswer MessageBox(std::string_view caption, std::string_view text, BoxKind kind) {
  // One write, so that the line is not split among other output.
  std::string line;
  line.reserve(caption.size() + text.size() + 3);
  line.append(caption).append(": ").append(text).push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
  return DefaultAnswer(kind);
}

}  // namespace platform
