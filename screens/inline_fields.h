// Inline field texts: the fields of a dialog written in one text, as the
// ACCEPT statement and the field dialogs give them:
//   'Host:':'A30'::default,'Port:':'N5' /PARAM=value:...
// Before the first " /" a comma list of fields, after it the dialog's
// parameter block. Each field is a ":" list: label (an expression, after an
// optional "{row,col}"), type (an expression: a letter and a width, or a
// digit of decimals and a width: '26' is a number of width 6 with 2
// decimals), target, default. "/ROW" and "/COL" with a number place a field
// anywhere in its text. A field list without ":" reads every ";" as ":".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/text_slice.h"
#include "screens/build_screen.h"

namespace rt {

struct InlineLabel {
  uint16_t row = 0;
  uint16_t column = 0;
  std::string text;
};

struct InlineScreen {
  ScreenSource source;
  std::vector<InlineLabel> labels;
  std::string key_name;  // up to 8 characters taken from the labels
  std::string block;     // the part after " /"
};

// Reads the fields and places them: without a position, field i on row i
// after the longest label; with "{row,col}" the label there and the field
// right after it; `one_line` puts every field on row 1, one after another.
// A data-field reference alone (FIELD{FILE}) takes the data field's type,
// width and name. 163 with the item for a type that is not a letter or digit
// and a width; an expression's own error.
Code ReadInlineFields(TextSlice text, bool one_line, InlineScreen* out);

// The field list of an inline field text: the part before " /".
TextSlice InlineFieldList(TextSlice text);
// Item k (1-based) of field i's ":" list, trimmed, with its "/ROW n" and
// "/COL n" taken out: 1 label, 2 type, 3 target, 4 default, 5 variable. A
// new string-area entry; empty past the end.
TextSlice InlineFieldItem(TextSlice text, uint16_t i, uint16_t k);

}  // namespace rt
