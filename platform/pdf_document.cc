/*
 * Builds a PDF in two stages: PdfDrawText appends text and underline operators to the current
 * page's content stream, and PdfEndPage moves that stream and the page size into the document.
 * PdfFinish then numbers every object in a fixed order, writes the cross-reference table from the
 * recorded byte offsets, and resets the document.
 */
#include "platform/pdf_document.h"

#include <array>
#include <cstdio>

namespace platform {

namespace {

// 72 points over 600 pixels makes a pixel 0.12 points; a 100-pixel cell height gives a 12-point
// font.
constexpr double kPointsPerPixel = 72.0 / kPdfDotsPerInch;
constexpr double kAdvance = 0.6;   // Courier's advance, in ems
constexpr double kBaseline = 0.8;  // from the cell's top, in cell heights
constexpr double kUnderline = 0.9;
constexpr std::array<const char*, 4> kFaces = {"Courier", "Courier-Bold", "Courier-Oblique",
                                               "Courier-BoldOblique"};
// These numbers hold only because PdfFinish adds the objects in exactly this order.
constexpr int kFirstFont = 3;  // objects: 1 catalog, 2 pages, 3-6 fonts, 7 info
constexpr int kInfo = 7;
constexpr int kFirstPage = 8;  // then each page and its content stream

std::string Number(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  return buffer;
}

// A PDF string literal of the bytes: delimiters escaped, other bytes outside
// printable ASCII in octal, so the content stream stays plain text.
std::string Literal(std::string_view text) {
  std::string out = "(";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20 || c >= 0x7F) {
      char octal[5];
      std::snprintf(octal, sizeof octal, "\\%03o", c);
      out += octal;
    } else {
      out += ch;
    }
  }
  return out + ")";
}

void AddObject(std::string* file, std::vector<size_t>* offsets, const std::string& body) {
  // Objects are numbered by their count so far, from 1, and each one's byte offset is kept for the
  // cross-reference table.
  offsets->push_back(file->size());
  *file += std::to_string(offsets->size()) + " 0 obj\n" + body + "\nendobj\n";
}

}  // namespace

void PdfStartPage(PdfDocument* doc, int32_t width, int32_t height) {
  PdfEndPage(doc);
  doc->width = width;
  doc->height = height;
  doc->in_page = true;
}

int32_t PdfDrawText(PdfDocument* doc, int32_t x, int32_t y, std::string_view text,
                    const PdfFont& font) {
  const auto drawn = static_cast<int32_t>(text.size()) * font.width;
  // The width is returned even when nothing is drawn, so layout still advances outside a page.
  if (!doc->in_page || text.empty() || font.height <= 0) return drawn;
  const double size = font.height * kPointsPerPixel;
  // Tz stretches Courier's 0.6-em advance to the font's width: height 100 and width 60 give 100
  // percent, width 50 gives 83.33.
  const double scale = 100.0 * font.width / (kAdvance * font.height);
  const double left = x * kPointsPerPixel;
  // PDF's y runs up from the bottom, so y is flipped: y 0 on a 6600-pixel page is 792 points, the
  // baseline 0.8 of the size lower.
  const double top = (doc->height - y) * kPointsPerPixel;
  // Bold adds 1 and italic 2, selecting /F1 to /F4 in the order of kFaces.
  const int face = (font.bold ? 1 : 0) + (font.italic ? 2 : 0);
  std::string& p = doc->page;
  p += "BT /F" + std::to_string(face + 1) + " " + Number(size) + " Tf " + Number(scale) + " Tz " +
       Number(left) + " " + Number(top - size * kBaseline) + " Td " + Literal(text) + " Tj ET\n";
  if (font.underline) {
    const double under = top - size * kUnderline;
    // The line is a twentieth of the font size thick and spans the returned width.
    p += Number(size / 20) + " w " + Number(left) + " " + Number(under) + " m " +
         Number(left + drawn * kPointsPerPixel) + " " + Number(under) + " l S\n";
  }
  return drawn;
}

void PdfEndPage(PdfDocument* doc) {
  if (!doc->in_page) return;
  doc->pages.push_back(std::move(doc->page));
  // Width and height are pushed per page, so page i's size sits at 2i and 2i+1.
  doc->sizes.push_back(doc->width);
  doc->sizes.push_back(doc->height);
  doc->page.clear();
  doc->in_page = false;
}

std::string PdfFinish(PdfDocument* doc) {
  PdfEndPage(doc);
  std::string file = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<size_t> offsets;
  AddObject(&file, &offsets, "<< /Type /Catalog /Pages 2 0 R >>");
  std::string kids;
  for (size_t i = 0; i < doc->pages.size(); i++) {
    // Page i is object kFirstPage + 2i, and its content stream is the next number.
    kids += std::to_string(kFirstPage + 2 * i) + " 0 R ";
  }
  AddObject(
      &file, &offsets,
      "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(doc->pages.size()) + " >>");
  for (const char* face : kFaces) {
    AddObject(&file, &offsets,
              std::string("<< /Type /Font /Subtype /Type1 /BaseFont /") + face +
                  " /Encoding /WinAnsiEncoding >>");
  }
  AddObject(&file, &offsets, "<< /Title " + Literal(doc->title) + " /Producer (Corvane) >>");
  std::string fonts;
  for (size_t f = 0; f < kFaces.size(); f++) {
    fonts += "/F" + std::to_string(f + 1) + " " + std::to_string(kFirstFont + f) + " 0 R ";
  }
  for (size_t i = 0; i < doc->pages.size(); i++) {
    const std::string box = Number(doc->sizes[2 * i] * kPointsPerPixel) + " " +
                            Number(doc->sizes[2 * i + 1] * kPointsPerPixel);
    AddObject(&file, &offsets,
              "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + box + "] /Resources << /Font << " +
                  fonts + ">> >> /Contents " + std::to_string(kFirstPage + 2 * i + 1) + " 0 R >>");
    const std::string& content = doc->pages[i];
    AddObject(
        &file, &offsets,
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
  }
  const size_t xref = file.size();
  // Entry 0 is the required free entry; each following line is exactly 20 bytes, as the format
  // demands.
  file += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
  for (const size_t at : offsets) {
    char line[24];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", at);
    file += line;
  }
  file += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R /Info " +
          std::to_string(kInfo) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  *doc = PdfDocument{};
  return file;
}

}  // namespace platform
