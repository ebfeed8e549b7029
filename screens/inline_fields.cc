#include "screens/inline_fields.h"

#include <algorithm>

#include "data/dictionary.h"
#include "expr/evaluate.h"
#include "foundation/error_latch.h"
#include "foundation/lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"

namespace rt {

namespace {

constexpr uint16_t kKeyNameLength = 8;

// The number after "/ROW" or "/COL" and one separator, or 0.
uint16_t Placement(TextSlice item, const char* word) {
  const uint16_t at = FindText(item, T(word), true);
  if (at == NotFound) return 0;
  const int16_t n = TextToInt(SubText(item, at + 5, 5));
  return n > 0 ? static_cast<uint16_t>(n) : 0;
}

// The item without its "/ROW n" and "/COL n".
TextSlice WithoutPlacements(TextSlice item) {
  const uint16_t at = std::min(FindText(item, T("/ROW"), false), FindText(item, T("/COL"), false));
  return at == NotFound ? item : SubText(item, 0, at);
}

// The field list with the commas inside "{row,col}" made \x01, so that
// they do not split it.
std::string ProtectPlaces(TextSlice fields) {
  std::string text(View(fields));
  char quote = 0;
  bool in_place = false;
  for (char& c : text) {
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (c == '{') {
      in_place = true;
    } else if (c == '}') {
      in_place = false;
    } else if (c == ',' && in_place) {
      c = '\x01';
    }
  }
  return text;
}

// Text of an expression item: evaluated, or empty.
Code Evaluated(TextSlice expression, std::string* out) {
  AreaMark mark;
  expression = TrimText(expression, 3);
  if (expression.empty()) return 0;
  const TextSlice value = evaluateText(expression);
  if (value.is_error()) return SliceStatus(value);
  out->assign(View(value));
  return 0;
}

// "A30": type A, width 30; "26": a number of width 6 with 2 decimals.
bool ReadType(const std::string& text, ScreenField* f) {
  if (text.size() < 2) return false;
  const char first = text[0];
  const bool letter = (first >= 'A' && first <= 'Z');
  const bool digit = first >= '1' && first <= '9';
  if (!letter && !digit) return false;
  int width = 0;
  for (size_t i = 1; i < text.size(); i++) {
    if (text[i] < '0' || text[i] > '9' || width > 999) return false;
    width = width * 10 + (text[i] - '0');
  }
  if (width == 0) return false;
  f->type = first;
  f->display_width = static_cast<uint16_t>(width);
  return true;
}

// The field list with ";" read as ":" when it has no ":", and the commas of
// "{row,col}" protected.
std::string PreparedFields(TextSlice text) {
  TextSlice fields = InlineFieldList(text);
  if (FindChar(fields, ':', false) == NotFound && FindChar(fields, ';', false) != NotFound) {
    fields = TranslateChars(fields, ";", ":");
  }
  return ProtectPlaces(fields);
}

}  // namespace

TextSlice InlineFieldList(TextSlice text) {
  const uint16_t split = FindText(text, T(" /"), false);
  return split == NotFound ? text : SubText(text, 0, split);
}

TextSlice InlineFieldItem(TextSlice text, uint16_t i, uint16_t k) {
  AreaMark mark;
  const std::string prepared = PreparedFields(text);
  const TextSlice fields = TextOf(prepared);
  std::string item(View(ListItem(fields, ',', i)));
  for (const char* word : {"/ROW", "/COL"}) {
    for (size_t at = item.find(word); at != std::string::npos; at = item.find(word)) {
      size_t end = at + 4;
      while (end < item.size() && (item[end] == ' ' || (item[end] >= '0' && item[end] <= '9'))) {
        end++;
      }
      item.erase(at, end - at);
    }
  }
  std::string part(View(TrimText(ListItem(TextOf(item), ':', k), 3)));
  for (char& c : part) {
    if (c == '\x01') c = ',';
  }
  return mark.Result(TextOf(part));
}

Code ReadInlineFields(TextSlice text, bool one_line, InlineScreen* out) {
  AreaMark mark;
  const uint16_t split = FindText(text, T(" /"), false);
  if (split != NotFound) out->block.assign(View(SubText(text, split + 2, text.len)));
  const std::string protected_fields = PreparedFields(text);
  const TextSlice fields = TextOf(protected_fields);
  const uint16_t n = ListCount(fields, ',');
  std::vector<bool> placed(n, false);
  for (uint16_t i = 1; i <= n; i++) {
    AreaMark per_item;
    const TextSlice item = TrimText(ListItem(fields, ',', i), 3);
    TextSlice label = WithoutPlacements(TrimText(ListItem(item, ':', 1), 3));
    ScreenField f;
    InlineLabel l;
    // "{row,col}" places the label; the field follows it.
    if (!label.empty() && label.ptr[0] == '{') {
      const uint16_t close = FindChar(label, '}', true);
      if (close != NotFound) {
        const TextSlice place = SubText(label, 1, static_cast<uint16_t>(close - 1));
        l.row = static_cast<uint16_t>(std::max<int16_t>(ListItemInt(place, '\x01', 1), 0));
        l.column = static_cast<uint16_t>(std::max<int16_t>(ListItemInt(place, '\x01', 2), 0));
        placed[i - 1] = l.row != 0;
        label = TrimText(SubText(label, close + 1, label.len), 3);
      }
    }
    FieldInfo info;
    const bool reference = ListCount(item, ':') == 1 && FindChar(label, '{', true) != NotFound &&
                           fieldReference(label, &info) == 0 && info.field != 0;
    if (reference) {
      f.type = info.type;
      f.display_width = info.width;
      l.text.assign(View(fieldName(info.file, info.field)));
    } else {
      ClearErrors();  // not a reference: an expression
      if (Code code = Evaluated(label, &l.text)) return code;
      std::string type;
      const TextSlice type_item = WithoutPlacements(ListItem(item, ':', 2));
      if (Code code = Evaluated(type_item, &type)) return code;
      if (!ReadType(type, &f)) return SetErrorText(err::BadInputData, item, false);
    }
    const uint16_t row = Placement(item, "/ROW"), column = Placement(item, "/COL");
    if (row != 0 || column != 0) {
      f.row = row;
      f.column = column;
      if (l.row == 0) {  // the label ends just before its field
        l.row = row;
        l.column =
            static_cast<uint16_t>(std::max<int>(column - static_cast<int>(l.text.size()), 1));
      }
      placed[i - 1] = true;
    } else if (l.row != 0) {
      f.row = l.row;
      f.column = static_cast<uint16_t>(l.column + l.text.size());
    }
    out->source.fields.push_back(f);
    out->labels.push_back(l);
  }
  // Fields without a place: one a row, after the longest label; or all on
  // row 1, each one column after the one before.
  size_t longest = 0;
  for (const InlineLabel& l : out->labels) longest = std::max(longest, l.text.size());
  uint16_t next = 1;
  for (uint16_t i = 0; i < n; i++) {
    ScreenField& f = out->source.fields[i];
    InlineLabel& l = out->labels[i];
    if (one_line) {
      l.row = 1;
      l.column = next;
      f.row = 1;
      f.column = static_cast<uint16_t>(next + l.text.size());
      next = static_cast<uint16_t>(f.column + f.display_width + 1);
    } else if (!placed[i]) {
      f.row = static_cast<uint16_t>(i + 1);
      f.column = static_cast<uint16_t>(longest + 1);
      l.row = f.row;
      l.column = static_cast<uint16_t>(longest + 1 - l.text.size());
    }
  }
  // The key name: the first max(8 / n, 1) characters of each label in turn.
  const size_t each = n != 0 ? std::max<size_t>(kKeyNameLength / n, 1) : 0;
  for (const InlineLabel& l : out->labels) {
    if (out->key_name.size() >= kKeyNameLength) break;
    out->key_name += l.text.substr(0, std::min(each, kKeyNameLength - out->key_name.size()));
  }
  if (one_line && n != 0) {  // the whole dialog is its line area
    out->source.first_line = 1;
    out->source.last_line = n;
  }
  return 0;
}

}  // namespace rt
