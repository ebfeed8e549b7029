#include "shell/menus.h"

#include <string>

#include "foundation/env_slots.h"
#include "foundation/lists.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "params/definition_files.h"
#include "params/parameter_blocks.h"
#include "platform/windows.h"
#include "screens/button_panel.h"
#include "screens/geometry.h"
#include "screens/screen_windows.h"
#include "screens/window_definition.h"
#include "shell/actions.h"

namespace rt {

namespace {

constexpr uint16_t kBuildingMenu = 2;  // _SCRSTAT bit while a menu window is built
constexpr uint16_t kMaxEntries = kMenuLastId - kMenuFirstId + 1;
constexpr uint16_t kMaxDepth = 64;

struct MenuLoad {
  Code code = 0;  // an error of 128 or more when the file could not be read
  uint16_t first = 0;
  uint16_t count = 0;
  std::string captions;
};

uint16_t LeadingTabs(TextSlice line) {
  uint16_t d = 0;
  while (d < line.len && line.ptr[d] == '\t') d++;
  return d;
}

// The menu's path: the text inside its parentheses.
TextSlice MenuPath(TextSlice menu) {
  TextSlice path = ListItem(menu, '(', 2);
  if (!path.empty() && path.ptr[path.len - 1] == ')') path.len--;
  return TrimText(path, 3);
}

// Walks the newest `count` lines of the line queue for the entries of the
// level `path` addresses, appending their actions to group 5.
void CollectEntries(MenuLoad& load, TextSlice file_part, TextSlice path, uint16_t count) {
  const uint16_t n = ListCount(path, ',');
  if (n > kMaxDepth) return;
  uint16_t k = 0;  // the depth being searched
  uint16_t j = 0;  // siblings seen at that depth
  for (uint16_t index = 0; index < count && load.count < kMaxEntries; index++) {
    AreaMark mark;
    const TextSlice line = CopyText(NewestLine(kLineQueue, count, index));
    const uint16_t d = LeadingTabs(line);
    uint16_t next = k;
    if (d == k && k < n) {
      if (load.count == 0 && j == ListItemInt(path, ',', static_cast<uint16_t>(k + 1))) {
        j = 0;
        next = static_cast<uint16_t>(k + 1);
      } else {
        j++;
      }
    } else if (d < k) {
      // A shallower line before any entry: the addressed entry has no
      // sub-entries, and nothing below belongs to it.
      if (load.count == 0) return;
      next = static_cast<uint16_t>(k - 1);
    }
    if (next == n && d == n) {
      const TextSlice entry = SubText(line, n, line.len);
      TextSlice action = EntryAction(entry);
      if (action.empty()) action = SubMenuAction(file_part, path, load.count);
      if (!action.is_error() && !action.empty() && EnvPush(kMenuEntries, action) == 0) {
        const TextSlice caption = ListItem(entry, ',', 1);
        if (!load.captions.empty()) load.captions += ',';
        load.captions.append(caption.ptr, caption.len);
        load.count++;
      }
    }
    k = next;
  }
}

MenuLoad LoadMenuEntries(TextSlice menu) {
  AreaMark mark;
  MenuLoad load;
  load.first = EnvCount(kMenuEntries);
  const TextSlice file_part = ListItem(menu, '(', 1);
  const TextSlice name = TrimText(ListItem(file_part, ',', 1), 3);
  const LineLoad lines =
      LoadKeyedLines(DefinitionFileName(name, defext::Pmt), linekind::Whole, 0, kLineQueue);
  if (lines.code != 0) {
    if (lines.code != err::Any) load.code = lines.code;
    return load;
  }
  CollectEntries(load, file_part, MenuPath(menu), lines.count);
  DropNewestLines(kLineQueue, lines.count);
  return load;
}

// Empties the window's entries in place, then drops the empty slots at the
// end of the group: the entries of windows below never move.
void ReleaseEntries(ScreenWindow& window) {
  const uint16_t first = static_cast<uint16_t>(window.data & 0xFFFF);
  const uint16_t count = static_cast<uint16_t>(window.data >> 16);
  for (uint16_t i = 0; i < count; i++) {
    EnvSet(kMenuEntries, static_cast<uint16_t>(first + i), T(""));
  }
  while (EnvCount(kMenuEntries) != 0 && EnvTop(kMenuEntries).empty()) EnvPop(kMenuEntries);
}

Code MenuCommand(ScreenWindow& window, uint16_t command) {
  const uint16_t first = static_cast<uint16_t>(window.data & 0xFFFF);
  const uint16_t count = static_cast<uint16_t>(window.data >> 16);
  const uint16_t entry = command >> 8;
  switch (command & 0xFF) {
    case command::kMenuEntry: {
      if (entry >= count) return 0;  // not one of this window's buttons
      AreaMark mark;
      // A copy: the action may open menus, which moves the slots.
      const TextSlice action = CopyText(EnvGet(kMenuEntries, static_cast<uint16_t>(first + entry)));
      return DispatchAction(action, &DefaultDispatcher);
    }
    case command::kMenuClose:
    case command::kWindowClose:
      CloseScreenWindow(window.window);
      return 4;
    case command::kHelp:
      return DispatchAction(T("Help"), &DefaultDispatcher);
    default:
      return 0;
  }
}

}  // namespace

TextSlice LoadMenu(TextSlice menu) {
  const MenuLoad load = LoadMenuEntries(menu);
  return CopyText(TextOf(load.captions));
}

TextSlice SubMenuAction(TextSlice file_part, TextSlice path, uint16_t i) {
  AreaMark mark;
  const TextSlice extended = JoinText(path, T(","), FormatText(8, "%u", i));
  const TextSlice text = ConcatText(JoinText(T("Menu"), T(" "), file_part), T(",("));
  return mark.Result(ConcatText(text, ConcatText(extended, T(")"))));
}

TextSlice EntryAction(TextSlice entry) {
  if (ListSeparatorPos(entry, ',') >= entry.len) return T("");
  return TrimText(ListRest(entry, ','), 3);
}

Code OpenMenuWindow(TextSlice menu) {
  AreaMark mark;
  const WindowDefinition definition = ReadWindowDefinition(ListItem(menu, '(', 1));
  const Code opened = OpenParameterBlock(DefinitionFileName(definition.file, defext::Ppn),
                                         linekind::Parameter, definition.screen);
  if (opened != 0) return opened;
  ParameterBlockScope block(opened);
  SysIntSetBits(sysvar::ScrStat, kBuildingMenu, true);
  CurrentGeometry() =
      GeometryFromParameters(ScreenGeometry{definition.columns, definition.rows, 0, 0, 0, 0});
  const ScreenWindowResult created = CreateScreenWindow(kMenuWindowKind, 0, T(""));
  SysIntSetBits(sysvar::ScrStat, kBuildingMenu, false);
  if (created.code != 0) return created.code;
  const WindowHandle window = ScreenWindowAt(created.index)->window;

  MenuLoad load = LoadMenuEntries(menu);
  const uintptr_t entries = load.first | uintptr_t{load.count} << 16;
  SetActionHandler(created.index, &MenuCommand, &ReleaseEntries, entries);
  if (load.code != 0) {
    CloseScreenWindow(window);
    return load.code;
  }
  const TextSlice captions = CopyText(TextOf(load.captions));
  AddButtonPanel(window, captions, kMenuFirstId, 0);
  const platform::WindowId first_button = platform::Control(window, kMenuFirstId);
  platform::SetFocus(first_button != 0 ? first_button : window);
  return 0;
}

}  // namespace rt
