// The number-format environment of slot (0,0), from a language file.
#include "format/number_format.h"

#include <string>

#include "format/number_mask.h"
#include "format/numeric_input.h"
#include "foundation/message_table.h"
#include "foundation/messages.h"
#include "tests/format/format_fixture.h"

namespace rt {
namespace {

// Runs each case against language slot (0,0), either as start-up would build it or as set directly
// through SetNumberFormatSlot. It then reads back the parameters that NumberFormatInit derives for
// the user and for the built-in tables.
class NumberFormatTest : public FormatTest {
 protected:
  // Slot (0,0) exactly as start-up sets it: 0019, NUL, 0117, NUL, space.
  static void StartUpSlot() {
    AreaMark mark;
    // The slot text is message 0019, a NUL, message 0117, a NUL and a space. MessageText looks
    // each number up, so a language file written before this call changes what the slot holds.
    TextSlice slot = ConcatText(MessageText(T("0019")), MakeText("\0", 1));
    slot = ConcatText(slot, MessageText(T("0117")));
    slot = ConcatText(slot, MakeText("\0 ", 2));
    // The slot must be stored before NumberFormatInit reads it. ASSERT in a static void helper
    // only leaves the helper, so the test itself goes on after a failure.
    ASSERT_EQ(EnvSet(0, slot::kNumberFormat, slot), 0);
    ASSERT_EQ(NumberFormatInit(), 0);
  }

  // The formatted text is copied into a std::string while the AreaMark is still in scope. builtin
  // picks the built-in separators instead of the user's.
  static std::string Format(const char* mask, const char* number, bool builtin) {
    AreaMark mark;
    return Str(formatNumber(T(mask), T(number), builtin));
  }
};

TEST_F(NumberFormatTest, TakesTheSeparatorsAndMonthNamesFromTheLanguageFile) {
  // In 0019 the first two characters are the decimal and thousands separators, followed by quoted
  // items: accepted numeric characters, yes/no letters and yes/no words. 0117 holds the month
  // names and a date pattern.
  Write("KV_LANG_ES.MSJ",
        "0019 ,.'0123456789,-D',' NS','  ,NO,SI'\r\n"
        "0117 'Enero,Febrero,Marzo,Abril,Mayo,Junio,Julio,Agosto,Septiembre,Octubre,"
        "Noviembre,Diciembre','[D] de [M] de [Y]'\r\n");
  // The language has to be set before StartUpSlot, because MessageText resolves 0019 and 0117 for
  // the current language.
  ASSERT_EQ(EnvSet(0, slot::kLanguage, T("ES")), 0);
  StartUpSlot();
  const NumberFormat& user = numberFormat(false);
  EXPECT_EQ(user.decimal, ',');
  EXPECT_EQ(user.thousands, '.');
  EXPECT_EQ(Str(user.numeric_chars), "0123456789,-D");
  EXPECT_EQ(Str(user.yes_no_letters), " NS");
  EXPECT_EQ(Str(user.yes_no_words), "  ,NO,SI");
  // The month names keep their opening quote, and only the first 13 characters are compared.
  EXPECT_EQ(Str(monthNames()).substr(0, 13), "'Enero,Febrer");

  // Eight mask positions take all of "1.234,50", so no blank position is left of the first digit
  // and the sign is dropped. One more '#' in the next line gives it room.
  EXPECT_EQ(Format("#,###.##", "-1234.5", false), "1.234,50");  // no room for the sign
  EXPECT_EQ(Format("##,###.##", "-1234.5", false), "-1.234,50");
  // With builtin set, '.' and ',' are used even though the ES slot is active.
  EXPECT_EQ(Format("##,###.##", "-1234.5", true), "-1,234.50");

  // The built-in parameters stay those of the built-in message.
  const NumberFormat& builtin = numberFormat(true);
  EXPECT_EQ(builtin.decimal, '.');
  EXPECT_EQ(builtin.thousands, ',');
  EXPECT_EQ(Str(builtin.numeric_chars), "0123456789.-D");
  EXPECT_EQ(Str(builtin.yes_no_letters), " NY");
  EXPECT_EQ(Str(builtin.yes_no_words), "  ,NO,YES");
}

TEST_F(NumberFormatTest, WithoutATranslationTheBuiltInMessagesServe) {
  StartUpSlot();
  // No language file is written, so the start-up slot is made of the built-in messages and the
  // user's separators are '.' and ','.
  EXPECT_EQ(Format("#,###.##", "1234.5", false), "1,234.50");
  EXPECT_EQ(Str(monthNames()), Str(BuiltInMessage(T("0117"))));
}

TEST_F(NumberFormatTest, AFaultyTranslationFallsBackPartByPart) {
  // One character: no separators; no items at all.
  SetNumberFormatSlot(";");
  // With fewer than two characters there are no separators to take, so every parameter keeps its
  // built-in value.
  EXPECT_EQ(numberFormat(false).decimal, '.');
  EXPECT_EQ(Str(numberFormat(false).numeric_chars), "0123456789.-D");
  // Separators given, the letters item empty and the words missing.
  SetNumberFormatSlot(",.'0123456789,-',''");
  // The separators and the numeric item are taken from the slot. The empty letters item and the
  // missing words item fall back on their own to " NY" and "  ,NO,YES".
  EXPECT_EQ(numberFormat(false).decimal, ',');
  EXPECT_EQ(Str(numberFormat(false).numeric_chars), "0123456789,-");
  EXPECT_EQ(Str(numberFormat(false).yes_no_letters), " NY");
  EXPECT_EQ(Str(numberFormat(false).yes_no_words), "  ,NO,YES");
  AreaMark mark;
  // With "0123456789,-" accepted, the ',' is read as the decimal point and written as '.'. 'D' is
  // not in the set, so reading stops there: "7,5D2" gives "7.5".
  EXPECT_EQ(Str(cleanNumericInput(T("7,5D2"))), "7.5");
}

TEST_F(NumberFormatTest, AnOverlongSlotIsRefusedAndTheParametersStay) {
  SetNumberFormatSlot(",.'0123456789,-D',' NS','  ,NO,SI'");
  // One byte over kNumberFormatText: EnvSet still stores it, and only NumberFormatInit refuses it.
  std::string huge(kNumberFormatText + 1, 'x');
  ASSERT_EQ(
      EnvSet(0, slot::kNumberFormat, MakeText(huge.data(), static_cast<uint32_t>(huge.size()))), 0);
  EXPECT_EQ(NumberFormatInit(), err::StringTooLong);
  EXPECT_EQ(numberFormat(false).decimal, ',');
  EXPECT_EQ(Str(numberFormat(false).numeric_chars), "0123456789,-D");
}

}  // namespace
}  // namespace rt
