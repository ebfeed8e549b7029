// Windows-1252, the runtime's code page, against Unicode: the terminal's
// UTF-8 edge.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The code point of a byte; 0xFFFD for the five bytes the code page leaves
// undefined.
uint32_t CodePointOf(unsigned char byte);
// The byte of a code point, or -1 when the code page has none.
int ByteOf(uint32_t code_point);
// The bytes in UTF-8.
std::string Utf8Of(std::string_view bytes);

}  // namespace platform
