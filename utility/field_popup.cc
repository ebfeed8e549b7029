/*
 * Builds and runs the pop-up menu for a screen field. fieldPopupMenu reads the screen's HELP$
 * value and the field's ";" list of entries, turns them into quoted captions for popupMenu, and
 * maps the chosen item back to an entry number, where 0 is the help page. A calculator name is
 * swapped for its built-in Accept dialog, and an Accept entry runs as a dialog whose last value is
 * stored into the field. Any other entry goes to the runner set by InstallLookupWindowRunner.
 */
#include "utility/field_popup.h"

#include <iterator>
#include <string>
#include <vector>

#include "foundation/error_latch.h"
#include "foundation/messages.h"
#include "foundation/separated_lists.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "params/parameter_blocks.h"
#include "params/parameter_names.h"
#include "platform/popup_menu.h"
#include "platform/windows.h"
#include "screens/dialog_window.h"
#include "screens/field_values.h"
#include "screens/field_window.h"
#include "screens/inline_dialog.h"

namespace rt {

namespace {

// Comma item 9 of an entry holds its caption.
constexpr uint16_t kCaptionItem = 9;
constexpr char kAcceptWord[] = "Accept";

// Null until InstallLookupWindowRunner is called; until then fieldPopupMenu answers 0 for lookup
// entries without running them.
LookupWindowRunner g_runner = nullptr;

// The entry's caption, or message 0073 with its number.
TextSlice Caption(TextSlice entry, uint16_t number) {
  const TextSlice caption = TrimText(ListItem(entry, ',', kCaptionItem), 3);
  if (!caption.empty()) return caption;
  // The number is the entry's 1-based position in the ";" list, filled into the message's first
  // placeholder.
  return FillFirst(MessageText(T("0073")), FormatText(8, "%u", number));
}

// "SALES" and field 7 give "SALES,7"; "SALES,1" gives "SALES,107".
TextSlice HelpReference(TextSlice help, uint16_t field) {
  // The length help.len + 8 leaves room for a comma and the up to five digits of a uint16_t field
  // number.
  return ListCount(help, ',') == 1
             ? FormatText(static_cast<uint16_t>(help.len + 8), "%s,%u", CText(help), field)
             : FormatText(static_cast<uint16_t>(help.len + 8), "%s%02u", CText(help), field);
}

Code ShowFieldHelp(TextSlice reference) {
  const Code code = ShowHelpPage(reference);
  // Codes below err::FirstError pass back unchanged. An error is not returned: the error text is
  // reset and a message box names the reference instead.
  if (code < err::FirstError) return code;
  SetErrorText(0, T(""), false);
  ShowMessage(JoinText(MessageText(T("0072")), T("\r\n"), reference), MessageText(T("0071")),
              box::kInfo);
  return 0;
}

// A field dialog ("Accept" and its field text): the last of its values,
// unquoted, goes into field n of the window.
Code AcceptIntoField(uint16_t window, uint16_t n, TextSlice entry, TextSlice title) {
  // sizeof counts the terminating NUL, hence the - 1 that skips exactly the word before trimming
  // the field text.
  const TextSlice fields = TrimText(SubText(entry, sizeof kAcceptWord - 1, 65535), 1);
  const DialogResult result = RunDialog(title, fields, dialogflag::kFitFields);
  // Cancelling is not an error: nothing is stored and 0 comes back.
  if (result.status == err::UserCanceled) return 0;
  if (result.status != 0) return result.status;
  const TextSlice values = TextOf(result.values);
  // ListCount is the index of the last comma item, so only the final value is taken.
  const TextSlice last = Unquote(TrimText(ListItem(values, ',', ListCount(values, ',')), 3));
  // The scope is held across StoreFieldValue so the value is stored in the scope of `window`.
  FieldWindowScope scope(window);
  return StoreFieldValue(valueflag::kTyped, n, last);
}

bool StartsWithWord(TextSlice text, const char* word) {
  // The first word ends at a space or a comma, and the comparison with `word` is exact and
  // case-sensitive.
  const TextSlice first = ListItem(ListItem(text, ' ', 1), ',', 1);
  return View(first) == word;
}

}  // namespace

uint16_t popupMenu(TextSlice captions, const platform::Point* at) {
  const uint16_t count = ListCount(captions, ',');
  std::vector<platform::MenuItem> items;
  for (uint16_t i = 1; i <= count; i++) {
    // Each caption's temporaries are released once it is copied into std::string.
    AreaMark mark;
    items.push_back(
        {kPopupFirstId + i - 1, std::string(View(Unquote(ListItem(captions, ',', i))))});
  }
  // The menu is raised by count cells; 3 items with cells 16 high lift it by 48.
  platform::Point where = at != nullptr ? *at : platform::CursorPosition();
  where.y -= static_cast<int32_t>(count) * platform::Cell().height;
  const uint32_t id = platform::PopupMenu(items, where);
  // Any identifier outside the items' range, including a dismissed menu, answers 0.
  return id >= kPopupFirstId && id < kPopupFirstId + count
             ? static_cast<uint16_t>(id - kPopupFirstId + 1)
             : 0;
}

void InstallLookupWindowRunner(LookupWindowRunner runner) {
  g_runner = runner;
}

Code fieldPopupMenu(uint16_t window) {
  const FieldSite site = SiteOf(window);
  if (site.screen == nullptr || site.window->current_field == 0) return 0;
  const uint16_t n = site.window->current_field;
  SysIntSet(sysvar::CurEdFld, static_cast<int16_t>(n));
  AreaMark mark;
  const TextSlice help = CopyText(ParameterValue(param::Help, 0, BlockText(*site.screen)));
  const ScreenField field = FieldAt(site, n);
  const TextSlice entries = CopyText(PartText(*site.screen, field.window));
  const uint16_t count = entries.empty() ? 0 : ListCount(entries, ';');
  // With help, item 1 maps to number 0 and item k to entry k - 1; without help, item k is entry k.
  const uint16_t first = help.empty() ? 1 : 0;  // choice 0 is the help page
  TextSlice captions = help.empty() ? T("") : MessageText(T("0070"));
  for (uint16_t i = 1; i <= count; i++) {
    const TextSlice caption = QuoteText(Caption(ListItem(entries, ';', i), i), '\'');
    captions = captions.empty() ? caption : JoinText(captions, T(","), caption);
  }
  // Help and 2 entries give 3 choices; no help and no entries give 0, and nothing is shown.
  const uint16_t choices = static_cast<uint16_t>(count + 1 - first);
  if (choices == 0) return 0;
  uint16_t chosen = 1;
  if (choices > 1) {
    const platform::Point field_at = platform::ScreenOrigin(field.control);
    // Without a control, popupMenu places the menu at the cursor.
    chosen = popupMenu(captions, field.control != 0 ? &field_at : nullptr);
    if (chosen == 0) return 0;
  }
  const uint16_t number = static_cast<uint16_t>(chosen - 1 + first);
  if (number == 0) return ShowFieldHelp(HelpReference(help, n));

  const TextSlice entry = TrimText(ListItem(entries, ';', number), 3);
  const TextSlice title = Caption(entry, number);
  // The entry's caption stays the dialog's title even when a calculator's dialog replaces the
  // entry.
  const uint16_t calculator = ListFind(T(kCalculators), TrimText(ListItem(entry, ',', 1), 3), ',');
  if (calculator != 0 && calculator <= std::size(kCalculatorDialogs)) {
    return AcceptIntoField(window, n, T(kCalculatorDialogs[calculator - 1]), title);
  }
  if (StartsWithWord(entry, kAcceptWord)) return AcceptIntoField(window, n, entry, title);
  if (g_runner == nullptr) return 0;
  const Code code = g_runner(entry);
  return code == 0 ? 32 : code;
}

}  // namespace rt
