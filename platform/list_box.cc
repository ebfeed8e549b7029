// The "LISTBOX" control's default behaviour.
#include <algorithm>

#include "platform/controls.h"
#include "platform/metrics.h"
#include "platform/window_data.h"

namespace platform {

namespace {

int32_t Count(const WindowData& w) {
  return static_cast<int32_t>(w.list.items.size());
}

int32_t VisibleRows(const WindowData& w) {
  // At least one row, so paging still moves and Reveal still works in a list shorter than one
  // cell.
  return std::max(w.rect.height / Cell().height, 1);
}

// Keeps the selection in view.
void Reveal(WindowData& w) {
  ListState& l = w.list;
  if (l.selected < 0) return;
  if (l.selected < l.top) l.top = l.selected;
  // Scrolls just far enough that the selection becomes the bottom row: 5 visible rows, selection 7
  // and top 0 give top 3.
  if (l.selected >= l.top + VisibleRows(w)) l.top = l.selected - VisibleRows(w) + 1;
}

void MoveSelection(WindowData& w, int32_t to) {
  if (Count(w) == 0) return;
  // Moves past either end stop at the first or last item; an unchanged selection sends no
  // kSelChange.
  to = std::clamp(to, 0, Count(w) - 1);
  if (to == w.list.selected) return;
  w.list.selected = to;
  Reveal(w);
  Notify(w.id, notify::kSelChange);
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// The next item after the selection whose first character is `c`.
int32_t FindByInitial(const WindowData& w, char c) {
  const int32_t n = Count(w);
  for (int32_t step = 1; step <= n; step++) {
    // Starting from max(selected, -1) makes the search begin at item 0 when nothing is selected,
    // and adding n keeps the operand non-negative; the search wraps and reaches the selected item
    // itself last. Example with 3 items and selection 2: step 1 gives (2 + 1 + 3) % 3 = 0.
    const int32_t i = (std::max(w.list.selected, -1) + step + n) % n;
    const std::string& item = w.list.items[static_cast<size_t>(i)];
    if (!item.empty() && Lower(item[0]) == Lower(c)) return i;
  }
  return -1;
}

}  // namespace

intptr_t ListBoxProcedure(WindowId window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  WindowData* w = FindWindow(window);
  if (w == nullptr) return 0;
  const int32_t page = VisibleRows(*w);
  switch (message) {
    case msg::kKeyDown:
      switch (wparam) {
        case key::kUp:
          MoveSelection(*w, w->list.selected - 1);
          return 0;
        case key::kDown:
          MoveSelection(*w, w->list.selected + 1);
          return 0;
        case key::kHome:
          MoveSelection(*w, 0);
          return 0;
        case key::kEnd:
          MoveSelection(*w, Count(*w) - 1);
          return 0;
        case key::kPgUp:
          // PgUp and PgDn move by one visible page, and the clamp in MoveSelection stops them at
          // the ends. With nothing selected, 5 rows and at least 5 items, PgDn goes from -1 to 4.
          MoveSelection(*w, w->list.selected - page);
          return 0;
        case key::kPgDn:
          MoveSelection(*w, w->list.selected + page);
          return 0;
        case key::kEnter:
          Notify(window, notify::kSelOk);
          return 0;
        default:
          break;
      }
      break;
    case msg::kChar:
      // Control characters below 32 are swallowed without reaching DefaultProcedure.
      if (wparam >= 32) {
        const int32_t found = FindByInitial(*w, static_cast<char>(wparam));
        if (found >= 0) MoveSelection(*w, found);
      }
      return 0;
    case msg::kClick:
      if (!w->enabled) return 0;
      // There is no pointer position: a click on the focused list is taken
      // as a double click on its selection.
      if (FocusedWindow() == window) {
        Notify(window, notify::kDoubleClick);
      } else {
        SetFocus(window);
      }
      return 0;
    default:
      break;
  }
  return DefaultProcedure(window, message, wparam, lparam);
}

int32_t ListAddItem(WindowId list, std::string_view text) {
  WindowData* w = FindWindow(list);
  if (w == nullptr) return -1;
  // Items are cut to kMaxWindowText bytes; the return is the new item's index.
  w->list.items.emplace_back(text.substr(0, kMaxWindowText));
  return Count(*w) - 1;
}

void ListDeleteItem(WindowId list, int32_t index) {
  WindowData* w = FindWindow(list);
  if (w == nullptr || index < 0 || index >= Count(*w)) return;
  w->list.items.erase(w->list.items.begin() + index);
  ListState& l = w->list;
  // Deleting the selected item leaves no selection; deleting an item above it shifts it up by one
  // so it keeps naming the same text.
  if (l.selected == index) {
    l.selected = -1;
  } else if (l.selected > index) {
    l.selected--;
  }
  // An empty list leaves top at 0.
  l.top = std::clamp(l.top, 0, std::max(Count(*w) - 1, 0));
}

void ListClear(WindowId list) {
  // Resets items, selection and top together.
  if (WindowData* w = FindWindow(list)) w->list = ListState{};
}

int32_t ListCount(WindowId list) {
  const WindowData* w = FindWindow(list);
  return w != nullptr ? Count(*w) : 0;
}

std::string ListItem(WindowId list, int32_t index) {
  const WindowData* w = FindWindow(list);
  if (w == nullptr || index < 0 || index >= Count(*w)) return std::string();
  return w->list.items[static_cast<size_t>(index)];
}

void ListSelect(WindowId list, int32_t index) {
  WindowData* w = FindWindow(list);
  if (w == nullptr) return;
  // An out-of-range index clears the selection; unlike MoveSelection this sends no kSelChange.
  w->list.selected = index >= 0 && index < Count(*w) ? index : -1;
  Reveal(*w);
}

int32_t ListSelection(WindowId list) {
  const WindowData* w = FindWindow(list);
  return w != nullptr ? w->list.selected : -1;
}

int32_t ListTop(WindowId list) {
  const WindowData* w = FindWindow(list);
  return w != nullptr ? w->list.top : 0;
}

}  // namespace platform
