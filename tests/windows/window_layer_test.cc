// The window layer: the window stack, modal windows, the message loop,
// fonts, geometry and message boxes, driven by headless scripts.
#include "windows/window_layer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "expr/system_variables.h"
#include "foundation/env_slots.h"
#include "foundation/memory.h"
#include "foundation/messages.h"
#include "foundation/string_area.h"
#include "foundation/tables.h"
#include "platform/controls.h"
#include "platform/headless.h"
#include "platform/message_queue.h"
#include "platform/windows.h"
#include "tests/paths/paths_fixture.h"
#include "tests/support/run_program.h"
#include "windows/app_fonts.h"
#include "windows/message_loop.h"

namespace rt {
namespace {

using platform::WindowId;
namespace pstyle = platform::style;

constexpr uint32_t kShown = pstyle::kVisible | pstyle::kCaption;

// Each test starts with the runtime's memory and the window layer set up, and with an empty
// headless script. TearDown resets the layer while the front end is still installed, then detaches
// the front end. It expects MemoryShutdown to return 0 for every test.
class WindowLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(MemoryInit(), 0);
    StartWindowLayer();
    // Installs the headless front end before any window is made, so a test that never calls Script
    // still runs headless; a test with a scene calls Script again with its own text.
    Script("");
  }
  void TearDown() override {
    WindowLayerReset();
    platform::UseFrontEnd(nullptr);
    EXPECT_EQ(MemoryShutdown(), 0);
  }

  // The script goes through a temporary file. The rewind puts the read position back at the first
  // command; without it the headless reader would start at the end of what was written and find no
  // commands.
  static void Script(const std::string& text) {
    std::FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    platform::StartHeadlessWith(file, true);
  }

  // Every window a test opens has the class "LayerTest", the origin 0,0 and the size 90 by 78; the
  // title and style vary.
  static WindowHandle Open(const char* title, uint32_t style = kShown,
                           platform::WindowProc procedure = nullptr) {
    return CreateAppWindow(T("LayerTest"), T(title), style, 0, 0, 90, 78, procedure);
  }

  // Controls stack in rows 26 high by the last digit of the id: 2000 sits at y 0, 2003 at y 78.
  // Each is a visible child of `parent` plus `style`, which is a tab stop unless the caller passes
  // another.
  static WindowId Control(WindowHandle parent, const char* cls, int32_t id, const char* text,
                          uint32_t style = pstyle::kTabStop) {
    platform::WindowSpec wanted;
    wanted.class_name = cls;
    wanted.text = text;
    wanted.style = pstyle::kChild | pstyle::kVisible | style;
    wanted.rect = platform::Rect{0, 26 * (id % 10), 90, 26};
    wanted.parent = parent;
    wanted.id = id;
    return platform::CreateWindow(wanted);
  }
};

TEST_F(WindowLayerTest, ClosingTheMiddleWindowKeepsTheOrderAndTheTopFallsBack) {
  const WindowHandle first = Open("1");
  const WindowHandle second = Open("2");
  const WindowHandle third = Open("3");
  EXPECT_EQ(platform::Owner(second), first);
  // UnregisterWindow gives false while windows remain on the stack and true once it is empty, as
  // the later calls on `first` show.
  EXPECT_FALSE(UnregisterWindow(second));
  EXPECT_EQ(OpenWindowCount(), 2);
  EXPECT_EQ(TopWindow(), third);
  EXPECT_EQ(WindowValue(third), 65535u);  // -1 as 16 bits
  EXPECT_EQ(WindowValue(second), kUseDefault);
  RegisterWindow(second, 1);
  platform::DestroyWindow(second);  // takes the window it owns; both leave the stack
  EXPECT_EQ(OpenWindowCount(), 1);
  const WindowHandle fourth = Open("4");
  EXPECT_EQ(TopWindow(), fourth);

  // Falling back to a disabled window enables it and gives it the focus, so `first` comes back
  // usable when `fourth` leaves.
  platform::EnableWindow(first, false);
  EXPECT_FALSE(UnregisterWindow(fourth));
  EXPECT_EQ(TopWindow(), first);
  EXPECT_TRUE(platform::IsEnabled(first));
  EXPECT_EQ(platform::FocusedWindow(), first);
  EXPECT_TRUE(UnregisterWindow(first));
  EXPECT_TRUE(UnregisterWindow(first));  // not on the stack: nothing changes
  EXPECT_EQ(TopWindow(), 0u);
}

TEST_F(WindowLayerTest, RegisteringAgainMovesToTheTopWithTheNewValue) {
  const WindowHandle a = Open("a");
  const WindowHandle b = Open("b");
  // Registering a window already on the stack moves it to the top with the new value; the count
  // stays 2, so no second entry is made.
  EXPECT_EQ(RegisterWindow(a, 3), a);
  EXPECT_EQ(TopWindow(), a);
  EXPECT_EQ(WindowValue(a), 3);
  EXPECT_EQ(OpenWindowCount(), 2);
  EXPECT_TRUE(UnregisterWindow(a) == false && TopWindow() == b);
  EXPECT_EQ(RegisterWindow(0, 1), 0u);
}

TEST_F(WindowLayerTest, The33rdWindowIsNotRegisteredAndAModalOneIsUndone) {
  WindowHandle last = 0;
  // Fills the stack to kMaxWindows; the next window is still created but never becomes the top.
  for (int i = 0; i < kMaxWindows; i++) last = Open("w");
  EXPECT_EQ(OpenWindowCount(), kMaxWindows);
  const WindowHandle extra = Open("33rd");
  EXPECT_NE(extra, 0u);
  EXPECT_EQ(TopWindow(), last);
  EXPECT_EQ(RegisterWindow(extra, 0), 0u);

  // A modal one would leave its owner disabled for good.
  const size_t windows = platform::TopLevelWindows().size();
  // With the stack full a modal window is refused outright: creation gives 0, `last` is not left
  // disabled, and no extra top-level window remains.
  EXPECT_EQ(Open("modal", kShown | kModalStyle), 0u);
  EXPECT_TRUE(platform::IsEnabled(last));
  EXPECT_EQ(platform::TopLevelWindows().size(), windows);
}

// Returning -1 for the create message makes the window's creation fail; every other message gets
// the default handling.
intptr_t RefuseCreation(WindowId w, uint32_t m, uintptr_t wp, intptr_t lp) {
  if (m == platform::msg::kCreate) return -1;
  return platform::DefaultProcedure(w, m, wp, lp);
}

TEST_F(WindowLayerTest, AModalWindowThatCannotBeCreatedGivesItsOwnerBack) {
  const WindowHandle owner = Open("owner");
  // The refused modal window must still give its owner back: enabled and on top.
  EXPECT_EQ(
      CreateAppWindow(T("Refused"), T("x"), kShown | kModalStyle, 0, 0, 90, 78, &RefuseCreation),
      0u);
  EXPECT_TRUE(platform::IsEnabled(owner));
  EXPECT_EQ(TopWindow(), owner);
}

TEST_F(WindowLayerTest, MaximisingIsForbiddenInAFixedArea) {
  Open("big", pstyle::kCaption);
  ShowTopWindow(kShowMaximized);
  // Once the area is fixed, ShowTopWindow(-1) keeps the window at its own width of 90 instead of
  // maximising it. With the area cleared, the same call returns kShowMaximized and the window
  // fills the screen width.
  SetScreenArea(240, 294);
  ShowTopWindow(-1);
  EXPECT_EQ(platform::WindowRect(TopWindow()).width, 90);
  EXPECT_TRUE(platform::IsVisible(TopWindow()));
  SetScreenArea(0, 0);
  EXPECT_EQ(ShowTopWindow(-1), kShowMaximized);
  EXPECT_EQ(platform::WindowRect(TopWindow()).width, platform::ScreenRect().width);
  EXPECT_EQ(ShowTopWindow(1), 0);
}

TEST_F(WindowLayerTest, FontsGiveTheCellAndTheirFonts) {
  EXPECT_EQ(CurrentFontNumber(), kUseDefault);
  EXPECT_EQ(CurrentCellSize().width, 9);  // the system font's 8 x 23, plus 1 and 3
  EXPECT_EQ(CurrentCellSize().height, 26);
  // Registering a font makes it current, and the platform cell follows it: width 12 here.
  EXPECT_EQ(RegisterFont(30, 12, 1, T("Wide")), 0);
  EXPECT_EQ(platform::Cell().width, 12);  // the window system follows the cell
  EXPECT_EQ(RegisterFont(26, 9, 700, T("System")), 1);
  // A font is made a cell minus 1 and 3, so the cell 9 by 26 gives the metrics 8 by 23.
  const platform::TextMetrics m = platform::FontMetrics(CreateAppFont(*ApplicationFont(1)));
  EXPECT_EQ(m.height, 23);
  EXPECT_EQ(m.average_width, 8);
  EXPECT_EQ(CurrentCellSize().width, 9);
  EXPECT_EQ(CurrentCellSize().height, 26);

  const std::string long_face(32, 'F');
  // A 32-character face is not kept (the face comes back empty), and weight 0 becomes 400.
  EXPECT_EQ(RegisterFont(0, 5, 0, Txt(long_face)), 2);
  EXPECT_EQ(std::string(ApplicationFont(2)->face), "");
  EXPECT_EQ(ApplicationFont(2)->weight, 400);
  EXPECT_EQ(CurrentCellSize().height, 26);  // height 0: the system cell
  // Fills the remaining entries; the next one is refused with kUseDefault, and the current font
  // stays the last one registered.
  for (int i = 3; i < kMaxFonts; i++) RegisterFont(20, 10, 0, T("f"));
  EXPECT_EQ(RegisterFont(20, 10, 0, T("eighth")), kUseDefault);
  EXPECT_EQ(CurrentFontNumber(), kMaxFonts - 1);

  const WindowHandle w = Open("w");
  EXPECT_EQ(ApplyFont(w, kSystemFontMode), 0);
  EXPECT_EQ(platform::WindowFont(w), platform::kSystemFont);
  EXPECT_EQ(ApplyFont(w, kAppFontMode), 0);
  // The application font of width 10 gives an average width of 9, one less, as for the system
  // cell.
  EXPECT_EQ(platform::FontMetrics(platform::WindowFont(w)).average_width, 10 - 1);
  // 1 is neither the system nor the application font mode.
  EXPECT_EQ(ApplyFont(w, 1), err::BadInputData);
}

TEST_F(WindowLayerTest, TheFontFileRegistersItsFirstLine) {
  testsupport::TempFolder folder;
  EnvSet(0, slot::kDataFolders, Txt(folder.path()));
  EXPECT_EQ(LoadFontFile(), err::Any);  // no file: nothing changes
  EXPECT_EQ(CurrentFontNumber(), kUseDefault);
  // Only the first line is registered: BOLD gives weight 700 and the face loses its surrounding
  // blanks. The line "30;5;;X" never becomes current.
  testsupport::WriteFile(folder.path() + "/kvfont.ppn", "20;10;BOLD;  Courier New \r\n30;5;;X\r\n");
  EXPECT_EQ(LoadFontFile(), 0);
  const FontEntry* font = ApplicationFont(CurrentFontNumber());
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->height, 20);
  EXPECT_EQ(font->width, 10);
  EXPECT_EQ(font->weight, 700);
  EXPECT_EQ(std::string(font->face), "Courier New");
  testsupport::WriteFile(folder.path() + "/kvfont.ppn", "24;11;Italic;Mono");
  EXPECT_EQ(LoadFontFile(), 0);
  // A word other than BOLD, such as Italic, leaves the weight at 400.
  EXPECT_EQ(ApplicationFont(CurrentFontNumber())->weight, 400);
}

TEST_F(WindowLayerTest, GeometryInTheFixedArea) {
  SetScreenArea(240, 294);
  // Centred in 240 by 294: x = (240-90)/2 = 75 and y = (294-78)/2 = 108. A window wider than the
  // area gets x 0.
  EXPECT_EQ(CentredPosition(90, 78).x, 75);
  EXPECT_EQ(CentredPosition(90, 78).y, 108);
  EXPECT_EQ(CentredPosition(300, 400).x, 0);
  // Clamping pulls the origin in so the window ends at the edge: 240-90 = 150 and 294-78 = 216.
  EXPECT_EQ(ClampedPosition(200, 250, 90, 78).x, 150);
  EXPECT_EQ(ClampedPosition(200, 250, 90, 78).y, 216);
  EXPECT_EQ(ClampedPosition(10, 10, 500, 500).x, 0);
  // The window size is the client plus one cell each way: 234+9 = 243 and 208+26 = 234.
  EXPECT_EQ(WindowSize(234, 208, 0).width, 243);
  EXPECT_EQ(WindowSize(234, 208, 0).height, 234);
  EXPECT_EQ(ClientSize(0).height, 294);

  EXPECT_EQ(NextWindowPosition(0, 90, 78).x, 75);  // no window: centred
  SysIntSetBits(sysvar::ScrStat, 8, true);
  EXPECT_EQ(NextWindowPosition(0, 90, 78).x, 100);  // a RUN start cascades from 0
  SysIntSetBits(sysvar::ScrStat, 8, false);
  const WindowHandle top = CreateAppWindow(T("LayerTest"), T("t"), kShown, 20, 10, 90, 78, nullptr);
  // The next window cascades from the top window at 20,10: x 20+100 and y 10+60.
  EXPECT_EQ(NextWindowPosition(0, 90, 78).x, 120);
  EXPECT_EQ(NextWindowPosition(0, 90, 78).y, 70);

  const WindowId field = Control(top, platform::kEditClass, 2003, "");
  platform::SetFocus(field);
  // Under the field: its origin (below the caption) moved down by its height.
  const Position under = NextWindowPosition(kUnderFocus, 90, 78);
  EXPECT_EQ(under.x, 20);
  EXPECT_EQ(under.y, 10 + 26 + 78 + 26);
  SysIntSet(40, 2);  // _WMAXROW
  // With _WMAXROW at 2, the position is two rows below the window's origin: 10 + 2*26.
  EXPECT_EQ(NextWindowPosition(kUnderFocus, 90, 78).y, 10 + 2 * 26);
}

TEST_F(WindowLayerTest, PlacingTheTopWindowCutsItToTheArea) {
  SetScreenArea(240, 294);
  const WindowHandle top = Open("wide");
  platform::MoveWindow(top, platform::Rect{0, 0, 400, 100});
  // The 400-wide window is cut to the area's 240 and centred down it: (294-100)/2 = 97. The
  // horizontal scroll bar covers the 400-240 = 160 cut off.
  PlaceTopWindow(0, 0, 400, 100);
  EXPECT_EQ(platform::WindowRect(top).width, 240);
  EXPECT_EQ(platform::WindowRect(top).y, 97);
  EXPECT_TRUE(platform::ScrollBarOf(top, platform::scroll::kHorizontal).shown);
  EXPECT_EQ(platform::ScrollBarOf(top, platform::scroll::kHorizontal).max, 160);
  EXPECT_FALSE(platform::ScrollBarOf(top, platform::scroll::kVertical).shown);
  PlaceTopWindow(kUseDefault, 0, kUseDefault, 0);  // size from the client, origin clamped
  EXPECT_EQ(platform::WindowRect(top).width, 240);
  EXPECT_EQ(platform::WindowRect(top).height, 74 + 26);
  EXPECT_EQ(platform::ScrollBarOf(top, platform::scroll::kHorizontal).max, 249 - 240);
  PlaceTopWindow(5, 6, 50, 60);
  EXPECT_EQ(platform::WindowRect(top).x, 5);
}

TEST_F(WindowLayerTest, TextsOfWindowsAndControls) {
  const WindowHandle top = Open("Title");
  Control(top, platform::kEditClass, 2000, "");
  EXPECT_EQ(SetControlText(2000, T("abc")), 0);
  // An id with no control gives a controls error instead of changing any text.
  EXPECT_EQ(SetControlText(2999, T("abc")), err::WindowsControlError);
  SetTitle(top, T("A longer title"));
  {
    // The mark scopes the string area entries WindowText makes.
    AreaMark mark;
    EXPECT_EQ(S(WindowText(top, 8)), "A longer");
    EXPECT_EQ(S(WindowText(top, kUseDefault)), "A longer title");
    EXPECT_EQ(S(WindowText(platform::Control(top, 2000), 99)), "abc");
    // Window 0 yields the text "<error 163>" instead of a failed result.
    EXPECT_EQ(S(WindowText(0, 99)), "<error 163>");
  }
  PaintPanel(top, T("Printing..."));
  EXPECT_EQ(platform::PanelText(top), "Printing...");
  platform::SetFocus(platform::Control(top, 2000));
  // The cursor follows the focused field; field 2000 sits at x 0 of its window, so the cursor's x
  // is the window's.
  EXPECT_EQ(CursorPosition().x, platform::WindowRect(top).x);
}

TEST_F(WindowLayerTest, EditStylesByFieldType) {
  const struct {
    char type;
    bool editable;
    bool read_only;
    uint32_t style;
  } cases[] = {
      {'A', true, false, 0x50010080}, {'L', true, false, 0x50010082},
      {'P', true, false, 0x500100A0}, {'N', true, false, 0x50010082},
      {'5', true, false, 0x50010082}, {'A', false, false, 0x50010880},
      {'P', true, true, 0x50010880},  {'L', false, false, 0x50010882},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EditStyle(c.type, c.editable, c.read_only), c.style) << c.type;
  }
}

// The end-to-end scene: a window with an edit field and two buttons; one
// opens a modal window whose button asks a question in a message box.
constexpr int32_t kDetails = 3002;
constexpr int32_t kAsk = 3100;
constexpr int32_t kAnswerLabel = 4000;

// A command whose low 16 bits are kAsk shows a yes/no box. Its answer character goes into the
// label, so the script's "answer No" shows as "answer N".
intptr_t ModalProcedure(WindowId w, uint32_t m, uintptr_t wp, intptr_t lp) {
  if (m == platform::msg::kCommand && (wp & 0xFFFF) == kAsk) {
    const char answer = ShowMessage(T("Delete the record?"), T(""), box::kYesNo);
    platform::SetWindowText(platform::Control(w, kAnswerLabel), std::string("answer ") + answer);
    return 0;
  }
  return platform::DefaultProcedure(w, m, wp, lp);
}

// Set inside MainProcedure and read by the test once the outer loop has ended.
WindowHandle g_modal = 0;
bool g_owner_disabled_while_modal = false;

// The Details button builds the modal window with its button and label, then runs a nested loop on
// it. It returns only when that loop ends.
intptr_t MainProcedure(WindowId w, uint32_t m, uintptr_t wp, intptr_t lp) {
  if (m == platform::msg::kCommand && (wp & 0xFFFF) == kDetails) {
    g_modal = CreateAppWindow(T("Modal"), T("Details"), pstyle::kCaption | kModalStyle, kUseDefault,
                              0, 180, 104, &ModalProcedure);
    platform::WindowSpec wanted{platform::kButtonClass,
                                "Yes / No?",
                                pstyle::kChild | pstyle::kVisible | pstyle::kTabStop,
                                platform::Rect{0, 0, 90, 26},
                                g_modal,
                                kAsk};
    platform::CreateWindow(wanted);
    wanted = {platform::kStaticClass,        "",      pstyle::kChild | pstyle::kVisible,
              platform::Rect{0, 26, 90, 26}, g_modal, kAnswerLabel};
    platform::CreateWindow(wanted);
    // Read after the modal window exists, since creating it is what should have disabled its owner
    // `w`.
    g_owner_disabled_while_modal = !platform::IsEnabled(w);
    RunMessageLoop(g_modal);
    return 0;
  }
  return platform::DefaultProcedure(w, m, wp, lp);
}

TEST_F(WindowLayerTest, AScriptDrivesAWindowAndAModalMessageBoxUntilItEnds) {
  Script(
      "type ACME\n"
      "key Tab\n"
      "dump\n"
      "press \"Details...\"\n"
      "press \"Yes / No?\"\n"
      "answer No\n"
      "dump\n"
      "close\n"
      "type more\n"
      "focus 2000\n"
      "type more\n"
      "dump\n");
  SetScreenArea(240, 294);
  const WindowHandle main = CreateAppWindow(T("Main"), T("Customers"), pstyle::kCaption,
                                            kUseDefault, 0, 234, 208, &MainProcedure);
  Control(main, platform::kEditClass, 2000, "");
  Control(main, platform::kButtonClass, 3001, "Ok");
  Control(main, platform::kButtonClass, kDetails, "Details...");
  // The dumps go to stdout and the message box's text to stderr, so each stream is compared on its
  // own.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  RunMessageLoop(0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Information Request: Delete the record?\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "window \"Customers\"\nfield 2000 \"ACME\" enabled\nfocus 3001\n"
            "button 3001 \"Ok\" enabled\nbutton 3002 \"Details...\" enabled\nend\n"
            "window \"Details\"\nlabel 4000 \"answer N\"\nfocus 3100\n"
            "button 3100 \"Yes / No?\" enabled\nend\n"
            "window \"Customers\"\nfield 2000 \"more\" enabled\nfocus 2000\n"
            "button 3001 \"Ok\" enabled\nbutton 3002 \"Details...\" enabled\nend\n");
  EXPECT_TRUE(g_owner_disabled_while_modal);
  EXPECT_FALSE(platform::IsWindow(g_modal));
  EXPECT_EQ(OpenWindowCount(), 0);  // the script's end closed the main window
}

TEST_F(WindowLayerTest, AQuitEndsTheModalLoopAndTheOneOutside) {
  const WindowHandle main = Open("main");
  const WindowHandle modal = Open("modal", kShown | kModalStyle);
  // The quit ends the modal loop and is posted again for the loop outside it. The loop ending does
  // not take the modal window off the stack, and `main` stays disabled.
  PostQuit(modal);
  RunMessageLoop(modal);
  EXPECT_EQ(TopWindow(), modal);
  EXPECT_TRUE(PumpMessages(0));  // the quit was posted again for the outer loop
  EXPECT_FALSE(platform::IsEnabled(main));
  platform::PostMessage(main, platform::msg::kUser, 0, 0);
  // With only a user message waiting and no quit, the pump reports false.
  EXPECT_FALSE(PumpMessages(main));
}

// A tool that never installed the layer's destroy hook: the stack keeps the
// dead window, yet the loop ends when the script's end destroys it.
TEST_F(WindowLayerTest, TheLoopOfAWindowDestroyedUnseenEnds) {
  platform::SetDestroyHook(nullptr);
  const WindowHandle modal = Open("modal", kShown | kModalStyle);
  RunMessageLoop(modal);
  EXPECT_FALSE(platform::IsWindow(modal));
  // With no hook to remove it, the dead window stays the top of the stack.
  EXPECT_EQ(TopWindow(), modal);
}

TEST_F(WindowLayerTest, ABoxWithNoWindowDropsStaleMessages) {
  platform::PostMessage(0, platform::msg::kUser, 0, 0);
  testing::internal::CaptureStderr();
  // With no window open, the stop box gives 'Y', and the stale message posted before it is
  // dropped.
  EXPECT_EQ(ShowMessage(T("Disk full"), T(""), box::kStop), 'Y');
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Fatal Error Ocurred: Disk full\n");
  EXPECT_EQ(platform::WaitingMessages(), 0u);

  Open("w");
  platform::PostMessage(0, platform::msg::kUser, 0, 0);
  testing::internal::CaptureStderr();
  // With a window open, the posted message survives the box. With no answer in the script, the box
  // gives 'Y'.
  EXPECT_EQ(ShowMessage(T("Sure?"), T("Q"), box::kYesNoCancel), 'Y');
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(platform::WaitingMessages(), 1u);
}

}  // namespace
}  // namespace rt
