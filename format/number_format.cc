#include "format/number_format.h"

#include <cstring>

#include "foundation/env_slots.h"
#include "foundation/lists.h"
#include "foundation/message_table.h"
#include "foundation/text.h"

namespace rt {

namespace {

// The user's parameters point into a copy of slot (0,0), which later changes
// of any slot would move.
struct FormatEnvironment {
  char text[kNumberFormatText];
  NumberFormat user;
  TextSlice month_names;
  bool set = false;
};

FormatEnvironment g_format;

// Item n of the quoted list that follows the two separators, unquoted; the
// fallback when it is missing or empty.
TextSlice QuotedItem(TextSlice params, uint16_t n, TextSlice fallback) {
  TextSlice item = Unquote(ListItem(SubText(params, 2, NotFound), ',', n));
  return item.empty() ? fallback : item;
}

NumberFormat Parse(TextSlice params, const NumberFormat& fallback) {
  NumberFormat f = fallback;
  if (params.len >= 2) {
    f.decimal = params.ptr[0];
    f.thousands = params.ptr[1];
  }
  f.numeric_chars = QuotedItem(params, 1, fallback.numeric_chars);
  f.yes_no_letters = QuotedItem(params, 2, fallback.yes_no_letters);
  f.yes_no_words = QuotedItem(params, 3, fallback.yes_no_words);
  return f;
}

const NumberFormat& BuiltIn() {
  static const NumberFormat builtin = Parse(BuiltInMessage(T("0019")), NumberFormat{});
  return builtin;
}

}  // namespace

Code NumberFormatInit() {
  TextSlice slot = EnvGet(0, slot::kNumberFormat);
  if (slot.len > kNumberFormatText) return err::StringTooLong;
  std::memcpy(g_format.text, slot.ptr, slot.len);
  TextSlice copy = MakeText(g_format.text, slot.len);
  g_format.user = Parse(ListItem(copy, '\0', 1), BuiltIn());
  g_format.month_names = FirstNonEmpty(ListItem(copy, '\0', 2), BuiltInMessage(T("0117")));
  g_format.set = true;
  return err::Ok;
}

const NumberFormat& numberFormat(bool builtin) {
  return builtin || !g_format.set ? BuiltIn() : g_format.user;
}

TextSlice monthNames() {
  return g_format.set ? g_format.month_names : BuiltInMessage(T("0117"));
}

}  // namespace rt
