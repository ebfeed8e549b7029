#include "platform/window_dump.h"

#include "platform/controls.h"
#include "platform/headless_script.h"
#include "platform/window_data.h"

namespace platform {

namespace {

enum class Role { kLabel, kField, kButton, kStatus };

Role RoleOf(const WindowData& w) {
  if (w.status_line) return Role::kStatus;
  if (w.class_name == kStaticClass) return Role::kLabel;
  if (w.class_name == kButtonClass && !IsCheckBox(w.id)) return Role::kButton;
  return Role::kField;
}

std::string State(const WindowData& w) {
  if (w.class_name == kEditClass && (w.style & style::kEditReadOnly) != 0) return "read-only";
  return w.enabled ? "enabled" : "disabled";
}

std::string Value(const WindowData& w) {
  if (w.class_name == kListBoxClass) return ListItem(w.id, w.list.selected);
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
    const std::string head = std::to_string(c.control_id) + " " + QuoteText(Value(c));
    std::string& s = sections[static_cast<int>(role)];
    switch (role) {
      case Role::kLabel:
        s += "label " + head + "\n";
        break;
      case Role::kField:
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
  out += focus != 0 && Parent(focus) == window ? std::to_string(ControlId(focus)) : "none";
  out += "\n";
  out += sections[static_cast<int>(Role::kButton)] + sections[static_cast<int>(Role::kStatus)];
  if (!top->panel.empty()) out += "panel " + QuoteText(top->panel) + "\n";
  return out + "end\n";
}

}  // namespace platform
