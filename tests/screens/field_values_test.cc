// Field values: producing and storing them, the change steps and the
// dependency closure, numbers too wide for their field, refused record
// writes, the calculator dialog, and the field resolver's reads and writes.
#include "screens/field_values.h"

#include <gtest/gtest.h>

#include <string>

#include "data/record_buffers.h"
#include "expr/evaluate.h"
#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "params/parameter_blocks.h"
#include "platform/controls.h"
#include "platform/windows.h"
#include "screens/build_screen.h"
#include "screens/field_window.h"
#include "screens/inline_fields.h"
#include "tests/screens/screen_fixture.h"

namespace rt {
namespace {

class FieldValuesTest : public ScreenTest {
 protected:
  static std::string Value(uint16_t n, bool saved = false) {
    return Str(ValueView(SiteOf(FieldWindow()), n, saved));
  }
  static std::string Shown(uint16_t n) {
    return platform::WindowText(platform::Control(TopWindow(), 1999 + n));
  }
  static std::string Eval(const char* expression) {
    AreaMark mark;
    return Str(evaluateText(T(expression)));
  }
  static Code Store(uint16_t flags, uint16_t n, const char* text) {
    return StoreFieldValue(flags, n, T(text));
  }
};

// "5" into a number of width 6 with 2 decimals is stored right-aligned and
// shown without trailing blanks; a change runs PERFORM$ and recomputes the
// fields it names; the same value again changes nothing unless forced.
TEST_F(FieldValuesTest, StoresNormalisedValuesAndRunsChangeStepsOnlyOnChange) {
  File("S.PAN", FieldLine(2, 2, 0, 0, 4, 'A') + FieldLine(3, 2, 0, 0, 6, '2') +
                    FieldLine(4, 2, 0, 0, 6, '2'));
  File("S.PPN",
       "01 FD$=_A$,_N#,_T#:PERFORM$=\",CNT=CNT+1\":UPDFIELDS$=\",_T#\":ASSIGN$=\",,_N#*2\"\r\n");
  ASSERT_EQ(Open("S"), 0) << ErrorTextNow();
  ASSERT_EQ(Store(valueflag::kTyped, 2, "5"), 0) << ErrorTextNow();
  EXPECT_EQ(Value(2), "     5");
  EXPECT_EQ(Shown(2), "     5");
  EXPECT_EQ(Value(3), "    10");
  EXPECT_EQ(Eval("CNT"), "1");
  EXPECT_EQ(Store(valueflag::kTyped, 2, "5"), 0);
  EXPECT_EQ(Eval("CNT"), "1");
  EXPECT_EQ(Store(valueflag::kTyped | valueflag::kForce, 2, "5"), 0);
  EXPECT_EQ(Eval("CNT"), "2");
  // Text is padded and cut; the display loses only trailing blanks.
  EXPECT_EQ(Store(valueflag::kTyped, 1, " abcdef"), 0);
  EXPECT_EQ(Value(1), " abc");
  EXPECT_EQ(Shown(1), " abc");
  EXPECT_EQ(Eval("_A$"), " abc");
  EXPECT_EQ(Eval("_N#"), "5");
  // Clearing (flags 1) empties values and controls.
  EXPECT_EQ(RefreshRange(valueflag::kClearAll, 1, -1), 0);
  EXPECT_EQ(Value(1) + Value(2) + Value(3), std::string(16, ' '));
  EXPECT_EQ(Shown(3), "");
}

// A number too wide for its field is an error naming the field, and nothing
// is stored or shown: not a total with its leading digits cut.
TEST_F(FieldValuesTest, NumbersTooWideForTheirFieldAreRefused) {
  File("W.PAN", FieldLine(2, 2, 0, 0, 4, 'A') + FieldLine(3, 2, 0, 0, 6, 'N') +
                    FieldLine(4, 2, 0, 0, 6, '2'));
  File("W.PPN", "01 FD$=_A$,_N#,_T#:UPDFIELDS$=\",_T#\":ASSIGN$=\",,_N#*1000\"\r\n");
  ASSERT_EQ(Open("W"), 0) << ErrorTextNow();
  ASSERT_EQ(Store(valueflag::kTyped, 2, "12"), 0);
  EXPECT_EQ(Shown(3), " 12000");
  EXPECT_EQ(Store(valueflag::kTyped, 2, "5000"), err::DataOutBound);  // a 7-digit total
  EXPECT_EQ(ErrorTextNow(), "Bad params for screen field 3\r\n (5000000)");
  EXPECT_EQ(Value(3), " 12000");
  EXPECT_EQ(Shown(3), " 12000");
  EXPECT_EQ(Store(valueflag::kTyped, 2, "1234567"), err::DataOutBound);
  EXPECT_EQ(Value(2), "  5000");
  // An assignment to a field variable is bounded the same way.
  EXPECT_EQ(execute(T("_T#=1234567")), err::DataOutBound);
  EXPECT_EQ(Value(3), " 12000");
  ClearErrors();
  EXPECT_EQ(execute(T("_A$='abcdefgh';_N#=42")), 0);
  EXPECT_EQ(Value(1) + "|" + Value(2), "abcd|    42");
  EXPECT_EQ(Shown(2), "  5000");  // assignments are not shown
}

// A value the record buffer refuses is the store's result; the values area
// and the control keep the old value.
TEST_F(FieldValuesTest, ARefusedRecordWriteLeavesTheOldValue) {
  ASSERT_EQ(defineFile(1, T("ITEMS"), Bytes(folder_.path())), 0);
  ASSERT_EQ(defineField(T("QTY"), 3, 'N'), 0);
  ASSERT_EQ(defineField(T("BIG"), 9, 'N'), 0);
  File("R.PAN", FieldLine(2, 2, 1, 1, 6, 'N') + FieldLine(3, 2, 1, 2, 6, 'N'));
  File("R.PPN", "01 FD$=_Q#,_B#\r\n");
  ASSERT_EQ(Open("R", 1), 0) << ErrorTextNow();
  ASSERT_EQ(Store(valueflag::kTyped, 1, "42"), 0);
  EXPECT_EQ(Str(TrimText(fieldView(1, 1, buffer::kWorking), 3)), "42");
  EXPECT_EQ(Store(valueflag::kTyped, 1, "12345"), err::DataOutBound);
  EXPECT_EQ(Value(1), "    42");
  EXPECT_EQ(Shown(1), "    42");
  EXPECT_EQ(Str(TrimText(fieldView(1, 1, buffer::kWorking), 3)), "42");
  // Loading reads the record; clearing one field clears its record field.
  EXPECT_EQ(RefreshRange(valueflag::kClearAll, 1, -1), 0);
  EXPECT_EQ(Value(1), "      ");
  EXPECT_EQ(RefreshRange(valueflag::kLoad, 1, -1), 0);
  EXPECT_EQ(Value(1), "    42");
  EXPECT_EQ(RefreshFields(valueflag::kClearOne, {1}), 0);
  EXPECT_EQ(Str(fieldView(1, 1, buffer::kWorking)), "   ");
  // A record's number too wide for its screen field is not loaded cut.
  ASSERT_EQ(setField(1, 2, T("123456789")), 0);
  EXPECT_EQ(RefreshRange(valueflag::kLoad, 1, -1), err::DataOutBound);
  EXPECT_EQ(ErrorTextNow(), "Bad params for screen field 2\r\n (123456789)");
  EXPECT_EQ(Value(2), "      ");
  ClearErrors();
}

// A dependency cycle is followed once; the flag 128 closure leaves the
// data-bound fields out.
TEST_F(FieldValuesTest, DependencyCyclesAreFollowedOnce) {
  File("C.PAN", FieldLine(2, 2, 0, 0, 4, 'N') + FieldLine(3, 2, 0, 0, 4, 'N') +
                    FieldLine(4, 2, 0, 0, 4, 'N'));
  File("C.PPN", "01 FD$=_A#,_B#,_C#:UPDFIELDS$=\"_B#,_A#\":ASSIGN$=\"_A#,CNT=CNT+1;_A#+1\"\r\n");
  ASSERT_EQ(Open("C"), 0) << ErrorTextNow();
  ASSERT_EQ(Store(valueflag::kTyped, 1, "3"), 0) << ErrorTextNow();
  EXPECT_EQ(Value(2), "   4");
  EXPECT_EQ(Value(1), "   3");
  EXPECT_EQ(Eval("CNT"), "1");  // computed once, in the closure
}

// The calculator's adding dialog: whenever Kgs changes, Tot becomes the sum
// of both and Kgs goes back to 0 (empty); Tot cannot be edited.
TEST_F(FieldValuesTest, TheCalculatorDialogAddsUp) {
  InlineScreen dialog;
  ASSERT_EQ(ReadInlineFields(T("'Kgs:':'26':,'Tot:':'26' /ASSIGN$=\"0,_SCRF1#+_SCRF2#\":"
                               "_SCRF1#$=\"_SCRF2#,_SCRF1#\":NOEDIT$=\"_SCRF2#\":"
                               "WRITE$=\"_clc#=_SCRF2#\""),
                             false, &dialog),
            0);
  CurrentGeometry() = ScreenGeometry{30, 4, 2, 1, 2, 0};
  const ScreenWindowResult created = CreateScreenWindow(5, 0, T(""));
  ASSERT_EQ(created.code, 0);
  ASSERT_EQ(EnvPush(kParameterStack, Bytes(dialog.block)), 0);
  uint16_t index = 0;
  const Code built = BuildScreen(std::move(dialog.source), Bytes(dialog.key_name), &index);
  PopParameterBlock();
  ASSERT_EQ(built, 0) << ErrorTextNow();
  ScreenWindow& w = *ScreenWindowAt(created.index);
  ScreenAt(index)->use_count++;
  w.screen = index;
  w.buffer.assign(2 * ScreenAt(index)->values_length, ' ');
  ASSERT_EQ(ScreenSetWin(0), 0);
  EXPECT_EQ(ScreenAt(index)->fields[1].edit_order, 0);
  for (const char* kgs : {"5", "3", "2.5"}) ASSERT_EQ(Store(valueflag::kTyped, 1, kgs), 0) << kgs;
  EXPECT_EQ(Shown(2), "  10.5");
  EXPECT_EQ(Shown(1), "");
  EXPECT_EQ(Eval("_SCRF2#"), "10.5");
}

// Reads give the value, kind 2 the saved one, a blank logical "0"; names
// that are no field are ordinary variables; FN$FLDS asks by kind.
TEST_F(FieldValuesTest, TheResolverReadsAndAssignsFields) {
  File("V.PAN", FieldLine(2, 2, 0, 0, 5, 'A') + FieldLine(3, 2, 0, 0, 1, 'L'));
  File("V.PPN", "01 FD$=_V$,_L$\r\n");
  ASSERT_EQ(Open("V"), 0);
  ASSERT_EQ(execute(T("_V$='old'")), 0);
  ScreenWindow& w = *ScreenWindowAt(CurrentWindowIndex());
  w.buffer.replace(6, 5, "saved");
  EXPECT_EQ(Eval("_V$+'|'+FN$FLDS(_V$;2)"), "old  |saved");
  EXPECT_EQ(Eval("_L$"), "0");
  EXPECT_EQ(execute(T("_OTHER$='x';_L$='1'")), 0);
  EXPECT_EQ(Eval("_OTHER$"), "x");
  EXPECT_EQ(Eval("_L$"), "1");
  EXPECT_NE(lookup(T("_OTHER$")).index, NotFound);
  EXPECT_EQ(lookup(T("_V$")).index, NotFound);
  EXPECT_EQ(FieldValue(valueflag::kSaved, 1).len, 5);
  EXPECT_EQ(FieldValue(0, 3).len, err::DataOutBound);
  Release(mark_);
  CloseScreenWindow(TopWindow());
  EXPECT_EQ(Eval("_V$"), "");  // no screen: an ordinary variable again
}

}  // namespace
}  // namespace rt
