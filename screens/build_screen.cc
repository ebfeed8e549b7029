#include "screens/build_screen.h"

#include <string>

#include "data/dictionary.h"
#include "data/open_file_list.h"
#include "format/field_format.h"
#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/limits.h"
#include "foundation/lists.h"
#include "foundation/messages.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "params/bracket_expansion.h"
#include "params/parameter_blocks.h"
#include "params/parameter_names.h"
#include "screens/field_resolver.h"

namespace rt {

namespace {

constexpr uint32_t kMaxBytes = 65535;
constexpr uint16_t kKeepVariableType = 1024;  // _COMPAT: "V" fields stay "V"

// A text kept in the screen's texts.
BlockPart KeepText(ScreenDef& screen, TextSlice text) {
  if (text.is_error() || screen.texts.size() + text.len > kMaxBytes) return BlockPart{};
  BlockPart part{static_cast<uint16_t>(screen.texts.size()), text.len};
  screen.texts.append(text.ptr, text.len);
  return part;
}

// Item i of a list-valued parameter, trimmed and unquoted (i = 0: the
// whole value).
BlockPart Keep(ScreenDef& screen, TextSlice list, uint16_t i) {
  return KeepText(screen, Unquote(TrimText(i == 0 ? list : ListItem(list, ',', i), 3)));
}

// FD$ with a name for every field: a missing one is _SCRF<i>$ or _SCRF<i>#.
std::string CompletedNames(TextSlice names, const std::vector<ScreenField>& fields) {
  std::string list;
  for (uint16_t i = 1; i <= fields.size(); i++) {
    TextSlice name = TrimText(ListItem(names, ',', i), 3);
    std::string generated;
    if (name.empty()) {
      generated = "_SCRF" + std::to_string(i) + (isTextType(fields[i - 1].type) ? "$" : "#");
      name = TextOf(generated);
    }
    if (i > 1) list += ',';
    list.append(name.ptr, name.len);
  }
  return list;
}

// True when one of the first n items is missing or empty.
bool HasUnnamedField(TextSlice names, size_t n) {
  if (ListCount(names, ',') < n) return true;
  for (uint16_t i = 1; i <= n; i++) {
    if (TrimText(ListItem(names, ',', i), 3).empty()) return true;
  }
  return false;
}

// The 1-based position of a name in a comma list (quote-aware, trimmed).
uint16_t NamePosition(TextSlice list, TextSlice name) {
  const uint16_t n = ListCount(list, ',');
  for (uint16_t i = 1; i <= n; i++) {
    if (CompareText(TrimText(ListItem(list, ',', i), 3), name) == 0) return i;
  }
  return 0;
}

// Message 0017 for a field that cannot be set up: its number and its name.
Code BadField(uint16_t n, TextSlice name) {
  return BadFieldParams(err::DataOutBound, n, name);
}

// Binds field i: FILEDEF$ item (a field reference, else "file;field"), or by
// name to the main file, or the line's own file and field.
void Bind(ScreenField& f, TextSlice filedef, TextSlice name, const ScreenDef& screen) {
  if (!filedef.empty()) {
    FieldInfo info;
    AreaMark mark;
    if (fieldReference(filedef, &info) == 0 && info.field != 0) {
      f.file = info.file;
      f.field = info.field;
    } else {
      f.file = static_cast<uint8_t>(ListItemInt(filedef, ';', 1));
      f.field = static_cast<uint16_t>(ListItemInt(filedef, ';', 2));
    }
    ClearErrors();  // a reference that does not resolve is read as numbers
    return;
  }
  if ((screen.screen_status & scrstat::kBindByName) && screen.main_file != 0 && !name.empty()) {
    const uint16_t field = fieldNumber(screen.main_file, name);
    if (field != 0 && field != NotFound) {
      f.file = screen.main_file;
      f.field = field;
      f.type = 'A';
      f.display_width = fieldWidth(f.file, field);
    }
  }
}

}  // namespace

Code BadFieldParams(Code code, uint16_t n, TextSlice text) {
  AreaMark mark;
  const TextSlice numbered = FillFirst(MessageText(T("0017")), FormatText(8, "%u", n));
  return SetErrorText(code, FillFirst(numbered, text.is_error() ? T("") : text), false);
}

Code BuildScreen(ScreenSource&& source, TextSlice key_name, uint16_t* index) {
  AreaMark mark;
  ScreenDef screen;
  screen.key_name.assign(View(key_name));
  screen.geometry = source.geometry;
  screen.screen_status = source.screen_status;
  screen.fields = std::move(source.fields);
  const TextSlice block = CopyText(EnvTop(kParameterStack));

  // Every field gets a name; the completed list goes in front of the block.
  TextSlice names = ParameterValue(param::Fd, 0, block);
  if (HasUnnamedField(names, screen.fields.size())) {
    const std::string completed = CompletedNames(names, screen.fields);
    AreaMark inner;
    const TextSlice prefix = JoinText(ParameterName(param::Fd), T("=\""), TextOf(completed));
    screen.block.assign(View(prefix));
    screen.block += "\":";
  }
  screen.block.append(View(block));
  if (screen.block.size() > kMaxBytes) return SetErrorText(err::OutOfMemory, key_name, false);
  const TextSlice own = BlockText(screen);
  auto value = [&](uint16_t number) { return ParameterValue(number, 0, own); };
  names = value(param::Fd);

  // The main file: FILEDEF$ item n + 1 when set, else the opener's.
  const TextSlice filedefs = value(param::FileDef);
  uint16_t count = static_cast<uint16_t>(std::min<size_t>(screen.fields.size(), 0xFFFF));
  if (count == 0) count = ListCount(names, ',');
  if (count > kMaxScreenFields) {
    return SetErrorText(err::ScreenStructError, FormatText(40, "%u fields", count), false);
  }
  const uint8_t main_from_list =
      FileOfItem(ListItem(filedefs, ',', static_cast<uint16_t>(count + 1)));
  screen.main_file = main_from_list != 0 ? main_from_list : source.main_file;
  screen.fields.resize(count);

  const TextSlice bounds = value(param::Bounds);
  const uint16_t first = NamePosition(names, TrimText(ListItem(bounds, ',', 1), 3));
  const uint16_t last = NamePosition(names, TrimText(ListItem(bounds, ',', 2), 3));
  screen.first_line = source.first_line;
  screen.last_line = source.last_line;
  if (screen.first_line == 0 && first != 0 && last >= first) {  // both found, in order
    screen.first_line = first;
    screen.last_line = last;
  }
  const int16_t begin = ParameterInt(param::BeginFld, 0, own);
  screen.begin_field = static_cast<uint16_t>(begin > 1 ? begin - 1 : 0);
  screen.build_mark = EnvCount(kGroupRelationUpdates);
  screen.index_option =
      (ParameterInt(param::UnicNdx, 0, own) != 0 || ParameterInt(param::AutoNdx, 0, own) != 0) ? 2
                                                                                               : 0;
  screen.key_map = static_cast<uint8_t>(ParameterInt(param::KeyMap, 0, own));
  SysIntSet(sysvar::KeyMap, screen.key_map);
  const int16_t attributes = ParameterInt(param::MaxIdsAttr, 0, own);
  screen.attribute_ids.assign(attributes > 0 ? attributes : 0, 0);
  screen.attribute_values.assign(screen.attribute_ids.size(), 0);
  screen.set = Keep(screen, value(param::Set), 0);
  screen.key_expression = Keep(screen, value(param::Ik1), 1);
  screen.relation_option = Keep(screen, value(param::RelOpt), 0);

  const TextSlice alarms = value(param::Alarm), assigns = value(param::Assign),
                  performs = value(param::Perform), updates = value(param::UpdFields),
                  windows = value(param::Windows), widths = value(param::Widths),
                  types = value(param::Types), clears = value(param::Clear),
                  edit = value(param::Edit), hidden = value(param::Hidden);
  const TextSlice noedit = ExpandBrackets(value(param::NoEdit), 0, T(""));
  uint32_t offset = 0;
  for (uint16_t i = 1; i <= count; i++) {
    AreaMark per_field;
    ScreenField& f = screen.fields[i - 1];
    f.name = Keep(screen, names, i);
    f.alarm = Keep(screen, alarms, i);
    f.assign = Keep(screen, assigns, i);
    f.update_fields = Keep(screen, updates, i);
    f.window = Keep(screen, windows, i);
    f.perform = Keep(screen, performs, i);
    const TextSlice name = PartText(screen, f.name);
    if (f.perform.len == 0 && !name.empty()) {
      // NAME$ stands in for both: a statement and the fields to recompute,
      // or, with "_" as its second character, only the fields.
      const TextSlice own_name = ConcatText(name, T("$"));
      if (ParamPush(own, own_name) == 0) {
        const TextSlice v = Top();
        const ParamSpan span = ParamFind(own, own_name, 0);
        const bool only_fields = span.len > 1 && own.ptr[span.start + 1] == '_';
        if (only_fields) {
          f.update_fields = KeepText(screen, v);
        } else {
          f.perform = KeepText(screen, TrimText(ListItem(v, ',', 1), 3));
          f.update_fields = KeepText(screen, TrimText(ListRest(v, ','), 3));
        }
      }
    }
    const int16_t width = ListItemInt(widths, ',', i);
    const int16_t type = ListItemInt(types, ',', i);
    if (type > 0 && type < 256) f.type = static_cast<char>(type);
    // "V" takes its kind from its variable: text for a "$" name, else a
    // number.
    if (f.type == 'V' && !SysIntTest(sysvar::Compat, kKeepVariableType) && !name.empty()) {
      f.type = name.ptr[name.len - 1] == '$' ? 'A' : 'N';
    }
    Bind(f, PartText(screen, Keep(screen, filedefs, i)), name, screen);
    f.edit_length = f.display_width;
    f.value_length = f.type == 'D' ? std::min<uint16_t>(f.display_width, 8) : f.display_width;
    if (width > 0) f.display_width = static_cast<uint16_t>(width);
    const uint16_t columns = screen.geometry.columns;
    if (columns > f.column && f.display_width > columns - f.column) {
      f.display_width = static_cast<uint16_t>(columns - f.column);
    }
    if (f.file != 0 && checkField(f.file, f.field) != 0) {
      f.status = BadField(i, PartText(screen, f.name));
    }
    // Edit order: hidden 81; not editable 0; else its place in EDIT$.
    const bool other_file = f.file != 0 && f.file != screen.main_file;
    if (NamePosition(hidden, name) != 0) {
      f.edit_order = kHiddenOrder;
    } else if ((NamePosition(noedit, name) != 0 || other_file) && i != screen.begin_field) {
      f.edit_order = 0;
    } else {
      const uint16_t at = name.empty() ? 0 : NamePosition(edit, name);
      f.edit_order = at != 0 ? at : i;
    }
    if (ListItemInt(clears, ',', i) == 0) f.flags |= fieldflag::kClear;
    if (f.file != 0) f.flags |= fieldflag::kBound;
    if (f.assign.len != 0) f.flags |= fieldflag::kAssign;
    if (f.file != 0 && f.file == screen.main_file) f.flags |= fieldflag::kMainFile;
    if (f.perform.len != 0) f.flags |= fieldflag::kPerform;
    if (f.update_fields.len != 0) f.flags |= fieldflag::kUpdFields;
    const TextSlice lookup = PartText(screen, f.window);
    if (!lookup.empty() && !ListItem(lookup, ';', ListCount(lookup, ';')).empty()) {
      f.flags |= fieldflag::kLookup;
    }
    if (f.edit_order != 0) f.flags |= fieldflag::kEditable;
    if (f.alarm.len != 0) f.flags |= fieldflag::kAlarm;
    f.value_offset = offset;
    offset += f.value_length;
  }
  // Values, saved values and the main file's two record buffers share one
  // window buffer, whose offsets are 16-bit.
  const uint32_t record = screen.main_file != 0 ? recordLength(screen.main_file) : 0;
  if (offset > kMaxBytes || 2 * offset + 2 * record > kMaxBytes) {
    return SetErrorText(err::OutOfMemory, key_name, false);
  }
  screen.values_length = offset;
  if (screen.texts.size() >= kMaxBytes) return SetErrorText(err::OutOfMemory, key_name, false);
  for (const ScreenField& f : screen.fields) {
    if (f.status != 0) return f.status;
  }
  IndexFieldNames(screen);
  *index = RegisterScreen(std::move(screen));
  if (*index == kNoScreen) return err::WindowsControlError;
  SetCurrentScreen(*index);
  return 0;
}

}  // namespace rt
