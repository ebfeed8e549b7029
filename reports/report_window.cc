#include "reports/report_window.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "data/streams.h"
#include "foundation/env_slots.h"
#include "foundation/messages.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "paths/file_system.h"
#include "platform/controls.h"
#include "platform/exclusive_file.h"
#include "platform/metrics.h"
#include "platform/native_file.h"
#include "platform/windows.h"
#include "screens/button_panel.h"
#include "windows/app_fonts.h"
#include "windows/message_loop.h"
#include "windows/window_layer.h"

namespace rt {

namespace {

constexpr uint32_t kMostText = 67108863;
constexpr uint16_t kButtonCaptions = 9;  // slot (0,9), set by the application
constexpr int32_t kFirstButton = 3001;   // button n is 3000 + n
constexpr int32_t kEditId = 1;
constexpr int32_t kButtonRows = 2;
constexpr int32_t kExtraWidth = 24;
constexpr int32_t kExtraHeight = 48;
constexpr int32_t kExtraColumns = 5;
constexpr uint32_t kStyle =
    platform::style::kPopup | platform::style::kCaption | platform::style::kSysMenu | kModalStyle;
constexpr uint32_t kEditStyle = platform::style::kChild | platform::style::kVisible |
                                platform::style::kTabStop | platform::style::kVScroll |
                                platform::style::kHScroll | platform::style::kEditMultiLine |
                                platform::style::kEditReadOnly;

// The console's file: its runtime path and its stream while it is written.
struct Console {
  std::string path;
  int stream = -1;
};
Console g_console;

// Closes the console's stream and removes its file.
void Discard() {
  if (g_console.stream >= 0) streamClose(g_console.stream);
  if (!g_console.path.empty()) platform::RemoveFile(g_console.path);
  g_console = Console{};
}

// Leaves the console closed and removed, and the owner enabled, on every
// way out of the window.
class ConsoleDone {
 public:
  explicit ConsoleDone(WindowHandle owner) : owner_(owner) {}
  ~ConsoleDone() {
    if (owner_ != 0) platform::EnableWindow(owner_, true);
    Discard();
  }
  ConsoleDone(const ConsoleDone&) = delete;
  ConsoleDone& operator=(const ConsoleDone&) = delete;

 private:
  WindowHandle owner_;
};

// The whole file; 146 past kMostText, 130 when it cannot be read.
Code ReadConsole(std::string* text) {
  std::FILE* file = platform::OpenFile(g_console.path, platform::OpenMode::Read);
  if (file == nullptr) return err::DiskIO;
  Code code = 0;
  if (std::fseek(file, 0, SEEK_END) != 0) code = err::DiskIO;
  const long size = code == 0 ? std::ftell(file) : -1;
  if (size < 0) {
    code = err::DiskIO;
  } else if (static_cast<unsigned long>(size) > kMostText) {
    code = err::StringTooLong;
  } else {
    text->resize(static_cast<size_t>(size));
    std::rewind(file);
    if (std::fread(text->data(), 1, text->size(), file) != text->size()) code = err::DiskIO;
  }
  std::fclose(file);
  return code;
}

// A button stores its number in _CUREDFLD and closes the window; Esc and
// the close box close it.
intptr_t ReportProcedure(platform::WindowId window, uint32_t message, uintptr_t wparam,
                         intptr_t lparam) {
  if (message == platform::msg::kCommand) {
    const auto id = static_cast<int32_t>(wparam & 0xFFFF);
    if (id >= kFirstButton && (wparam >> 16) == platform::notify::kClicked) {
      SysIntSet(sysvar::CurEdFld, static_cast<int16_t>(id - kFirstButton + 1));
      platform::DestroyWindow(window);
      return 0;
    }
  }
  return platform::DefaultProcedure(window, message, wparam, lparam);
}

// The buttons along the top: made while the client area is only their row,
// so the panel spreads them over it; then the window takes its full size.
void AddButtons(WindowHandle window, int32_t row_height) {
  AreaMark mark;
  TextSlice captions = EnvGet(0, kButtonCaptions);
  if (captions.is_error() || captions.empty()) captions = MessageText(T("0020"));
  const platform::Rect full = platform::WindowRect(window);
  const platform::Rect row = platform::AdjustWindowRect(
      platform::Rect{0, 0, platform::ClientRect(window).width, row_height}, kStyle);
  platform::MoveWindow(window, platform::Rect{full.x, full.y, row.width, row.height});
  AddButtonPanel(window, captions, kFirstButton, panel::kSpreadColumns | panel::kNoMargins);
  platform::MoveWindow(window, full);
}

}  // namespace

Code openConsole(uint16_t* stream) {
  if (!g_console.path.empty()) return err::DiskIO;  // one console at a time
  AreaMark mark;
  const TextSlice path = TempFilePath(T(""));
  if (path.is_error()) return err::DiskIO;
  // Made here and now, readable by this user only: another process cannot
  // have put a file or a link under the name first.
  if (!platform::CreateNewFile(View(path), "", true)) return err::DiskIO;
  g_console.path = std::string(View(path));
  const Code opened = streamOpen(path, openflag::kReadWrite | openflag::kAppend | openflag::kQuiet);
  if (opened >= err::FirstError) {
    Discard();
    return err::DiskIO;
  }
  g_console.stream = opened;
  *stream = opened;
  return 0;
}

Code showReportWindow(uint16_t width, uint16_t lines) {
  const WindowHandle owner = TopWindow();
  ConsoleDone done(owner);
  if (g_console.path.empty()) return err::DiskIO;
  if (g_console.stream >= 0) {
    const Code closed = streamClose(g_console.stream);
    g_console.stream = -1;
    if (closed != 0) return closed;
  }
  std::string text;
  if (const Code code = ReadConsole(&text)) return code;

  const CellSize cell = CurrentCellSize();
  const ScreenArea screen = CurrentScreenArea();
  // No wrapping or no paging leaves that side as large as the screen.
  const int32_t w = width != 0 ? (width + kExtraColumns) * cell.width + kExtraWidth : screen.width;
  const int32_t h = lines != 0 ? lines * cell.height + kExtraHeight : screen.height;
  const WindowHandle window =
      CreateAppWindow(T("Report"), T("ReportWin"), kStyle, kUseDefault, kUseDefault,
                      std::min(w, screen.width), std::min(h, screen.height), &ReportProcedure);
  if (window == 0) return err::WindowsControlError;
  const int32_t top = kButtonRows * cell.height;
  AddButtons(window, top);
  const platform::Rect client = platform::ClientRect(window);
  platform::WindowSpec wanted;
  wanted.class_name = platform::kEditClass;
  wanted.style = kEditStyle;
  wanted.rect = platform::Rect{0, top, client.width, std::max(client.height - top, cell.height)};
  wanted.parent = window;
  wanted.id = kEditId;
  const platform::WindowId edit = platform::CreateWindow(wanted);
  if (edit == 0) {
    platform::DestroyWindow(window);
    return err::WindowsControlError;
  }
  platform::SetWindowFont(edit, platform::kOemFixedFont, false);
  platform::SetWindowText(edit, text);
  platform::EditSetSelection(edit, 0, 0);
  platform::ShowWindow(window, true);
  platform::SetFocus(edit);
  RunMessageLoop(window);
  if (platform::IsWindow(window)) platform::DestroyWindow(window);
  return 0;
}

void closeConsole() {
  Discard();
}

}  // namespace rt
