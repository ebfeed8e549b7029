#include "screens/field_values.h"

#include <array>
#include <string>

#include "data/record_buffers.h"
#include "expr/evaluate.h"
#include "format/field_format.h"
#include "foundation/error_latch.h"
#include "foundation/lists.h"
#include "foundation/messages.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "params/bracket_expansion.h"
#include "platform/windows.h"
#include "screens/build_screen.h"
#include "screens/field_control_text.h"
#include "screens/field_lists.h"
#include "screens/field_resolver.h"
#include "screens/field_window.h"

namespace rt {

namespace {

// Field n's value read from its file's record, shaped to the value length.
TextSlice FromRecord(const ScreenField& f, uint16_t n) {
  AreaMark mark;
  const TextSlice value = readField(f.file, f.field);
  if (value.is_error()) return ErrorText(FieldError(SliceStatus(value), n, T("")));
  const TextSlice shaped = formatForField(f.type, value, f.value_length);
  if (shaped.is_error()) return ErrorText(FieldError(SliceStatus(shaped), n, TrimText(value, 3)));
  return mark.Result(shaped);
}

// The value of field n's ASSIGN$ expression after bracket expansion.
TextSlice FromAssign(const FieldSite& site, const ScreenField& f, uint16_t n) {
  AreaMark mark;
  // A copy: the screen's texts must not move under the evaluation.
  const TextSlice expression = CopyText(PartText(*site.screen, f.assign));
  const TextSlice expanded = ExpandBrackets(expression, 0, T(""));
  if (expanded.is_error()) return ErrorText(FieldError(SliceStatus(expanded), n, expression));
  FieldWindowScope scope(site.index);
  const TextSlice value = evaluateText(expanded);
  if (value.is_error()) return ErrorText(FieldError(SliceStatus(value), n, expression));
  return mark.Result(value);
}

// The truth of a check box's value: a yes-word or a number other than 0.
bool IsTrue(TextSlice value) {
  const TextSlice t = TrimText(value, 3);
  return IsYesWord(t) || TextToInt64(t) != 0;
}

// Runs field n's PERFORM$ statement (bracket-expanded) as a statement list.
Code RunPerform(const FieldSite& site, const ScreenField& f) {
  AreaMark mark;
  const TextSlice statement = CopyText(PartText(*site.screen, f.perform));
  const TextSlice expanded = ExpandBrackets(statement, 0, T(""));
  if (expanded.is_error()) return SliceStatus(expanded);
  FieldWindowScope scope(site.index);
  return execute(expanded);
}

// The dependency closure of field n: the fields its UPDFIELDS$ entry names
// that are not excluded, each followed by the closure of those that have an
// entry of their own, whose names are excluded before it is taken.
void Closure(const ScreenDef& screen, uint16_t n, std::array<bool, kMaxScreenFields + 1>& excluded,
             FieldList& out) {
  AreaMark mark;
  const FieldList named =
      FieldsNamedIn(screen, PartText(screen, screen.fields[n - 1].update_fields), ',');
  for (const uint16_t m : named) {
    if (excluded[m]) continue;
    out.push_back(m);
    if ((screen.fields[m - 1].flags & fieldflag::kUpdFields) && !excluded[m]) {
      excluded[m] = true;
      Closure(screen, m, excluded, out);
    }
  }
}

// Whether a refresh with `flags` reads field f from the current file's record.
bool ReadsCurrentRecord(uint16_t flags, const ScreenField& f) {
  const int16_t current = SysIntGet(sysvar::CurFil);
  return (flags & valueflag::kCurrentFile) && (f.flags & fieldflag::kBound) && current != 0 &&
         current == f.file;
}

// Whether the first recompute of the change steps leaves field f to the
// closure's: a field without PERFORM$ that would take its value from ASSIGN$
// gets it there, after every statement and record read of the first pass.
// Computed in both, an accumulating ASSIGN$ (_SUM#+_TOT#) would count twice.
bool LeftToClosure(uint16_t flags, const ScreenField& f) {
  return (flags & valueflag::kAssign) && (f.flags & fieldflag::kAssign) &&
         !(f.flags & fieldflag::kPerform) && !ReadsCurrentRecord(flags, f);
}

// The change steps of field n, stored with `flags`.
Code ChangeSteps(const FieldSite& site, uint16_t n, uint16_t flags) {
  const ScreenField f = FieldAt(site, n);
  namespace v = valueflag;
  if ((flags & (v::kPerform | v::kDependants)) && (f.flags & fieldflag::kPerform)) {
    const Code code = RunPerform(site, f);
    if (code >= err::FirstError) return code;
  }
  if (!(flags & v::kDependants)) return 0;
  FieldWindowScope scope(site.index);
  if (!StillOpen(site)) return 0;  // the statement closed the window
  std::array<bool, kMaxScreenFields + 1> excluded{};
  if (flags & v::kForce) {
    for (const ScreenField& g : site.screen->fields) {
      if (!(g.flags & fieldflag::kBound)) continue;
      const uint16_t m = FindFieldName(*site.screen, PartText(*site.screen, g.name));
      if (m != 0) excluded[m] = true;
    }
  }
  FieldList closure;
  Closure(*site.screen, n, excluded, closure);
  std::array<bool, kMaxScreenFields + 1> in_closure{};
  for (const uint16_t m : closure) in_closure[m] = true;
  const auto first = static_cast<uint16_t>(flags & ~v::kDependants);
  for (const uint16_t m :
       FieldsNamedIn(*site.screen, PartText(*site.screen, f.update_fields), ',')) {
    FieldWindowScope again(site.index);
    if (!StillOpen(site)) return 0;  // a statement closed the window
    if (in_closure[m] && LeftToClosure(first, FieldAt(site, m))) continue;
    if (const Code code = RefreshFields(first, FieldList{m})) return code;
  }
  FieldWindowScope again(site.index);
  if (!StillOpen(site)) return 0;
  return RefreshFields(
      static_cast<uint16_t>(flags & ~(v::kCurrentFile | v::kPerform | v::kDependants)), closure);
}

}  // namespace

FieldSite SiteOf(uint16_t index) {
  FieldSite site;
  site.index = index;
  site.window = ScreenWindowAt(index);
  if (site.window == nullptr) return site;
  site.handle = site.window->window;
  site.screen = ScreenAt(site.window->screen);
  return site;
}

bool StillOpen(const FieldSite& site) {
  const ScreenWindow* w = ScreenWindowAt(site.index);
  return site.screen != nullptr && w == site.window && w->window == site.handle &&
         ScreenAt(w->screen) == site.screen;
}

ScreenField FieldAt(const FieldSite& site, uint16_t n) {
  const ScreenDef* screen = site.screen;
  if (screen != nullptr && n >= 1 && n <= screen->fields.size()) return screen->fields[n - 1];
  ScreenField none;
  const bool inline_dialog = screen != nullptr && (screen->screen_status & scrstat::kInline);
  none.status = inline_dialog ? err::UndefWarning : err::DataOutBound;
  return none;
}

TextSlice ValueView(const FieldSite& site, uint16_t n, bool saved) {
  if (site.screen == nullptr || n < 1 || n > site.screen->fields.size()) return T("");
  const ScreenField& f = site.screen->fields[n - 1];
  const size_t at = f.value_offset + (saved ? site.screen->values_length : 0);
  if (at + f.value_length > site.window->buffer.size()) return T("");
  return MakeText(site.window->buffer.data() + at, f.value_length);
}

Code FieldError(Code code, uint16_t n, TextSlice tried) {
  return BadFieldParams(code, n, tried.is_error() ? T("") : tried);
}

TextSlice FieldValue(uint16_t flags, uint16_t n) {
  const FieldSite site = SiteOf(FieldWindow());
  const ScreenField f = FieldAt(site, n);
  if (f.status != 0) return ErrorText(f.status);
  namespace v = valueflag;
  if (flags == 0) return CopyText(ValueView(site, n, false));
  if (flags & v::kSaved) return CopyText(ValueView(site, n, true));
  if (ReadsCurrentRecord(flags, f)) return FromRecord(f, n);
  if ((flags & v::kAssign) && (f.flags & fieldflag::kAssign)) return FromAssign(site, f, n);
  const int16_t current = SysIntGet(sysvar::CurFil);
  if (!(flags & v::kRaw) && f.file != 0 && f.file != current) return FromRecord(f, n);
  return CopyText(T(""));
}

Code StoreFieldValue(uint16_t flags, uint16_t n, TextSlice text) {
  const FieldSite site = SiteOf(FieldWindow());
  const ScreenField f = FieldAt(site, n);
  if (f.status != 0) return f.status;
  if (text.is_error()) return SliceStatus(text);
  namespace v = valueflag;
  AreaMark mark;
  // 2. The display form for the edit length, and from it the stored form.
  TextSlice display = T("");
  TextSlice stored;
  if ((flags & v::kRaw) && (f.flags & fieldflag::kClear)) {
    stored = formatForField('A', text, f.value_length);
  } else {
    display = formatForField(f.type, text, f.edit_length);
    if (display.is_error()) return FieldError(SliceStatus(display), n, TrimText(text, 3));
    stored = formatForField(f.type, display, f.value_length);
    if (stored.is_error()) return FieldError(SliceStatus(stored), n, TrimText(text, 3));
  }
  if (stored.is_error()) return SliceStatus(stored);
  // 4. The display text loses its trailing blanks, but for type "F".
  if (f.type != 'F') display = TrimText(display, 2);
  const bool changed = (flags & v::kForce) || CompareText(stored, ValueView(site, n, false)) != 0;
  // 6, first: a record write that is refused leaves everything as it was.
  if (changed && (flags & v::kWriteRecord) && (f.flags & fieldflag::kMainFile)) {
    if (const Code code = setField(f.file, f.field, stored)) return code;
  }
  // 3, 5. Shown, unless hidden; a check box checked for a true value.
  const int32_t id = FieldControlId(n);
  if (f.edit_order != kHiddenOrder && platform::Control(site.handle, id) != 0) {
    if (IsFieldCheckBox(site.handle, id)) SetFieldControlCheck(site.handle, id, IsTrue(stored));
    if (const Code code = SetFieldControlText(site.handle, id, display)) return code;
  }
  if (!changed) return 0;
  site.window->buffer.replace(f.value_offset, f.value_length, stored.ptr, stored.len);
  if (!(flags & f.flags & (v::kPerform | v::kDependants))) return 0;
  return ChangeSteps(site, n, flags);
}

Code RefreshFields(uint16_t flags, const FieldList& list) {
  const uint16_t index = FieldWindow();
  for (const uint16_t n : list) {
    FieldWindowScope scope(index);
    AreaMark mark;
    const TextSlice value = FieldValue(flags, n);
    if (value.is_error()) return SliceStatus(value);
    if (const Code code = StoreFieldValue(flags, n, value)) return code;
  }
  return 0;
}

Code RefreshRange(uint16_t flags, uint16_t first, int32_t last) {
  const FieldSite site = SiteOf(FieldWindow());
  if (site.screen == nullptr) return err::ScreenStructError;
  const int32_t count = static_cast<int32_t>(site.screen->fields.size());
  if (last < 0 || last > count) last = count;
  FieldList list;
  for (int32_t n = first < 1 ? 1 : first; n <= last; n++) list.push_back(static_cast<uint16_t>(n));
  return RefreshFields(flags, list);
}

}  // namespace rt
