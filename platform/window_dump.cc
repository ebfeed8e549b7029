/*
 * Builds the text dump of a top-level window from its window record and its visible children. Each
 * child gets a role from its class and flags, and its line is appended to that role's section. The
 * sections are then joined in the order labels, fields, the focus line, buttons and statuses,
 * followed by the panel text and "end".
 */
#include "platform/window_dump.h"

#include <algorithm>
#include <vector>

#include "platform/controls.h"
#include "platform/headless_script.h"
#include "platform/window_data.h"

namespace platform {

namespace {

enum class Role { kLabel, kField, kButton, kStatus };

// Status lines come first, whatever their class. Check boxes, and anything that is not a static or
// a push button, count as fields.
Role RoleOf(const WindowData& w) {
  if (w.status_line) return Role::kStatus;
  if (w.class_name == kStaticClass) return Role::kLabel;
  if (w.class_name == kButtonClass && !IsCheckBox(w.id)) return Role::kButton;
  return Role::kField;
}

std::string State(const WindowData& w) {
  // For edit fields, read-only outranks disabled.
  if (w.class_name == kEditClass && (w.style & style::kEditReadOnly) != 0) return "read-only";
  return w.enabled ? "enabled" : "disabled";
}

// A multi-line field's lines as it shows them, from its first shown line.
std::vector<std::string> ShownLines(const WindowData& w) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Walks the raw text line by line and keeps the lines from edit.scroll up to scroll + EditRows,
  // dropping each trailing CR. Fewer lines come back when the text ends first.
  for (uint32_t line = 0; start <= w.text.size(); line++) {
    if (line >= w.edit.scroll + static_cast<uint32_t>(EditRows(w))) break;
    const size_t end = std::min(w.text.find('\n', start), w.text.size());
    if (line >= w.edit.scroll) {
      std::string text = w.text.substr(start, end - start);
      if (!text.empty() && text.back() == '\r') text.pop_back();
      lines.push_back(std::move(text));
    }
    start = end + 1;
  }
  return lines;
}

bool MultiLine(const WindowData& w) {
  return w.class_name == kEditClass && (w.style & style::kEditMultiLine) != 0;
}

std::string Value(const WindowData& w) {
  if (w.class_name == kListBoxClass) return ListItem(w.id, w.list.selected);
  if (MultiLine(w)) return std::string();  // dumped line by line
  if (w.class_name == kEditClass) return EditDisplayText(w.id);
  return w.text;
}

}  // namespace

std::string DumpWindow(WindowId window) {
  const WindowData* top = FindWindow(window);
  if (top == nullptr) return "no window\n";
  std::string out = "window " + QuoteText(top->text) + "\n";
  std::string sections[4];
  for (WindowId id : top->children) {
    const WindowData& c = *FindWindow(id);
    if (!c.visible) continue;
    const Role role = RoleOf(c);
    // Each section keeps the order of the children list; hidden children were skipped above.
    const std::string head = std::to_string(c.control_id) + " " + QuoteText(Value(c));
    std::string& s = sections[static_cast<int>(role)];
    switch (role) {
      case Role::kLabel:
        s += "label " + head + "\n";
        break;
      case Role::kField:
        if (MultiLine(c)) {
          // The shown lines: the first as the field's value, the rest below it.
          const std::vector<std::string> lines = ShownLines(c);
          s += "field " + std::to_string(c.control_id) + " " +
               QuoteText(lines.empty() ? "" : lines[0]) + " " + State(c) + "\n";
          for (size_t i = 1; i < lines.size(); i++) s += "line " + QuoteText(lines[i]) + "\n";
          break;
        }
        s += "field " + head + " " + State(c);
        if (IsCheckBox(id)) s += c.check != 0 ? " checked" : " unchecked";
        s += "\n";
        break;
      case Role::kButton:
        s += "button " + head + " " + State(c) + "\n";
        break;
      case Role::kStatus:
        s += "status " + head + "\n";
        break;
    }
  }
  out += sections[static_cast<int>(Role::kLabel)] + sections[static_cast<int>(Role::kField)];
  const WindowId focus = FocusedWindow();
  out += "focus ";
  // The focus is named only when it is a direct child of this window; otherwise the line says
  // "none".
  out += focus != 0 && Parent(focus) == window ? std::to_string(ControlId(focus)) : "none";
  out += "\n";
  out += sections[static_cast<int>(Role::kButton)] + sections[static_cast<int>(Role::kStatus)];
  if (!top->panel.empty()) out += "panel " + QuoteText(top->panel) + "\n";
  return out + "end\n";
}

}  // namespace platform
