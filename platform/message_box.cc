/*
 * Passes message boxes to the current front end and answers two questions about box kinds: which
 * answer a box takes by default and which answers its buttons allow.
 */
#include "platform/message_box.h"

#include "platform/front_end.h"

namespace platform {

BoxAnswer MessageBox(std::string_view caption, std::string_view text, BoxKind kind, BoxIcon icon) {
  return CurrentFrontEnd().message_box(caption, text, kind, icon);
}

BoxAnswer DefaultAnswer(BoxKind kind) {
  switch (kind) {
    case BoxKind::Ok:
    case BoxKind::OkCancel:
      return BoxAnswer::Ok;
    case BoxKind::RetryCancel:
      return BoxAnswer::Retry;
    case BoxKind::NoYes:
      return BoxAnswer::No;
    case BoxKind::YesNo:
    case BoxKind::YesNoCancel:
      break;
  }
  // YesNo and YesNoCancel fall through to Yes.
  return BoxAnswer::Yes;
}

bool HasButton(BoxKind kind, BoxAnswer answer) {
  switch (kind) {
    case BoxKind::Ok:
      return answer == BoxAnswer::Ok;
    case BoxKind::OkCancel:
      return answer == BoxAnswer::Ok || answer == BoxAnswer::Cancel;
    case BoxKind::RetryCancel:
      return answer == BoxAnswer::Retry || answer == BoxAnswer::Cancel;
    case BoxKind::YesNo:
    case BoxKind::NoYes:
      return answer == BoxAnswer::Yes || answer == BoxAnswer::No;
    case BoxKind::YesNoCancel:
      // YesNoCancel allows Yes, No and Cancel.
      return answer != BoxAnswer::Ok && answer != BoxAnswer::Retry;
  }
  // Reached only for a value outside the enumerators.
  return false;
}

}  // namespace platform
