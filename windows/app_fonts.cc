/*
 * Holds the registered fonts in one table, and the last entry registered is the current font.
 * RegisterFont and ClearFonts send the resulting cell size to the platform each time, so the
 * platform's cell follows the table. CurrentCellSize falls back to the system font's cell when
 * there is no entry. LoadFontFile registers a font read from a file, and ApplyFont turns the
 * current entry into a window font through CreateAppFont.
 */
#include "windows/app_fonts.h"

#include <algorithm>
#include <cstring>

#include "data/streams.h"
#include "foundation/env_slots.h"
#include "foundation/limits.h"
#include "foundation/separated_lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "paths/folders.h"

namespace rt {

namespace {

constexpr uint16_t kNormal = 400;
constexpr uint16_t kBold = 700;
constexpr uint32_t kFontLineMax = 512;  // bytes of the font file read

// count is the number of used entries; entries from count onwards are unused.
struct FontTable {
  FontEntry entries[kMaxFonts];
  uint16_t count = 0;
};

FontTable g_fonts;

CellSize SystemCell() {
  const platform::TextMetrics m = platform::FontMetrics(platform::kSystemFont);
  return CellSize{m.average_width + 1, m.height + 3};
}

}  // namespace

uint16_t RegisterFont(uint16_t height, uint16_t width, uint16_t weight, TextSlice face) {
  if (g_fonts.count == kMaxFonts) return kUseDefault;
  FontEntry& e = g_fonts.entries[g_fonts.count];
  // Clearing the entry first keeps the face zero-filled past the copied bytes, so the face stays
  // terminated.
  e = FontEntry{};
  const CellSize system = SystemCell();
  e.height = height == kUseDefault ? static_cast<uint16_t>(system.height) : height;
  e.width = width == kUseDefault ? static_cast<uint16_t>(system.width) : width;
  e.weight = weight == 0 ? kNormal : weight == 1 ? kBold : weight;
  if (!face.is_error() && face.len <= kFontFaceMax) std::memcpy(e.face, face.ptr, face.len);
  g_fonts.count++;
  // The new entry is now the current one, so the cell sent to the platform is its width and
  // height, unless its height is 0.
  const CellSize cell = CurrentCellSize();
  platform::SetCellSize(cell.width, cell.height);
  return static_cast<uint16_t>(g_fonts.count - 1);
}

const FontEntry* ApplicationFont(uint16_t n) {
  return n < g_fonts.count ? &g_fonts.entries[n] : nullptr;
}

uint16_t CurrentFontNumber() {
  return g_fonts.count == 0 ? kUseDefault : static_cast<uint16_t>(g_fonts.count - 1);
}

CellSize CurrentCellSize() {
  const FontEntry* current = ApplicationFont(CurrentFontNumber());
  if (current == nullptr || current->height == 0) return SystemCell();
  return CellSize{current->width, current->height};
}

platform::FontId CreateAppFont(const FontEntry& entry) {
  platform::FontSpec wanted;
  // An entry of 32 by 26 asks for a font of 30 by 23; the width always loses at least 1.
  wanted.height = entry.height - 3;
  wanted.width =
      entry.width - static_cast<int32_t>(std::max<int64_t>(RoundDiv(entry.width, 16), 1));
  wanted.weight = entry.weight;
  wanted.face = entry.face;
  return platform::CreateFont(wanted);
}

Code ApplyFont(WindowHandle window, uint16_t mode) {
  platform::FontId font;
  if (mode == kSystemFontMode) {
    font = platform::kSystemFont;
  } else if (mode == kAppFontMode) {
    const FontEntry* current = ApplicationFont(CurrentFontNumber());
    font = current != nullptr ? CreateAppFont(*current) : platform::kOemFixedFont;
  } else {
    return err::BadInputData;
  }
  platform::SetWindowFont(window, font, true);
  return 0;
}

Code LoadFontFile() {
  AreaMark mark;
  const TextSlice path = FindInFolders(EnvGet(0, slot::kDataFolders), T("KVFONT.PPN"));
  if (path.is_error() || path.empty()) return err::Any;
  const uint32_t size = std::min(fileSize(path), kFontLineMax);
  TextSlice text = fileReadAll(path, 0, size);
  if (text.is_error()) return SliceStatus(text);
  // The first line is the text up to the CR or LF that FindAnyChar finds; only kFontLineMax bytes
  // were read, which is enough for that line.
  const uint16_t end = FindAnyChar(text, T("\r\n"), true);
  const TextSlice line = SubText(text, 0, end);
  // For the line "20;10;BOLD;face", this registers height 20, width 10, weight 700 and the trimmed
  // face.
  const TextSlice style = ListItem(line, ';', 3);
  RegisterFont(static_cast<uint16_t>(ListItemInt(line, ';', 1)),
               static_cast<uint16_t>(ListItemInt(line, ';', 2)),
               FindText(style, T("BOLD"), true) != NotFound ? kBold : kNormal,
               TrimText(ListItem(line, ';', 4), 3));
  return 0;
}

void ClearFonts() {
  g_fonts = FontTable{};
  const CellSize system = SystemCell();
  platform::SetCellSize(system.width, system.height);
}

}  // namespace rt
