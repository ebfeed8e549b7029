// The message box stand-in: headless for now.
//
// A message box shows a caption and a text and answers with one of the
// buttons of its kind. Without a display it writes "caption: text" and a
// newline on standard error, bytes as they are (the texts are Windows-1252;
// only a terminal front end converts them), and takes the default answer:
// the first button of the kind.
#pragma once

#include <string_view>

namespace platform {

enum class BoxKind { Ok, OkCancel, RetryCancel, YesNo, YesNoCancel };

enum class BoxAnswer { Ok, Cancel, Retry, Yes, No };

BoxAnswer MessageBox(std::string_view caption, std::string_view text, BoxKind kind);

}  // namespace platform
