/*
 * Runs an inline field dialog as a modal data-capture window and gives back its values. RunDialog
 * puts in a geometry sized to the fields, creates the window, builds the fields, installs
 * dialogCommand with a hook that points at a DialogRun on its own stack, adds the OK button and
 * loads the values. It then disables the owner and runs the message loop until the window closes.
 * Finish, reached through that hook, reads the values while the fields still exist and marks the
 * run finished. editFlagBits builds a check-box field text from a variable's bits and writes the
 * confirmed boxes back.
 */
#include "screens/dialog_window.h"

#include <algorithm>
#include <string>

#include "foundation/error_latch.h"
#include "foundation/lists.h"
#include "foundation/messages.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "platform/windows.h"
#include "screens/action_buttons.h"
#include "screens/geometry.h"
#include "screens/inline_fields.h"
#include "screens/screen_windows.h"
#include "windows/message_loop.h"

namespace rt {

namespace {

constexpr uint16_t kCaptureKind = 3;
constexpr uint8_t kCancel = 21;
constexpr int16_t kEscClass = 3;
constexpr Code kCloseAnswer = 24;
constexpr uint16_t kMostBits = 16;
constexpr uint16_t kOkRows = 2;  // below the fields: the OK button's row

struct DialogRun {
  std::string fields;
  DialogResult result;
  bool finished = false;
};

// Confirmed or cancelled: the values are taken while the fields are there.
Code Finish(uintptr_t context, uint16_t command) {
  // The context is the address of RunDialog's DialogRun, which lives as long as the message loop
  // that calls this.
  DialogRun& run = *reinterpret_cast<DialogRun*>(context);
  const auto key_class =
      static_cast<uint16_t>(command == kCancel ? kEscClass : SysIntGet(sysvar::LastKey));
  DialogResult r = confirmDialog(TextOf(run.fields), key_class);
  // A value error other than cancellation is shown and answered with 0, not kCloseAnswer, so the
  // dialog stays up.
  if (r.status != 0 && r.status != err::UserCanceled) {
    ShowError(r.status);  // the operator corrects the value
    return 0;
  }
  run.result = std::move(r);
  run.finished = true;
  return kCloseAnswer;
}

// Room for the fields and their labels, margins 0, 1 and 2.
ScreenGeometry DialogGeometry(TextSlice fields, uint16_t flags) {
  ScreenGeometry g{30, 4, 0, 1, 2, 0};
  InlineScreen dialog;
  // A field text that fails to read keeps the default 30 by 4 size.
  if (ReadInlineFields(fields, (flags & dialogflag::kOneLine) != 0, &dialog) != 0) return g;
  for (const ScreenField& f : dialog.source.fields) {
    // Width is each field's end plus 2 and height each row plus room for the OK row: a field at
    // column 20, 15 wide, needs 37 columns.
    g.columns =
        std::max<uint16_t>(g.columns, static_cast<uint16_t>(f.column + f.display_width + 2));
    g.rows = std::max<uint16_t>(g.rows, static_cast<uint16_t>(f.row + kOkRows));
  }
  return g;
}

// Keeps the opener disabled while the dialog is up.
class OwnerDisabled {
 public:
  explicit OwnerDisabled(WindowHandle owner) : owner_(owner) {
    if (owner_ != 0) platform::EnableWindow(owner_, false);
  }
  ~OwnerDisabled() {
    if (owner_ != 0) platform::EnableWindow(owner_, true);
  }
  OwnerDisabled(const OwnerDisabled&) = delete;
  OwnerDisabled& operator=(const OwnerDisabled&) = delete;

 private:
  WindowHandle owner_;
};

}  // namespace

DialogResult RunDialog(TextSlice title, TextSlice fields, uint16_t flags) {
  DialogRun run;
  run.fields.assign(View(fields));
  DialogHook hook{&Finish, reinterpret_cast<uintptr_t>(&run)};
  // The geometry is saved and restored at the end, and no path returns early in between.
  const ScreenGeometry kept = CurrentGeometry();
  CurrentGeometry() = DialogGeometry(fields, flags);
  const WindowHandle owner = TopWindow();
  const ScreenWindowResult created = CreateScreenWindow(kCaptureKind, 0, title);
  Code code = created.code;
  WindowHandle window = 0;
  if (code == 0) {
    window = ScreenWindowAt(created.index)->window;
    // Each setup step runs only when every earlier step gave 0.
    code = buildDialog(fields, flags);
    if (code == 0) {
      SetActionHandler(created.index, &dialogCommand, nullptr, reinterpret_cast<uintptr_t>(&hook));
      code = AddOkButton(window);
    }
    if (code == 0) code = loadDialogValues(fields);
  }
  if (code == 0) {
    // The owner is disabled only while the loop runs; the destructor enables it again before the
    // window is closed.
    OwnerDisabled disabled(owner);
    ShowScreenWindow(created.index);
    RunMessageLoop(window);
  }
  // The window is closed here only if it is still a screen window, since it may have been closed
  // during the loop.
  if (window != 0 && ScreenWindowOf(window) != nullptr) CloseScreenWindow(window);
  CurrentGeometry() = kept;
  // A setup error wins; otherwise a loop that ended without Finish counts as cancelled (122).
  if (code != 0)
    run.result.status = code;
  else if (!run.finished)
    run.result.status = err::UserCanceled;
  return run.result;
}

Code editFlagBits(TextSlice title, TextSlice captions, uint16_t variable) {
  const uint16_t n = ListCount(captions, ',');
  if (n == 0) return 0;
  // More than 16 captions cannot map to a 16-bit variable, so this answers 163.
  if (n > kMostBits) return SetErrorText(err::BadInputData, captions, false);
  auto bits = static_cast<uint16_t>(SysIntGet(variable));
  std::string fields;
  for (uint16_t i = 1; i <= n; i++) {
    AreaMark mark;
    const std::string label = std::string(View(TrimText(ListItem(captions, ',', i), 3))) + ":";
    const TextSlice quoted = QuoteText(TextOf(label), '\'');
    if (quoted.is_error()) return SliceStatus(quoted);
    if (i > 1) fields += ',';
    // Each field is the quoted label, a fixed field spec and the bit's value. With bits 2, the
    // first box starts as 0 and the second as 1.
    fields.append(View(quoted)).append(":'L1'::");
    fields += (bits >> (i - 1)) & 1 ? '1' : '0';
  }
  const DialogResult r = RunDialog(title, TextOf(fields), 0);
  if (r.status != 0) return r.status;
  AreaMark mark;
  for (uint16_t i = 1; i <= n; i++) {
    // Values come back in caption order; any nonzero value sets that box's bit, and anything else
    // clears it.
    const TextSlice value = TrimText(Unquote(ListItem(TextOf(r.values), ',', i)), 3);
    const auto bit = static_cast<uint16_t>(1u << (i - 1));
    bits = static_cast<uint16_t>(TextToInt(value) != 0 ? bits | bit : bits & ~bit);
  }
  // The variable is written only after a confirmed dialog; a cancel returned above.
  SysIntSet(variable, static_cast<int16_t>(bits));
  return 0;
}

}  // namespace rt
