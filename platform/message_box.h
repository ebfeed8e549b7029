// Message boxes: a caption, a text and the buttons of a kind.
//
// The box belongs to the front end (front_end.h): headless it writes
// "caption: text" and a newline on standard error, bytes as they are, and
// takes the script's answer when the script's next event is one, the first
// button of the kind otherwise; on the terminal it is drawn over the windows
// and waits for a button. Texts are Windows-1252.
#pragma once

#include <string_view>

namespace platform {

// NoYes: the buttons of YesNo, with No the default answer.
enum class BoxKind { Ok, OkCancel, RetryCancel, YesNo, YesNoCancel, NoYes };

enum class BoxAnswer { Ok, Cancel, Retry, Yes, No };

enum class BoxIcon { None, Information, Exclamation, Stop };

BoxAnswer MessageBox(std::string_view caption, std::string_view text, BoxKind kind,
                     BoxIcon icon = BoxIcon::None);

// The first button of the kind, the answer a box takes by default.
BoxAnswer DefaultAnswer(BoxKind kind);
// Whether the kind has a button for the answer.
bool HasButton(BoxKind kind, BoxAnswer answer);

}  // namespace platform
