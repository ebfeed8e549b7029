// The runtime's text: a pointer and a 16-bit length, never NUL-terminated.
//
// A null pointer marks an error value whose length is the error code. Texts
// are Windows-1252 bytes and may hold any byte, NUL included.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/codes.h"
#include "foundation/limits.h"

namespace rt {

struct TextSlice {
  const char* ptr = "";
  uint16_t len = 0;

  bool is_error() const { return ptr == nullptr; }
  bool empty() const { return len == 0; }
  const char* begin() const { return ptr; }
  const char* end() const { return ptr + len; }
  unsigned char at(uint16_t i) const { return static_cast<unsigned char>(ptr[i]); }
};

// An error value carrying `code`.
inline TextSlice ErrorText(Code code) {
  return TextSlice{nullptr, code};
}

// The pair as it stands, length taken modulo 65536. No copy.
inline TextSlice MakeText(const char* p, uint32_t n) {
  return TextSlice{p, static_cast<uint16_t>(n)};
}

// View over a C string up to its NUL; null gives error 163.
inline TextSlice TextFromC(const char* s) {
  if (s == nullptr) return ErrorText(err::BadInputData);
  return MakeText(s, static_cast<uint32_t>(std::strlen(s)));
}

// 0 for a text; for an error value its code, or 65535 when that is 0.
inline Code SliceStatus(TextSlice t) {
  if (t.ptr != nullptr) return 0;
  return t.len != 0 ? t.len : err::Any;
}

// A when its length is not 0, else B (an error value in A passes as it is).
inline TextSlice FirstNonEmpty(TextSlice a, TextSlice b) {
  return a.len != 0 ? a : b;
}

inline uint16_t NonZeroOr(uint16_t value, uint16_t fallback) {
  return value != 0 ? value : fallback;
}
inline int16_t Min16(int16_t a, int16_t b) {
  return a < b ? a : b;
}
inline int16_t Max16(int16_t a, int16_t b) {
  return a > b ? a : b;
}

// The bytes as a string view, for the platform layer; empty for an error value.
inline std::string_view View(TextSlice t) {
  return t.is_error() ? std::string_view() : std::string_view(t.ptr, t.len);
}

// The bytes as a string; empty for an error value.
inline std::string StringOf(TextSlice t) {
  return std::string(View(t));
}

// A view over a string's bytes, its length taken as MakeText takes it.
inline TextSlice TextOf(std::string_view s) {
  return MakeText(s.data(), static_cast<uint32_t>(s.size()));
}

// Texts in tests and tables: T("abc").
inline TextSlice T(const char* s) {
  return TextFromC(s);
}

}  // namespace rt
