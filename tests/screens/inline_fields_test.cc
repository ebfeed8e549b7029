// Inline field texts: labels, types and places of dialog fields, the
// parameter block after " /", and key names made from the labels.
#include "screens/inline_fields.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "data/dictionary.h"
#include "foundation/error_latch.h"
#include "tests/params/definitions_fixture.h"

namespace rt {
namespace {

class InlineFieldsTest : public DefinitionsTest {
 protected:
  // Clears the dictionary before the base teardown, since a test here defines the CLIENTS file and
  // its fields.
  void TearDown() override {
    clearDictionary();
    DefinitionsTest::TearDown();
  }
  // "label@row,col type width @row,col" for each field.
  static std::string Layout(const InlineScreen& s) {
    std::string text;
    // Indexes the labels and the source's fields together, so it expects both to hold the same
    // count, which the random test checks for each accepted text.
    for (size_t i = 0; i < s.labels.size(); i++) {
      const ScreenField& f = s.source.fields[i];
      const InlineLabel& l = s.labels[i];
      text += l.text + "@" + std::to_string(l.row) + "," + std::to_string(l.column) + " " +
              std::string(1, f.type) + std::to_string(f.display_width) + "@" +
              std::to_string(f.row) + "," + std::to_string(f.column) + "; ";
    }
    return text;
  }
};

TEST_F(InlineFieldsTest, FieldsArePlacedAndTyped) {
  struct Case {
    const char* text;
    bool one_line;
    const char* layout;
    const char* key;
  } cases[] = {
      // The login dialog: one field a row after the longest label.
      {"'Host:':'A30'::x,'Database:':'A30'::y,'Password:':'P30',"
       "'Remember (Y/N):':'L1'",
       false,
       "Host:@1,11 A30@1,16; Database:@2,7 A30@2,16; Password:@3,7 P30@3,16; "
       "Remember (Y/N):@4,1 L1@4,16; ",
       "HoDaPaRe"},
      // The calculator: numbers of width 6 with 2 decimals, ";" as ":".
      {"'Kgs:';'26';,'Tot:';'26' /ASSIGN$=\"0,_SCRF1#+_SCRF2#\"", false,
       "Kgs:@1,1 26@1,5; Tot:@2,1 26@2,5; ", "Kgs:Tot:"},
      {"{3,2}'Code:':'A6','Name:':'A20'/ROW:5/COL:9", false,
       "Code:@3,2 A6@3,7; Name:@5,4 A20@5,9; ", "CodeName"},
      {"'A:':'N3','B:':'N2'", true, "A:@1,1 N3@1,3; B:@1,7 N2@1,9; ", "A:B:"},
      {"'Only one label':'A1'", false, "Only one label@1,1 A1@1,15; ", "Only one"},
  };
  // The expected layouts show the rules: labels end just before a common field column, e.g.
  // 'Remember (Y/N):' has 15 characters at column 1 and every field sits at 16. On one line, each
  // label starts at the previous field's column plus its width plus one, 3 + 3 + 1 = 7. The key
  // name takes 8 characters shared among the labels: two each of four labels, four each of two,
  // eight of one.
  for (const Case& c : cases) {
    InlineScreen s;
    ASSERT_EQ(ReadInlineFields(T(c.text), c.one_line, &s), 0) << c.text << ErrorTextNow();
    EXPECT_EQ(Layout(s), c.layout) << c.text;
    EXPECT_EQ(s.key_name, c.key) << c.text;
  }
  InlineScreen calculator;
  ASSERT_EQ(ReadInlineFields(T("'Kgs:';'26' /ASSIGN$=\"0\":NOEDIT$=x"), false, &calculator), 0);
  // The block is kept as the text after " /", unchanged.
  EXPECT_EQ(calculator.block, "ASSIGN$=\"0\":NOEDIT$=x");
  InlineScreen line;
  ASSERT_EQ(ReadInlineFields(T("'A:':'N3','B:':'N2'"), true, &line), 0);
  EXPECT_EQ(line.source.first_line, 1);
  EXPECT_EQ(line.source.last_line, 2);
}

TEST_F(InlineFieldsTest, ADataFieldAloneTakesItsTypeAndName) {
  ASSERT_EQ(defineFile(1, T("CLIENTS"), T("DATA")), 0);
  ASSERT_EQ(defineField(T("CODE"), 6, 'N'), 0);
  ASSERT_EQ(defineField(T("NAME"), 30, 'A'), 0);
  InlineScreen s;
  // With no label or type given, the field takes type A and width 30 from the dictionary and its
  // name as the label, so the field starts at column 5, past the four-letter label.
  ASSERT_EQ(ReadInlineFields(T("NAME{CLIENTS}"), false, &s), 0) << ErrorTextNow();
  EXPECT_EQ(Layout(s), "NAME@1,1 A30@1,5; ");
}

TEST_F(InlineFieldsTest, BadTypesAndExpressionsAreRefused) {
  for (const char* text : {"'X:':'30'", "'X:':'Ax'", "'X:':''", "'X:':'A0'"}) {
    InlineScreen s;
    EXPECT_EQ(ReadInlineFields(T(text), false, &s), err::BadInputData) << text;
  }
  InlineScreen s;
  EXPECT_EQ(ReadInlineFields(T("1+:'A3'"), false, &s), err::SyntaxError);
}

// Random inline texts: no crash, nothing left on the string area.
TEST_F(InlineFieldsTest, RandomTextsNeverCrash) {
  // A fixed seed makes each failing round reproducible.
  std::mt19937 rng(21);
  const std::string alphabet = "'\":;,{}/ ROWCOLA1234567890N+-_$#";
  for (int round = 0; round < 2000; round++) {
    std::string text(rng() % 80, ' ');
    for (char& c : text) {
      // About one character in eight is an arbitrary byte; the rest come from the inline syntax.
      c = rng() % 8 == 0 ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
    }
    InlineScreen s;
    const Code code = ReadInlineFields(Bytes(text), rng() % 2 == 0, &s);
    if (code == 0) {
      ASSERT_EQ(s.labels.size(), s.source.fields.size()) << text;
    }
  }
  // Clears the errors left by refused texts so they do not reach later tests.
  ClearErrors();
}

}  // namespace
}  // namespace rt
