/*
 * Opens and runs the lookup window that a screen field's WINDOWS$ item names. OpenFieldWindow
 * takes the current field's item, tests its optional trailing condition and hands the action text
 * to RunWindowText, which chooses by kind word. Window kinds go through RunModal, which opens the
 * window and runs its message loop until it closes. ExpEval runs a statement directly.
 */
#include "maint/lookup_windows.h"

#include "expr/evaluate.h"
#include "foundation/action_words.h"
#include "foundation/lists.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "maint/action_window.h"
#include "maint/maint_windows.h"
#include "maint/mant_state.h"
#include "screens/field_navigation.h"
#include "screens/field_values.h"
#include "screens/field_window.h"
#include "windows/message_loop.h"
#include "windows/window_stack.h"

namespace rt {

namespace {

constexpr uint16_t kAccept = 2;
constexpr uint16_t kAcceptRun = 3;
constexpr uint16_t kMantMain = 5;
constexpr uint16_t kExpEval = 19;
constexpr Code kOpened = 32;

// Runs the window `open` made until it closes: lookups are modal.
Code RunModal(Code (*open)(TextSlice, uint16_t), TextSlice arguments, uint16_t flags) {
  const WindowHandle before = TopWindow();
  const Code code = open(arguments, flags);
  const WindowHandle opened = TopWindow();
  // The loop runs only when opening succeeded and put a new window on top.
  if (code == 0 && opened != before && opened != 0) RunMessageLoop(opened);
  return code;
}

Code OpenActionWindow(TextSlice arguments, uint16_t flags) {
  return ActionWindow(arguments, flags, 0);
}

}  // namespace

Code RunWindowText(uint16_t, TextSlice text, uint16_t default_kind) {
  AreaMark mark;
  uint16_t kind = ActionKindOf(text);
  // With a kind word, the arguments are the text after its separator; without one, the whole text
  // is taken as arguments of default_kind.
  const TextSlice arguments = kind != 0 ? ListRest(text, ActionSeparator(text)) : text;
  if (kind == 0) kind = default_kind;
  switch (kind) {
    case kAccept:
    case kAcceptRun: {
      const auto edited = static_cast<uint16_t>(SysIntGet(sysvar::CurEdFld));
      if (const Code alarm = CheckAlarm(edited)) return IssueAlarm(alarm);
      return RunModal(&OpenActionWindow, arguments, kLookupActionFlags);
    }
    case kMantMain:
      return RunModal(&MantWindow, arguments, kLookupMantFlags);
    case kExpEval: {
      const Code code = execute(ListItem(arguments, ',', 1));
      return code >= err::FirstError ? code : 0;
    }
    default:
      return err::SyntaxError;
  }
}

Code OpenFieldWindow(uint16_t window) {
  const FieldSite site = SiteOf(window);
  if (site.screen == nullptr) return err::ScreenStructError;
  const uint16_t n = site.window->current_field;
  if (n == 0 || n > site.screen->fields.size()) return 0;
  AreaMark mark;
  const TextSlice item = CopyText(PartText(*site.screen, site.screen->fields[n - 1].window));
  if (item.is_error() || TrimText(item, 3).empty()) return 0;
  const uint16_t count = ListCount(item, ';');
  const TextSlice last = ListItem(item, ';', count);
  // Only a plainly written last item is a condition.
  const bool plain = count > 1 && !last.empty() && last.ptr[0] != '\'' && last.ptr[0] != '"' &&
                     last.ptr[0] != ' ' && last.ptr[last.len - 1] != ' ';
  // For "X;A>0", the last item A>0 is plain and is evaluated. A single item, or a quoted last one,
  // runs the text with no condition.
  const Code holds = plain ? evaluateCondition(last) : 1;
  if (holds >= err::FirstError) return holds;
  FieldWindowScope scope(window);
  if (holds == 0) {
    const Code cleared = StoreFieldValue(valueflag::kClearOne, n, T(""));
    // A false condition clears the field and answers BadUserData, unless the clearing itself
    // fails.
    return cleared == 0 ? err::BadUserData : cleared;
  }
  site.window->lookup_field = n;
  const Code code = RunWindowText(n, ListItem(item, ';', 1), kAcceptRun);
  // Any result below UserCanceled, warnings included, reports kOpened.
  return code < err::UserCanceled ? kOpened : code;
}

}  // namespace rt
