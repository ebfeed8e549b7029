// A small PDF writer for pages of text drawn as on a printer: positions and
// sizes in device pixels at 600 dots an inch, text in the standard Courier
// family with WinAnsiEncoding, so Windows-1252 bytes print as they are and
// no font is embedded. Pages are kept in memory until the document ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A font: the cell height and the advance of one character in pixels; the
// face is stretched horizontally to that advance.
struct PdfFont {
  int32_t height = 0;
  int32_t width = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

struct PdfDocument {
  std::string title;
  std::vector<std::string> pages;  // content streams of ended pages
  std::vector<int32_t> sizes;      // width and height of each ended page
  std::string page;                // the page being drawn
  int32_t width = 0;
  int32_t height = 0;
  bool in_page = false;
};

// Pixels per inch of the page coordinates.
inline constexpr int32_t kPdfDotsPerInch = 600;

// Ends the page being drawn, if any, and starts one of the given size.
void PdfStartPage(PdfDocument* doc, int32_t width, int32_t height);
// Draws the bytes with their cell's top left corner at (x, y), y counting
// down from the top of the page; an underline is drawn as a line below the
// text. Gives the drawn width: the characters times the font's advance.
// Nothing is drawn outside a page.
int32_t PdfDrawText(PdfDocument* doc, int32_t x, int32_t y, std::string_view text,
                    const PdfFont& font);
void PdfEndPage(PdfDocument* doc);
// The whole file, the page being drawn ended first.
std::string PdfFinish(PdfDocument* doc);

}  // namespace platform
