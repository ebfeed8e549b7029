// Numbered messages, error texts, message boxes and the internal check.
//
// Every user-visible text of the runtime is a numbered message: built in, in
// English, and replaceable number by number by a language file
// "KV_LANG_xx.MSJ", which the first lookup loads for the whole run (see
// language_file.h). A message text is a view that stays valid for the whole
// run: into the built-in table, into the caller's reference, or into the
// loaded language texts. Texts are Windows-1252 bytes.
//
// Message boxes go to the platform stand-in until the window layer installs
// itself as their owner with SetMessageBoxOwner.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

inline constexpr const char kLanguageCodes[] = "EN,ES,FR,DE,IT";
inline constexpr const char kLanguageSuffixes[] = "_en,_es,_fr,_de,_it";

// The text of a reference: a 4-digit number («0012»), or a number with an
// inline default text («0012 Some text») that stands in when no language file
// holds the number. An unknown number gives an empty text.
TextSlice MessageText(TextSlice reference);

// The name of an error code ("File Not Found"); "Undefined" for codes that
// have none.
TextSlice ErrorName(Code code);
// The text shown for a code (65535: the latched error). Errors (128 and up)
// read «Error File Not Found(Streams): X.DAT»: message 0009, the name, the
// latched module and the error text of slot (9,9). Built on the string area;
// when the area cannot take it, the code's own text (message or name) alone.
TextSlice ErrorMessage(Code code);
// The text of a record status (1..120): its item of message 0023 ("Bad
// Key" for 5, "Repeated Key" for 6); empty for a status without one. A view
// or one new string-area entry.
TextSlice StatusMessage(Code status);

// Message box kinds: buttons, icon and default caption.
namespace box {
inline constexpr int kInfo = 0;         // OK, information, message 0014
inline constexpr int kWarning = 1;      // OK, exclamation, message 0012
inline constexpr int kOkCancel = 2;     // OK and Cancel, information, 0014
inline constexpr int kStop = 3;         // OK, stop, message 0013
inline constexpr int kRetryCancel = 4;  // Retry and Cancel, stop, 0012
inline constexpr int kYesNo = 5;        // Yes and No, information, 0014
inline constexpr int kYesNoCancel = 6;  // Yes, No and Cancel, information, 0014
inline constexpr int kNoYes = 7;        // Yes and No, No the default, information, 0014
}  // namespace box

// The button that closed a box; None when the box could not be shown.
enum class BoxButton { None, Ok, Cancel, Retry, Yes, No };

// Shows a box and waits for its answer. `owned` is false only for the
// internal-check box, which has no owner window.
using MessageBoxOwner = BoxButton (*)(TextSlice caption, TextSlice text, int kind, bool owned);
// Installs the owner of message boxes; null gives them back to the stand-in.
void SetMessageBoxOwner(MessageBoxOwner owner);
// The platform's box for `kind`: its buttons and icon, and the answer.
BoxButton ShowPlatformBox(TextSlice caption, TextSlice text, int kind);

// Shows a box of `kind`; an empty caption takes the kind's default. Gives the
// first letter of item 1 of message 0011 ('Y') for OK, Retry and Yes, of item
// 2 ('N') for No, 3 for Cancel, and 0 when the box could not be shown.
char ShowMessage(TextSlice text, TextSlice caption, int kind);
// A Yes/No box with the default caption; true for Yes. With `default_no`
// the box's default answer is No (a question whose Yes cannot be undone).
bool AskYesNo(TextSlice question, bool default_no = false);
// The error box: ErrorMessage(code), captioned with message 0012 (kind 1)
// below 128 and 0013 (kind 3) from 128 on; then the error text of slot (9,9)
// is emptied. Gives `code`.
Code ShowError(Code code);
// The last error of 128 or more that ShowError showed since the last call,
// or 0; the call forgets it. Tells a caller whose handler shows its own
// failures and answers 0 (the shell's action handler) what failed.
Code TakeShownError();

// Position of slot (0,4) in kLanguageCodes (1..5), or 0.
uint16_t LanguageIndex();
// Slot (0,4) becomes "EN".
Code SetDefaultLanguage();
// The name with the language suffix before its first extension («HELP.HLP»
// with EN gives «HELP_en.HLP»; «A.B.C» gives «A_en.B.C»; a folder part is left
// alone), built on the string area. Index 65535 is the current language; 0,
// or an index with no language, gives the name itself.
TextSlice LanguageFileName(TextSlice name, uint16_t index);

// Internal consistency check. When `condition` is false: a stop box with the
// text and the caption "Assertion Fail", the text appended to
// "assertions.log" in the current folder with the error-log banner, and the
// process ends at once, abnormally, with no teardown.
void Assert(bool condition, TextSlice text);

}  // namespace rt
