/*
 * Converts between single Windows-1252 bytes and Unicode code points, and turns byte strings into
 * UTF-8. Only bytes 0x80..0x9F need the table. Every other byte is its own code point, so
 * CodePointOf, ByteOf and Utf8Of pass those through unchanged.
 */
#include "platform/cp1252.h"

namespace platform {

namespace {

constexpr uint32_t kUndefined = 0xFFFD;

// Bytes 0x80..0x9F; the rest match their code points.
constexpr uint32_t kHigh[32] = {
    0x20AC,     kUndefined, 0x201A, 0x0192, 0x201E, 0x2026,     0x2020, 0x2021,
    0x02C6,     0x2030,     0x0160, 0x2039, 0x0152, kUndefined, 0x017D, kUndefined,
    kUndefined, 0x2018,     0x2019, 0x201C, 0x201D, 0x2022,     0x2013, 0x2014,
    0x02DC,     0x2122,     0x0161, 0x203A, 0x0153, kUndefined, 0x017E, 0x0178,
};

}  // namespace

uint32_t CodePointOf(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte;
}

int ByteOf(uint32_t code_point) {
  if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF)) {
    return static_cast<int>(code_point);
  }
  for (int i = 0; i < 32; i++) {
    // The undefined entries never match, so 0xFFFD gives -1, as do 0x80..0x9F and anything else
    // missing from the table.
    if (kHigh[i] == code_point && code_point != kUndefined) return 0x80 + i;
  }
  return -1;
}

std::string Utf8Of(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const uint32_t cp = CodePointOf(static_cast<unsigned char>(c));
    // Code points here never pass 0xFFFD, so three bytes always suffice. Byte 0x80 gives 0x20AC,
    // which encodes as E2 82 AC; byte 0xE9 gives C3 A9.
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace platform
