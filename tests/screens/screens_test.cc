// Screens built from their files: names, lengths, edit order, controls, the
// line area, reuse, registries, file lists and bad definitions.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/open_file_list.h"
#include "data/record_buffers.h"
#include "expr/evaluate.h"
#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "params/definition_files.h"
#include "platform/front_end.h"
#include "platform/headless.h"
#include "platform/windows.h"
#include "screens/open_screen.h"
#include "screens/screen_windows.h"
#include "tests/screens/screen_fixture.h"
#include "windows/window_layer.h"

namespace rt {
namespace {

class ScreensTest : public ScreenTest {
 protected:
  // Names of the current screen's fields in field order, read from the current definition.
  static std::vector<std::string> Names() {
    std::vector<std::string> names;
    const ScreenDef* s = ScreenAt(CurrentScreen());
    for (const ScreenField& f : s->fields) names.push_back(Str(PartText(*s, f.name)));
    return names;
  }

  // Field identifiers that have a control in the top window.
  static std::vector<int> Controls() {
    std::vector<int> ids;
    for (platform::WindowId c : platform::Children(TopWindow())) {
      const int id = platform::ControlId(c);
      // Field n has the control identifier 1999 + n, so 2000 maps back to field 1; label controls,
      // numbered from 4000 as below, are skipped.
      if (id >= 2000 && id < 3000) ids.push_back(id - 1999);
    }
    return ids;
  }
};

TEST_F(ScreensTest, NamesLengthsOrderAndControls) {
  File("S.PAN", Label(1, 1, "<  Title") + Label(2, 2, "First:") + FieldLine(2, 10, 0, 0, 6, 'A') +
                    FieldLine(3, 10, 0, 0, 10, 'D') + FieldLine(4, 10, 0, 0, 5, '2') +
                    FieldLine(5, 10, 0, 0, 4, 'N') + FieldLine(6, 10, 0, 0, 4, 'V') +
                    FieldLine(7, 10, 0, 0, 4, 'V'));
  File("S.PPN", "01 FD$=A$,,,,V$,V#\r\n01 EDIT$=_SCRF3#:HIDDEN$=_SCRF4#:NOEDIT$=_SCRF2$\r\n");
  ASSERT_EQ(Open("S"), 0) << ErrorTextNow();
  // Six fields: A$, then the names left empty in FD$ become _SCRFn, with $ for the date field and
  // # for the numeric ones, then the 'V' fields take the kind of V$ and V#.
  EXPECT_EQ(Names(), (std::vector<std::string>{"A$", "_SCRF2$", "_SCRF3#", "_SCRF4#", "V$", "V#"}));
  EXPECT_EQ(Field(5).type, 'A');  // "V": the variable's kind
  EXPECT_EQ(Field(6).type, 'N');
  const ScreenField date = Field(2);
  // The date field edits 10 characters but keeps an 8-byte value.
  EXPECT_EQ(date.edit_length, 10);
  EXPECT_EQ(date.value_length, 8);
  // NOEDIT$ takes field 2 out of the edit order, which shows as 0.
  EXPECT_EQ(date.edit_order, 0);
  EXPECT_EQ(Field(3).edit_order, 1);  // named first in EDIT$
  EXPECT_EQ(Field(1).edit_order, 1);  // not named: its own number
  // The HIDDEN$ field gets order 81 in place of its number.
  EXPECT_EQ(Field(4).edit_order, 81);
  // Values lie one after another in field order: field 1, 6 wide, ends where field 2 begins.
  EXPECT_EQ(Field(1).value_offset + 6, Field(2).value_offset);
  EXPECT_EQ(Controls(), (std::vector<int>{1, 2, 3, 5, 6}));  // the hidden field has none
  // The label starting with '<' becomes the window's title.
  EXPECT_EQ(platform::WindowText(TopWindow()).rfind(" Title  |  ", 0), 0u);
  // Label controls are numbered 4000 + column + row × 40 for the 40-column geometry: 4000 + 2 + 80
  // = 4082 for 'First:' at row 2, column 2.
  EXPECT_NE(platform::Control(TopWindow(), 4000 + 2 + 2 * 40), 0u);  // the label
  // Field numbers run from 1 to 6 here, so 0 and 7 are out of bounds.
  EXPECT_EQ(Field(0).status, err::DataOutBound);
  EXPECT_EQ(Field(7).status, err::DataOutBound);
}

TEST_F(ScreensTest, LineAreaFromBoundsOnlyWhenBothNamesFoundInOrder) {
  std::string lines;
  std::string names;
  for (int i = 1; i <= 12; i++) {
    lines += FieldLine(i, 5, 0, 0, 3, 'A');
    names += (i > 1 ? "," : "") + std::string("F") + std::to_string(i) + "$";
  }
  File("L.PAN", lines);
  struct Case {
    const char* bounds;
    std::vector<int> controls;
  } cases[] = {
      {"F4$,F9$", {1, 2, 3, 10, 11, 12}},
      {"F9$,F4$", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"F4$,F99$", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
  };
  // Only F4$ before F9$ makes a line area, whose fields 4 to 9 get no controls; reversed bounds or
  // an unknown name leave all twelve.
  for (const Case& c : cases) {
    // Rewrites the parameters each round and opens under the bounds text as key name, so each case
    // gets its own definition.
    File("L.PPN", "01 FD$=" + names + ":BOUNDS$=" + c.bounds + "\r\n");
    ASSERT_EQ(Open("L", 0, c.bounds), 0) << c.bounds;
    EXPECT_EQ(Controls(), c.controls) << c.bounds;
    CloseScreenWindow(TopWindow());
  }
}

// One definition per key name, shared while any of its windows is open;
// indexes stay valid whichever window closes first.
TEST_F(ScreensTest, ReusedScreensAndWindowsClosedOutOfOrder) {
  File("R.PAN", FieldLine(2, 2, 0, 0, 4, 'A'));
  // SCREENSIZE$ sets the definition's geometry to 30 columns, checked below on the shared
  // definition.
  File("R.PPN", "01 SCREENSIZE$=30,5\r\n");
  File("Q.PAN", FieldLine(2, 2, 0, 0, 4, 'A') + FieldLine(3, 2, 0, 0, 4, 'A'));
  ASSERT_EQ(Open("R"), 0);
  const WindowHandle first = TopWindow();
  const uint16_t r_screen = CurrentScreen();
  ASSERT_EQ(Open("Q"), 0);
  const WindowHandle q_window = TopWindow();
  // Opening R again reuses its definition: the same index, a use count of 2, and still two
  // definitions in all.
  ASSERT_EQ(Open("R"), 0);
  EXPECT_EQ(CurrentScreen(), r_screen);
  EXPECT_EQ(ScreenAt(r_screen)->use_count, 2);
  EXPECT_EQ(ScreenAt(r_screen)->geometry.columns, 30);
  EXPECT_EQ(ScreenCount(), 2);
  ASSERT_EQ(UnregisterWindow(q_window), false);
  platform::DestroyWindow(first);  // takes its owned windows along
  // With all three windows gone, no definition remains registered.
  EXPECT_EQ(ScreenCount(), 0);
  EXPECT_EQ(CloseScreenWindow(first), err::ScreenStructError);
}

TEST_F(ScreensTest, BadDefinitionsAreRefusedWithTheirCodes) {
  ASSERT_EQ(defineFile(1, T("WIDE"), Bytes(folder_.path())), 0);
  // Defines F0 to F79, 800 bytes each, in file 1; W's eighty field lines refer to them as fields 1
  // to 80.
  for (int i = 0; i < 80; i++) ASSERT_EQ(defineField(Bytes("F" + std::to_string(i)), 800, 'A'), 0);
  std::string many;
  for (int i = 1; i <= 95; i++)
    many += (i > 1 ? "," : "") + std::string("X") + std::to_string(i) + "$";
  std::string wide;
  for (int i = 1; i <= 80; i++) wide += FieldLine(1, 1, 1, i, 10, 'A');
  File("M.PAN", Label(1, 2, "only labels"));
  // M has labels only but names 95 fields, which the build refuses with a message giving the
  // count.
  File("M.PPN", "01 FD$=" + many + "\r\n");
  File("W.PAN", wide);
  // W names only X1$ to X80$, one per field line, cutting the list before ",X81$".
  File("W.PPN", "01 FD$=" + many.substr(0, many.find(",X81$")) + "\r\n");
  std::string bad = FieldLine(1, 1, 0, 0, 4, 'A');
  // Index 5 is the second row digit of " 011rrcc…", so the row no longer reads as a number.
  bad[5] = 'x';
  File("B.PAN", bad);
  File("U.PAN", FieldLine(1, 1, 1, 99, 4, 'A'));  // file 1 has no field 99
  File("U.PPN", "01 FD$=U$\r\n");
  struct Case {
    const char* name;
    Code code;
    const char* text;
  } cases[] = {
      {"NONE", err::FileNotFound, "NONE.PAN"},
      {"M", err::ScreenStructError, "95 fields"},
      {"B", err::DataOutBound, ""},
      {"U", err::DataOutBound, "Bad params for screen field 1\r\n (U$)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Open(c.name), c.code) << c.name;
    // An empty text, as for B, always matches, so that case checks only the code.
    EXPECT_NE(ErrorTextNow().find(c.text), std::string::npos) << c.name << ": " << ErrorTextNow();
  }
  // Fields bound by name to 800-byte fields: 64,000 bytes of values, twice,
  // beside two records of as much do not fit one window buffer.
  SysIntSet(sysvar::ScrStat, 4);
  EXPECT_EQ(Open("W", 1), err::OutOfMemory);
  SysIntSet(sysvar::ScrStat, 0);
  // The failed open closes the window it created, so none is left.
  EXPECT_EQ(TopWindow(), 0u);
}

// Each window keeps one open-file state, put back when it closes; an empty
// OPEN$ without a main file changes nothing.
TEST_F(ScreensTest, OpenFilesFollowTheirWindow) {
  ASSERT_EQ(defineFile(1, T("CLIENTS"), Bytes(folder_.path())), 0);
  ASSERT_EQ(defineField(T("CODE"), 6, 'N'), 0);
  ASSERT_EQ(defineFile(2, T("ARTICLES"), Bytes(folder_.path())), 0);
  ASSERT_EQ(defineField(T("CODE"), 10, 'A'), 0);
  File("C.PAN", FieldLine(2, 2, 1, 1, 6, 'N'));
  File("C.PPN", "01 OPEN$=ARTICLES;1,CLIENTS\r\n");
  File("E.PAN", FieldLine(2, 2, 0, 0, 6, 'N'));
  ASSERT_EQ(Open("E"), 0);
  // E has no OPEN$ and no main file, so no open-file state is pushed.
  EXPECT_EQ(EnvCount(kOpenFileStates), 0);
  ASSERT_EQ(Open("C", 1), 0) << ErrorTextNow();
  EXPECT_EQ(EnvCount(kOpenFileStates), 1);
  // C's OPEN$ opens ARTICLES and CLIENTS and pushes one state, and its main file 1 becomes
  // current.
  EXPECT_EQ(currentFile(0), 1);
  EXPECT_LT(moveTo(2, moveflag::kTop), err::FirstError);  // open, and empty
  ASSERT_EQ(CloseScreenWindow(TopWindow()), 0);
  EXPECT_EQ(EnvCount(kOpenFileStates), 0);
  EXPECT_GE(moveTo(2, moveflag::kTop), err::FirstError);  // closed again
  // With no state pushed, restoring has nothing to take back.
  EXPECT_EQ(OpenFileList(T("RESTORE")).code, err::InternalError);
  const FileListResult unknown = OpenFileList(T("CLIENTS,NOFILE"));
  EXPECT_EQ(unknown.code, err::FileOpening);
  // A name not in the dictionary fails the whole list before anything is pushed, and the error
  // text names it.
  EXPECT_FALSE(unknown.pushed);
  EXPECT_EQ(ErrorTextNow(), "NOFILE");
}

// A window that becomes current again gets its record back, and the file
// stands on it again: a save from it writes the record it shows.
TEST_F(ScreensTest, WindowsKeepTheirRecordWhileAnotherIsCurrent) {
  ASSERT_EQ(defineFile(1, T("CLIENTS"), Bytes(folder_.path())), 0);
  ASSERT_EQ(defineField(T("CODE"), 3, 'N'), 0);
  ASSERT_EQ(defineField(T("NAME"), 5, 'A'), 0);
  KeyParts code_key;
  code_key.count = 1;
  // The key is CODE alone: 3 bytes from offset 0.
  code_key.part[0] = KeyPart{0, 3};
  ASSERT_EQ(defineKey(1, code_key), 0);
  File("C.PAN", FieldLine(2, 2, 1, 1, 3, 'N') + FieldLine(3, 2, 1, 2, 5, 'A'));
  ASSERT_EQ(openFile(1, 0), 0);
  for (const char* code : {"100", "200"}) {
    clearBuffers(1, 0);
    AreaMark mark;
    setField(1, 1, T(code));
    setField(1, 2, T("was"));
    ASSERT_EQ(insertRecord(1), 0);
  }
  const auto field = [](uint16_t n) {
    AreaMark mark;
    return Str(TrimText(readField(1, n), 3));
  };
  ASSERT_EQ(Open("C", 1), 0);
  const uint16_t a = CurrentWindowIndex();
  ASSERT_EQ(readByKey(1, 1, T("100"), 0), 0);
  {
    AreaMark mark;
    setField(1, 2, T("typed"));  // A's unsaved change
  }
  ASSERT_EQ(Open("C", 1), 0);
  const uint16_t b = CurrentWindowIndex();
  // B reads 200 into the same record buffer, so A's record survives only through its window.
  ASSERT_EQ(readByKey(1, 1, T("200"), 0), 0);
  // Selecting A puts back its unsaved 'typed' and moves the file onto 100, so the update writes
  // record 100.
  SelectScreenWindow(a);
  EXPECT_EQ(field(2), "typed");
  ASSERT_EQ(updateRecord(1), 0);
  SelectScreenWindow(b);
  EXPECT_EQ(field(1), "200");
  // Record 100 now holds 'typed' while 200 keeps 'was', so the update did not touch B's record.
  ASSERT_EQ(readByKey(1, 1, T("100"), 0), 0);
  EXPECT_EQ(field(2), "typed");
  ASSERT_EQ(readByKey(1, 1, T("200"), 0), 0);
  EXPECT_EQ(field(2), "was");
}

// A return assignment waits in the window that opened the lookup, and goes
// with it; SET$ item 1 may copy a variable into the saved values.
TEST_F(ScreensTest, ReturnAssignmentsAndSetStatements) {
  File("O.PAN", FieldLine(2, 2, 0, 0, 4, 'A') + FieldLine(3, 2, 0, 0, 4, 'A'));
  // Item 1 assigns X$ and copies it to the saved values as the screen opens; item 2 sets Y when
  // RunSetStatement(2) asks for it.
  File("O.PPN", "01 SET$=\"X$='abcdefgh';'SCRBACK=X$',Y=7\"\r\n");
  ASSERT_EQ(Open("O"), 0);
  const uint16_t opener = CurrentWindowIndex();
  EXPECT_EQ(ScrBack(), 0);
  // The two 4-byte fields fill offsets 0 to 7 with values, so the saved values start at 8.
  EXPECT_EQ(ScreenWindowAt(opener)->buffer.substr(8, 8), "abcdefgh");
  EXPECT_EQ(RunSetStatement(2), 0);
  EXPECT_EQ(evaluateInteger(T("Y")), 7);
  CurrentGeometry() = ScreenGeometry{40, 10, 0, 1, 1, 0};
  ASSERT_EQ(CreateScreenWindow(3, 0, T("")).code, 0);
  ScreenRequest lookup;
  lookup.file = T("O");
  lookup.screen = 1;
  lookup.return_assignment = T("CODE{CLIENTS}:_NAME$");
  // The lookup opens in the newly created window, while its return assignment waits in the window
  // that was current before it.
  ASSERT_EQ(OpenScreen(lookup), 0);
  EXPECT_EQ(ScreenWindowAt(opener)->pending_assignment, "CODE{CLIENTS}:_NAME$");
  EXPECT_EQ(ScreenWindowAt(CurrentWindowIndex())->pending_assignment, "");
  // ScreenActionSet with no actions still stores 5 as the current window's data.
  EXPECT_EQ(ScreenActionSet(nullptr, nullptr, 5), 0);
  EXPECT_EQ(ScreenWindowAt(CurrentWindowIndex())->data, 5u);
}

// A screen larger than the window scrolls its fields within the bar's range.
TEST_F(ScreensTest, LargeScreensScroll) {
  File("T.PAN", FieldLine(2, 2, 0, 0, 4, 'A') + FieldLine(9, 2, 0, 0, 4, 'A'));
  ASSERT_EQ(Open("T"), 0);
  const WindowHandle window = TopWindow();
  // A range of 0 to 30 caps how far the fields can move.
  platform::SetScrollRange(window, platform::scroll::kVertical, 0, 30);
  platform::ShowScrollBar(window, platform::scroll::kVertical, true);
  const platform::WindowId field = platform::Control(window, 2001);
  const int32_t y = platform::WindowRect(field).y;
  const auto scroll = [&](intptr_t request) {
    platform::SendMessage(window, platform::msg::kScroll, platform::scroll::kVertical, request);
    return y - platform::WindowRect(field).y;
  };
  // A line moves the fields by 2 and a page by 26; bottom and top go to the range's ends.
  EXPECT_EQ(scroll(platform::scroll::kLineDown), 2);
  EXPECT_EQ(scroll(platform::scroll::kPageDown), 2 + 26);
  EXPECT_EQ(scroll(platform::scroll::kBottom), 30);
  EXPECT_EQ(scroll(platform::scroll::kLineDown), 30);  // clamped
  EXPECT_EQ(scroll(platform::scroll::kTop), 0);
}

// Random screen files: no crash, nothing left registered or on the
// open-file stack once the windows close.
TEST_F(ScreensTest, RandomScreenFilesLeaveNothingBehind) {
  // A fixed seed, so a failing round can be replayed.
  std::mt19937 rng(17);
  const std::string alphabet = " 0110123456789ADLN2P<.:";
  for (int round = 0; round < 200; round++) {
    std::string text;
    for (auto lines = rng() % 12; lines > 0; lines--) {
      // Each line starts as a label " 010" or a field " 011" line, then up to 15 characters, one
      // in six an arbitrary byte.
      std::string line = " 01" + std::string(1, "01"[rng() % 2]);
      for (auto n = rng() % 16; n > 0; n--) {
        line += rng() % 6 == 0 ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()];
      }
      text += line + ".\r\n";
    }
    File("Z.PAN", text);
    // Bounds of 0 to 2 and screen sizes of 0 to 89 vary the parameter side too.
    File("Z.PPN", "01 FD$=A$,B#:BOUNDS$=" + std::to_string(rng() % 3) +
                      ":SCREENSIZE$=" + std::to_string(rng() % 90) + "\r\n");
    // A new key name each round keeps a definition from being reused; the result is ignored and
    // only the cleanup is checked.
    Open("Z", 0, "Z" + std::to_string(round));
    while (TopWindow() != 0) CloseScreenWindow(TopWindow());
    // No definition and no line-queue entry may survive closing the windows.
    ASSERT_EQ(ScreenCount(), 0) << round;
    ASSERT_EQ(EnvCount(kLineQueue), 0) << round;
  }
  ClearErrors();
}

}  // namespace
}  // namespace rt
