/*
 * Builds lists of field numbers for the screen shown in the field window, and joins their values.
 * Every function resolves that window through SiteOf first, and a window with no screen gives an
 * empty list or 0. FieldsWhere filters by number range and flags, or by edit order. The name
 * functions look names up in the screen's name index through FindFieldName. ConcatValues reads
 * each listed field's current value from the window's buffer.
 */
#include "screens/field_lists.h"

#include <algorithm>

#include "foundation/lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "screens/field_resolver.h"
#include "screens/field_window.h"

namespace rt {

FieldList FieldsWhere(uint16_t bits, uint16_t first, uint16_t last) {
  const FieldSite site = SiteOf(FieldWindow());
  FieldList list;
  if (site.screen == nullptr) return list;
  const std::vector<ScreenField>& fields = site.screen->fields;
  // Field numbers start at 1, so field n is fields[n - 1] and list entries are field numbers, not
  // indexes.
  for (uint16_t n = 1; n <= fields.size(); n++) {
    const ScreenField& f = fields[n - 1];
    if (bits & kByEditOrder) {
      if ((f.flags & fieldflag::kEditable) && f.edit_order >= first && f.edit_order <= last) {
        list.push_back(n);
      }
    } else if (n >= first && n <= last && (bits == 0 || (f.flags & bits) != 0)) {
      list.push_back(n);
    }
  }
  if (bits & kByEditOrder) {
    // A stable sort keeps the loop's field-number order among equal edit orders: fields 5 and 2,
    // both of order 3, stay 2 then 5.
    std::stable_sort(list.begin(), list.end(), [&](uint16_t a, uint16_t b) {
      return fields[a - 1].edit_order < fields[b - 1].edit_order;
    });
  }
  return list;
}

FieldList FieldsNamedIn(const ScreenDef& screen, TextSlice names, char separator) {
  FieldList list;
  const uint16_t count = ListCount(names, separator);
  for (uint16_t i = 1; i <= count; i++) {
    // Each item is trimmed before the lookup; a name that is no field gives 0 and is dropped, so
    // the list may be shorter than the name count.
    const uint16_t n = FindFieldName(screen, TrimText(ListItem(names, separator, i), 3));
    if (n != 0) list.push_back(n);
  }
  return list;
}

FieldList FieldsNamed(TextSlice names) {
  const FieldSite site = SiteOf(FieldWindow());
  if (site.screen == nullptr) return FieldList{};
  return FieldsNamedIn(*site.screen, names, ',');
}

uint16_t FieldNumber(TextSlice name) {
  const FieldSite site = SiteOf(FieldWindow());
  return site.screen != nullptr ? FindFieldName(*site.screen, name) : 0;
}

TextSlice ConcatValues(const FieldList& list) {
  const FieldSite site = SiteOf(FieldWindow());
  AreaMark mark;
  TextSlice joined = CopyText(T(""));
  for (const uint16_t n : list) {
    const ScreenField f = FieldAt(site, n);
    // The first field whose status is set, or the first failed concatenation, ends the loop and is
    // the result.
    if (f.status != 0) return ErrorText(f.status);
    joined = ConcatText(joined, ValueView(site, n, false));
    if (joined.is_error()) return joined;
  }
  return mark.Result(joined);
}

}  // namespace rt
