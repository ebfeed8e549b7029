#include "foundation/params.h"

#include "foundation/string_area.h"
#include "foundation/text.h"

namespace rt {
namespace {

// Bytes that end a value in the separated form; a name may follow one of
// them, or a NUL.
constexpr char kValueEnds[] = ": &/";

bool NameMayFollow(TextSlice t, uint16_t p, bool nul_form) {
  if (p == 0) return true;
  const char before = t.ptr[p - 1];
  if (nul_form) return before == '\0';
  return before == '\0' || before == ':' || before == ' ' || before == '&' || before == '/';
}

// Position of the first accepted «name` connector`», or NotFound. Looking for
// the name and then checking the connector visits the same candidates, in the
// same order, as looking for the joined pattern, without building it.
uint16_t FindNamed(TextSlice t, TextSlice name, char connector, bool nul_form) {
  uint32_t from = 0;
  while (from < t.len) {
    const uint16_t p = name.len != 0
                           ? FindTextFrom(t, static_cast<uint16_t>(from), name, nul_form)
                           : FindCharFrom(t, static_cast<uint16_t>(from), connector, nul_form);
    if (p == NotFound) return NotFound;
    const uint32_t after = uint32_t{p} + name.len;
    if (after < t.len && t.ptr[after] == connector && NameMayFollow(t, p, nul_form)) return p;
    from = p + 1u;
  }
  return NotFound;
}

}  // namespace

ParamSpan ParamFind(TextSlice params, TextSlice name, int flags) {
  if (Code c = SliceStatus(params)) return ParamSpan{NotFound, 0, c};
  if (Code c = SliceStatus(name)) return ParamSpan{NotFound, 0, c};
  const bool nul_form = (flags & kParamNulSeparated) != 0;
  for (char connector : {':', '='}) {
    const uint16_t p = FindNamed(params, name, connector, nul_form);
    if (p == NotFound) continue;
    const uint16_t start = static_cast<uint16_t>(p + name.len + 1u);
    const TextSlice value = SubText(params, start, NotFound);
    const uint16_t end =
        nul_form ? FindChar(value, '\0', true) : FindAnyChar(value, T(kValueEnds), false);
    return ParamSpan{start, end == NotFound ? value.len : end, 0};
  }
  return ParamSpan{NotFound, 0, err::Any};
}

TextSlice ParamValue(TextSlice params, TextSlice name, int mode) {
  const ParamSpan span = ParamFind(params, name, mode & kParamNulSeparated);
  if (span.code == err::Any) return TextSlice{};
  if (span.code != 0) return ErrorText(span.code);
  const TextSlice value = MakeText(params.ptr + span.start, span.len);
  const int both = kParamUnquote | kParamNormalize;
  if ((mode & both) == both) return NormalizeWord(value);
  if ((mode & kParamUnquote) != 0) return Unquote(value);
  return value;
}

Code ParamPush(TextSlice params, TextSlice name) {
  const ParamSpan span = ParamFind(params, name, 0);
  if (span.code != 0) return span.code;
  const TextSlice value = MakeText(params.ptr + span.start, span.len);
  return Push(FindChar(name, '%', true) != NotFound ? value : Unquote(value));
}

}  // namespace rt
