/*
 * Builds an inline dialog's screen in the current screen window, loads its default or remembered
 * values, answers its commands while it is open, and turns the entered values into a result when
 * it closes. buildDialog reads the field text and builds the screen under the dialog's parameter
 * block, then adds labels and controls. loadDialogValues stores each value while an _AUXSTAT bit
 * is set. dialogCommand routes OK, cancel, close and help, and passes everything else to the
 * default field handler. confirmDialog assigns variables and fills slots (9,7) and (9,1).
 */
#include "screens/inline_dialog.h"

#include <algorithm>

#include "expr/evaluate.h"
#include "expr/scanner.h"
#include "format/numeric_input.h"
#include "foundation/callbacks.h"
#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/lists.h"
#include "foundation/messages.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "params/parameter_blocks.h"
#include "params/parameter_names.h"
#include "screens/build_screen.h"
#include "screens/field_commands.h"
#include "screens/field_values.h"
#include "screens/inline_fields.h"
#include "screens/open_screen.h"

namespace rt {

namespace {

constexpr uint8_t kOkParameter = 100;
constexpr uint16_t kLoadingDefaults = 0x40;  // _AUXSTAT bit while defaults load
constexpr int16_t kEscClass = 3;
// Close's answer when the window has no hook, or the hook has no callback: the result that closes
// the window.
constexpr Code kCloseAnswer = 24;
// The minimum row count a fitted dialog gets.
constexpr uint16_t kFittedRows = 25;
constexpr uint8_t kCancel = 21;
// Control id of field 1; field n's control is 2000 + n - 1.
constexpr int32_t kFirstFieldId = 2000;

// Null until InstallDialogHelpPage is called; until then ShowHelpPage answers 0.
DialogHelpPage g_help_page = nullptr;

using HelpHandler = Code (*)(WindowHandle window);

// Enter, Tab, Ctrl+End, F9... : the classes whose class bits hold 0x02 or 0x40.
bool Confirms(uint16_t key_class) {
  return key_class == 0 || key_class == 9 || key_class == 28 || key_class == 29 || key_class == 32;
}

bool IsPlainVariable(uint16_t kind) {
  return kind == kinds::Integer || kind == kinds::TextVariable || kind == kinds::NumberVariable;
}

// A number as the operator may type it: digits, one decimal point or comma,
// a leading minus, blanks around.
bool ReadsAsNumber(TextSlice value) {
  value = TrimText(value, 3);
  if (value.empty()) return false;
  bool digit = false, point = false;
  for (uint16_t i = 0; i < value.len; i++) {
    const char c = value.ptr[i];
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if ((c == '.' || c == ',') && !point) {
      point = true;
    } else if (!(c == '-' && i == 0)) {
      return false;
    }
  }
  // A lone '-' or '.' has no digit and fails; '-12,5' passes, '1.2.3' fails at its second point
  // and '12-' at its minus.
  return digit;
}

// Runs the screen's ON_CONFIRM$ or ON_CANCEL$ as a text: a value
// "SCRBACK=NAME" puts the whole values area into text variable NAME.
Code RunDialogStatement(const ScreenWindow& window, uint16_t parameter) {
  // With no screen, or an empty ON_CONFIRM$/ON_CANCEL$ value, nothing runs and the result is 0.
  const ScreenDef* screen = ScreenAt(window.screen);
  if (screen == nullptr) return 0;
  AreaMark mark;
  const TextSlice statement = CopyText(ParameterValue(parameter, 0, BlockText(*screen)));
  if (statement.empty()) return 0;
  const TextSlice value = evaluateText(statement);
  if (value.is_error()) return SliceStatus(value);
  // Only a value with SCRBACK= at position 0 copies the values; any other result, NotFound
  // included, is discarded.
  if (FindText(value, T("SCRBACK="), true) != 0) return 0;
  const TextSlice values = MakeText(
      window.buffer.data(),
      std::min<uint32_t>(screen->values_length, static_cast<uint32_t>(window.buffer.size())));
  // The text after the eight characters of "SCRBACK=" names the variable: "SCRBACK= TOTALS"
  // assigns to TOTALS once trimmed.
  return assignFromInput(TrimText(SubText(value, 8, value.len), 3), CopyText(values), true);
}

// The statement, then the hook; the statement's error wins.
Code Close(ScreenWindow& window, uint8_t number, uint16_t parameter) {
  // The statement and the hook both run even when the statement fails; a nonzero statement status
  // then replaces the hook's answer.
  const Code statement = RunDialogStatement(window, parameter);
  const auto* hook = reinterpret_cast<const DialogHook*>(window.data);
  const Code answer =
      hook != nullptr && hook->call != nullptr ? hook->call(hook->context, number) : kCloseAnswer;
  return statement != 0 ? statement : answer;
}

Code Confirm(ScreenWindow& window, uint8_t number) {
  // OK may be pressed without the field losing the focus: what it holds counts.
  if (window.current_field != 0) {
    // The focused field's control id is kFirstFieldId + n - 1; a refused store returns before the
    // close statement or hook runs.
    if (Code code = StoreTypedText(kFirstFieldId + window.current_field - 1)) return code;
  }
  // The last key is reset to 0, which is a confirming class.
  SysIntSet(sysvar::LastKey, 0);
  return Close(window, number, param::OnConfirm);
}

// The application's help handler, else the page "HELP$,field".
Code Help(const ScreenWindow& window) {
  // A handler in callback slot 22 takes precedence over the HELP$ page.
  if (const auto handler = CallbackGetAs<Code(WindowHandle)>(kDialogHelpSlot)) {
    return handler(window.window);
  }
  const ScreenDef* screen = ScreenAt(window.screen);
  if (screen == nullptr) return 0;
  AreaMark mark;
  const TextSlice name = ParameterValue(param::Help, 0, BlockText(*screen));
  // The reference is "NAME,n", with n the current field (0 when none); len + 8 leaves room for the
  // comma and up to five digits.
  return ShowHelpPage(
      FormatText(static_cast<uint16_t>(name.len + 8), "%s,%u", CText(name), window.current_field));
}

}  // namespace

void InstallDialogHelpPage(DialogHelpPage page) {
  g_help_page = page;
}

Code ShowHelpPage(TextSlice reference) {
  return g_help_page != nullptr ? g_help_page(reference) : 0;
}

Code buildDialog(TextSlice fields, uint16_t flags) {
  const uint16_t index = CurrentWindowIndex();
  Assert(index != kNoWindow, T("AcceptWinSelect"));
  InlineScreen dialog;
  if (Code code = ReadInlineFields(fields, (flags & dialogflag::kOneLine) != 0, &dialog)) {
    return code;
  }
  ScreenSource& source = dialog.source;
  // Keeps the low byte of _SCRSTAT and adds the inline flag, which gives an out-of-range field
  // lookup status 124.
  source.screen_status =
      static_cast<uint8_t>((SysIntGet(sysvar::ScrStat) & 0xFF) | scrstat::kInline);
  ScreenGeometry geometry = CurrentGeometry();
  if (flags & dialogflag::kFitFields) {
    uint16_t bottom = 0;
    // Fitting: if the lowest field is on row 30, the dialog gets 31 rows; if fields only reach row
    // 10, it still gets 25.
    for (const ScreenField& f : source.fields) bottom = std::max<uint16_t>(bottom, f.row + 1);
    geometry.rows = std::max(bottom, kFittedRows);
  }
  source.geometry = geometry;
  uint16_t screen = kNoScreen;
  {
    // The braces limit the dialog's parameter block (the text after " /") to the screen build.
    const Code pushed = EnvPush(kParameterStack, TextOf(dialog.block));
    if (pushed != 0) return pushed;
    ParameterBlockScope block(pushed);
    if (Code code = BuildScreen(std::move(source), TextOf(dialog.key_name), &screen)) return code;
  }
  ScreenWindow& window = *ScreenWindowAt(index);
  AttachScreen(window, screen);
  // The dialog's geometry becomes current before the window is fitted and before the labels are
  // laid out with it.
  CurrentGeometry() = geometry;
  FitScreenWindow(window.window);
  // Each label just before its field.
  for (uint16_t i = 1; i <= dialog.labels.size(); i++) {
    const InlineLabel& l = dialog.labels[i - 1];
    if (!(flags & dialogflag::kOneLine)) {
      AddScreenLabel(window.window, geometry, l.row, l.column, TextOf(l.text));
    }
    // Controls are added in field order 1..n even in one-line mode, where labels are skipped; the
    // first failure stops the rest.
    if (Code code = AddFieldControl(i)) return code;
  }
  AreaMark mark;
  const TextSlice list = CopyText(InlineFieldList(fields));
  // When the same field list is reopened, slot (9,7) is kept, so loadDialogValues can offer its
  // entries again.
  if (View(list) != View(EnvGet(dialogslot::kGroup, dialogslot::kFieldList))) {
    EnvSet(dialogslot::kGroup, dialogslot::kValues, T(""));
    EnvSet(dialogslot::kGroup, dialogslot::kFieldList, list);
  }
  return 0;
}

Code loadDialogValues(TextSlice fields) {
  const ScreenDef* screen = ScreenAt(CurrentScreen());
  if (screen == nullptr) return err::ScreenStructError;
  // The bit's previous state is restored afterwards, so a nested load leaves it set for the outer
  // one.
  const bool kept = SysIntTest(sysvar::AuxStat, kLoadingDefaults);
  SysIntSetBits(sysvar::AuxStat, kLoadingDefaults, true);
  const auto n = static_cast<uint16_t>(screen->fields.size());
  Code code = 0;
  // The first failing field ends the loop, and later fields keep what they held.
  for (uint16_t i = 1; i <= n && code == 0; i++) {
    AreaMark mark;
    const TextSlice given = InlineFieldItem(fields, i, 4);
    const TextSlice value =
        !given.empty() ? evaluateText(given)
                       : NormalizeWord(ListItem(
                             CopyText(EnvGet(dialogslot::kGroup, dialogslot::kValues)), ',', i));
    code = value.is_error() ? SliceStatus(value) : StoreFieldValue(valueflag::kTyped, i, value);
  }
  SysIntSetBits(sysvar::AuxStat, kLoadingDefaults, kept);
  return code;
}

Code dialogCommand(ScreenWindow& window, uint16_t command) {
  // The low byte is the command and the high byte its parameter: 0x6419 is command 25 with
  // parameter 100, which is OK.
  const auto number = static_cast<uint8_t>(command & 0xFF);
  const auto parameter = static_cast<uint8_t>(command >> 8);
  switch (number) {
    case command::kHelp:
      return Help(window);
    case fieldcommand::kAction:
      // Actions on a dialog's fields are no record actions: only OK is taken.
      return parameter == kOkParameter ? Confirm(window, number) : err::BadInputData;
    case command::kWindowClose:
      // After a confirming key the close keeps that key class; otherwise the key is forced to
      // class 3, for which confirmDialog returns 122.
      if (!Confirms(static_cast<uint16_t>(SysIntGet(sysvar::LastKey)))) {
        SysIntSet(sysvar::LastKey, kEscClass);
      }
      return Close(window, number, param::OnCancel);
    case kCancel:
      return Close(window, number, param::OnCancel);
    case fieldcommand::kShowAlarm:
      ShowError(err::BadUserData);
      return 0;
    default:
      break;
  }
  const Code code = DefaultFieldCommand(command);
  // A move past the last field confirms exactly like OK.
  if (code == kEndOfFields) return Confirm(window, number);
  // A refused move has shown its message already (command 30).
  if (code == err::BadUserData || code == err::BadInputData) return 0;
  return code;
}

DialogResult confirmDialog(TextSlice fields, uint16_t key_class) {
  DialogResult r;
  r.key_class = key_class;
  // The condition slot is emptied first, so a cancelled or failed dialog leaves no condition
  // behind, while (9,7) keeps its old values.
  EnvSet(dialogslot::kGroup, dialogslot::kCondition, T(""));
  if (!Confirms(key_class)) {
    r.status = err::UserCanceled;
    return r;
  }
  const ScreenDef* screen = ScreenAt(CurrentScreen());
  // Without a screen n is 0, giving empty lists and status 0.
  const auto n = static_cast<uint16_t>(screen != nullptr ? screen->fields.size() : 0);
  for (uint16_t i = 1; i <= n && r.status == 0; i++) {
    AreaMark mark;
    TextSlice target = InlineFieldItem(fields, i, 3);
    // The target defaults to the label item, such as "NAME{CLIENTS}" when item 3 is absent.
    if (target.empty()) target = InlineFieldItem(fields, i, 1);
    if (target.empty()) {
      r.status = err::BadInputData;
      break;
    }
    const ExpCursor start = init(target);
    // Scanning gives the target's kind and whether an operator follows it, as in
    // "NAME{CLIENTS}==".
    const ExpCursor c = start.error != 0 ? start : scan(start);
    if (c.error != 0) {
      r.status = c.error;
      break;
    }
    const bool text_target = (c.kind & kinds::Text) != 0;
    const bool compared = c.op != ops::None;
    // Flags 0 return the current value from the values area, padded to the field's length.
    const TextSlice value = FieldValue(0, i);
    if (value.is_error()) {
      r.status = SliceStatus(value);
      break;
    }
    // The blanks that pad the field are no part of what was entered.
    const TextSlice trimmed = TrimText(value, 2);
    const TextSlice variable = InlineFieldItem(fields, i, 5);
    // Item 5 names the receiver; otherwise a bare integer, text or number variable receives the
    // value, but a compared target never does.
    if (!variable.empty()) {
      r.status = assignFromInput(variable, trimmed, false);
    } else if (!compared && IsPlainVariable(c.kind)) {
      r.status = assignFromInput(tokenText(c), trimmed, false);
    }
    if (r.status != 0) break;
    // Text targets add their trimmed value to the list, and others add the value as stored.
    const TextSlice quoted = QuoteText(text_target ? trimmed : value, '\'');
    if (quoted.is_error()) {
      r.status = SliceStatus(quoted);
      break;
    }
    if (!r.values.empty()) r.values += ',';
    r.values += View(quoted);
    // An empty entry adds no term, so a blank field leaves the condition unchanged.
    if (!compared || trimmed.empty()) continue;
    // A value for a numeric target must be a number: it becomes part of
    // an expression, never code.
    TextSlice operand;
    if (text_target) {
      operand = QuoteText(trimmed, '\'');
    } else if (ReadsAsNumber(value)) {
      operand = cleanNumericInput(value);
    } else {
      r.status = SetErrorText(err::BadInputData, trimmed, false);
      break;
    }
    if (operand.is_error()) {
      r.status = SliceStatus(operand);
      break;
    }
    if (!r.condition.empty()) r.condition += "&&";
    // A term is the target followed by its operand: "AMOUNT>=" with 12,5 typed gives AMOUNT>=
    // followed by cleanNumericInput's form of 12,5.
    r.condition.append(View(target)).append(View(operand));
  }
  // Class 32 is cleared from the last key whatever the outcome.
  if (key_class == 32) SysIntSet(sysvar::LastKey, 0);
  if (r.status == 0) {
    EnvSet(dialogslot::kGroup, dialogslot::kValues, TextOf(r.values));
    EnvSet(dialogslot::kGroup, dialogslot::kCondition, TextOf(r.condition));
  }
  return r;
}

}  // namespace rt
