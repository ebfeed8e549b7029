/*
 * Turns numbered message references into texts and shows them in message boxes. A reference
 * resolves first to the loaded language file's text, then to its own inline default, then to the
 * built-in table. ErrorMessage builds an error line on the string area from those texts, the
 * latched error and the error text of slot (9,9). Every box goes through ShowBox, which calls the
 * owner installed by SetMessageBoxOwner or, while there is none, the platform box; ShowMessage
 * turns the button pressed into a letter of message 0011. ShowError keeps the last error it showed
 * in g_shown_error until TakeShownError reads and clears it.
 */
#include "foundation/messages.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "foundation/codes.h"
#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/error_log.h"
#include "foundation/language_file.h"
#include "foundation/memory.h"
#include "foundation/message_table.h"
#include "foundation/separated_lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "platform/message_box.h"

namespace rt {
namespace {

MessageBoxOwner g_box_owner = nullptr;
Code g_shown_error = 0;  // see TakeShownError

BoxButton StandInBox(TextSlice caption, TextSlice text, int kind, bool) {
  return ShowPlatformBox(caption, text, kind);
}

BoxButton ShowBox(TextSlice caption, TextSlice text, int kind, bool owned) {
  return (g_box_owner != nullptr ? g_box_owner : StandInBox)(caption, text, kind, owned);
}

// Warning and retry boxes get 0012, stop boxes 0013, and every other kind, unknown ones included,
// 0014.
TextSlice DefaultCaption(int kind) {
  switch (kind) {
    case box::kWarning:
    case box::kRetryCancel:
      return MessageText(T("0012"));
    case box::kStop:
      return MessageText(T("0013"));
    default:
      return MessageText(T("0014"));
  }
}

// The first letter of item `item` of message 0011 ("Yy,Nn"): the answer for
// yes (1) or no (2). A translation that leaves the item empty keeps the
// built-in letter, so that no answer can read as "not shown".
char AnswerLetter(uint16_t item) {
  // With the built-in «Yy,Nn», item 1 is «Yy» and gives 'Y'.
  TextSlice letters = ListItem(MessageText(T("0011")), ',', item);
  if (letters.empty()) letters = ListItem(BuiltInMessage(T("0011")), ',', item);
  return letters.ptr[0];
}

}  // namespace

// Starts from an OK button with the information icon and changes only what the kind needs; an
// unknown kind keeps the OK button but shows no icon.
BoxButton ShowPlatformBox(TextSlice caption, TextSlice text, int kind) {
  using platform::BoxIcon;
  using platform::BoxKind;
  BoxKind buttons = BoxKind::Ok;
  BoxIcon icon = BoxIcon::Information;
  switch (kind) {
    case box::kInfo:
      break;
    case box::kWarning:
      icon = BoxIcon::Exclamation;
      break;
    case box::kOkCancel:
      buttons = BoxKind::OkCancel;
      break;
    case box::kStop:
      icon = BoxIcon::Stop;
      break;
    case box::kRetryCancel:
      buttons = BoxKind::RetryCancel;
      icon = BoxIcon::Stop;
      break;
    case box::kYesNo:
      buttons = BoxKind::YesNo;
      break;
    case box::kYesNoCancel:
      buttons = BoxKind::YesNoCancel;
      break;
    case box::kNoYes:
      buttons = BoxKind::NoYes;
      break;
    default:
      icon = BoxIcon::None;
      break;
  }
  switch (platform::MessageBox(View(caption), View(text), buttons, icon)) {
    case platform::BoxAnswer::Ok:
      return BoxButton::Ok;
    case platform::BoxAnswer::Cancel:
      return BoxButton::Cancel;
    case platform::BoxAnswer::Retry:
      return BoxButton::Retry;
    case platform::BoxAnswer::Yes:
      return BoxButton::Yes;
    case platform::BoxAnswer::No:
      return BoxButton::No;
  }
  // Any answer outside the five mapped ones reads as None, the same as a box that could not be
  // shown.
  return BoxButton::None;
}

TextSlice MessageText(TextSlice reference) {
  if (reference.is_error()) return reference;
  // The number comes from the first four characters; when it reads as 0, the language file is not
  // consulted.
  const int16_t n = TextToInt(SubText(reference, 0, 4));
  if (n != 0) {
    const TextSlice translated = TranslatedMessage(n);
    if (!translated.is_error()) return translated;
    // Skips the number and one separator, so «0012 Some text» gives «Some text».
    if (reference.len > 4) return SubText(reference, 5, NotFound);
  }
  return BuiltInMessage(reference);
}

TextSlice StatusMessage(Code status) {
  if (status == err::Ok || status > err::LastWarning) return T("");
  // Items 3 and 4 of the built-in 0023 are empty, so statuses 3 and 4 also give an empty text.
  return ListItem(MessageText(T("0023")), ',', status);
}

TextSlice ErrorMessage(Code code) {
  const uint32_t latched = LatchedError();
  // The latched value holds the code in its low 16 bits and the module number in its high 16 bits;
  // the code Any takes the latched code whenever one is set.
  if (code == err::Any && (latched & 0xFFFF) != 0) code = static_cast<Code>(latched & 0xFFFF);
  const TextSlice error_text =
      MemoryReady() ? EnvGet(slot::kMessagesGroup, slot::kErrorText) : TextSlice{};

  TextSlice base = ErrorName(code);
  if (code == err::Ok) {
    base = MessageText(T("0005"));
  } else if (code <= err::LastWarning) {
    base = MessageText(T("0008"));
  } else if ((code == err::Undefined || code == err::BadUserData) && !error_text.empty()) {
    base = error_text;
  }

  TextSlice prefix;
  TextSlice module;
  TextSlice separator;
  TextSlice detail;
  if (code >= err::FirstError) {
    prefix = MessageText(T("0009"));
    const uint16_t m = static_cast<uint16_t>(latched >> 16);
    if (m != 0) module = ListItem(T(kModuleList), ',', m);
    if (!error_text.empty()) {
      separator = T(": ");
      detail = error_text;
    }
  }
  const TextSlice open = module.empty() ? TextSlice{} : T("(");
  const TextSlice close = module.empty() ? TextSlice{} : T(")");
  const TextSlice parts[] = {prefix, base, open, module, close, separator, detail};
  uint32_t total = 0;
  for (TextSlice p : parts) total += p.len;
  // The error text lies in the environment arena, which the push leaves alone.
  char* at =
      total <= kMaxTextLength ? PushBytesAddress(static_cast<uint16_t>(total), 255) : nullptr;
  // When the line cannot be built, the base is given alone, except that the code's name replaces a
  // base that is the slot's error text itself.
  if (at == nullptr) return base.ptr == error_text.ptr ? ErrorName(code) : base;
  uint32_t used = 0;
  for (TextSlice p : parts) {
    std::memcpy(at + used, p.ptr, p.len);
    used += p.len;
  }
  return MakeText(at, total);
}

void SetMessageBoxOwner(MessageBoxOwner owner) {
  g_box_owner = owner;
}

char ShowMessage(TextSlice text, TextSlice caption, int kind) {
  // An error text carries its code in len, so the code's name is shown in its place.
  if (text.is_error()) text = ErrorName(text.len);
  if (caption.is_error() || caption.empty()) caption = DefaultCaption(kind);
  switch (ShowBox(caption, text, kind, true)) {
    case BoxButton::Ok:
    case BoxButton::Retry:
    case BoxButton::Yes:
      return AnswerLetter(1);
    case BoxButton::No:
      return AnswerLetter(2);
    case BoxButton::Cancel:
      // 3 for Cancel is never a letter, so it can never equal the yes or no answer.
      return 3;
    case BoxButton::None:
      break;
  }
  return 0;
}

bool AskYesNo(TextSlice question, bool default_no) {
  return ShowMessage(question, TextSlice{}, default_no ? box::kNoYes : box::kYesNo) ==
         AnswerLetter(1);
}

Code TakeShownError() {
  const Code code = g_shown_error;
  g_shown_error = 0;
  return code;
}

Code ShowError(Code code) {
  // Releasing to this mark frees the string-area entries that the error line and its caption took,
  // once the box has closed.
  const uint16_t mark = Mark();
  const bool error = code >= err::FirstError;
  if (error) g_shown_error = code;
  ShowMessage(ErrorMessage(code), MessageText(T(error ? "0013" : "0012")),
              error ? box::kStop : box::kWarning);
  Release(mark);
  // Emptied, not removed: removing would move the log file name of (9,10)
  // down into the error text.
  if (MemoryReady() && EnvCount(slot::kMessagesGroup) > slot::kErrorText) {
    EnvSet(slot::kMessagesGroup, slot::kErrorText, TextSlice{});
  }
  return code;
}

uint16_t LanguageIndex() {
  if (!MemoryReady()) return 0;
  // Gives the 1-based position, so «ES» gives 2; a code that is not in the list gives 0.
  return ListFind(T(kLanguageCodes), EnvGet(0, slot::kLanguage), ',');
}

Code SetDefaultLanguage() {
  return EnvSet(0, slot::kLanguage, ListItem(T(kLanguageCodes), ',', 1));
}

TextSlice LanguageFileName(TextSlice name, uint16_t index) {
  if (name.is_error()) return name;
  if (index == NotFound) index = LanguageIndex();
  const TextSlice suffix = index == 0 ? TextSlice{} : ListItem(T(kLanguageSuffixes), ',', index);
  if (suffix.empty()) return name;
  // The suffix goes before the first dot after the last \, / or :, so a dot in a folder name is
  // passed over: «C:\APP.1\HELP.HLP» with index 2 gives «C:\APP.1\HELP_es.HLP».
  const uint16_t folder_end = FindLastAnyChar(name, T("\\/:"), true);
  const uint16_t start = folder_end == NotFound ? 0 : static_cast<uint16_t>(folder_end + 1);
  uint16_t dot = FindCharFrom(name, start, '.', true);
  // With no dot, the suffix goes at the end of the name.
  if (dot == NotFound) dot = name.len;
  AreaMark mark;
  const TextSlice stem = ConcatText(SubText(name, 0, dot), suffix);
  return mark.Result(ConcatText(stem, SubText(name, dot, NotFound)));
}

void Assert(bool condition, TextSlice text) {
  if (condition) return;
  ShowBox(T("Assertion Fail"), text, box::kStop, false);
  ErrorLogEntry(text, T(kAssertionLog));
  // Nothing after this point runs, so MemoryShutdown's hooks and leak check are skipped.
  std::abort();
}

}  // namespace rt
