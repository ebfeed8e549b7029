// Window system internals: the record behind each WindowId, shared by the
// window registry, the controls, the dump and the front ends. Nothing outside
// platform/ includes it.
//
// A record stays at its address until its window is removed, so a pointer
// from FindWindow is good until the next call that may destroy windows (any
// message sent).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/windows.h"

namespace platform {

struct EditState {
  uint32_t caret = 0;
  uint32_t anchor = 0;  // the selection runs between anchor and caret
  uint32_t limit = 0;   // 0: no limit below the text maximum
  uint32_t scroll = 0;  // first character shown; a multi-line field's first line
};

struct ListState {
  std::vector<std::string> items;
  int32_t selected = -1;
  int32_t top = 0;
};

struct WindowData {
  WindowId id = 0;
  std::string class_name;
  WindowProc procedure = nullptr;
  uint32_t style = 0;
  WindowId parent = 0;
  WindowId owner = 0;
  int32_t control_id = 0;
  Rect rect;
  std::string text;
  bool enabled = true;
  bool visible = false;
  bool destroying = false;
  bool status_line = false;
  std::vector<WindowId> children;
  WindowId last_focus = 0;  // a top-level window's control that had the focus
  uint32_t font = 0;
  intptr_t user_data = 0;
  ScrollBar scroll[2];
  std::string panel;
  int32_t check = 0;  // check boxes: 0 clear, 1 set
  EditState edit;
  ListState list;
};

WindowData* FindWindow(WindowId window);

// Longest text a window or control holds; a multi-line edit field holds
// more (a report shown on the screen).
inline constexpr uint32_t kMaxWindowText = 65535;
inline constexpr uint32_t kMaxMultiLineText = 67108863;

// The rows of a multi-line edit field, at least 1.
int32_t EditRows(const WindowData& w);

}  // namespace platform
