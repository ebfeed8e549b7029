/*
 * Draws report text onto A4 PDF pages held in one module-wide Drawing, both for the print-dialog
 * printer and for PDF files. openDialogPrinter or openPdfFile sets the page geometry and target;
 * drawText lays out lines and picks fonts from each line's leading codes; closeDialogPrinter
 * finishes the PDF and writes it to the file or sends it as a print job. Only one drawing can be
 * open at a time, and a second opening fails with the current target as error text. drawnPage
 * reports the geometry, pen position, font and page count.
 */
#include "reports/dialog_printer.h"

#include <array>
#include <cstdio>
#include <string>

#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "platform/native_file.h"
#include "platform/pdf_document.h"
#include "platform/print_spooler.h"
#include "reports/printer_chooser.h"

namespace rt {

namespace {

// A4 at 600 dots an inch.
constexpr int32_t kA4Width = 4960;
constexpr int32_t kA4Height = 7016;
constexpr int32_t kPortraitLines = 64;
constexpr int32_t kLandscapeLines = 36;
constexpr int32_t kPortraitBase = 8000;  // b = W * 175 / this
constexpr int32_t kLandscapeBase = 13600;
constexpr int32_t kCondensedPitch = 64;
constexpr int32_t kExpandedPitch = 0xD0;

// The codes a line may start with to choose its font.
constexpr std::array<unsigned char, 10> kFontCodes = {0x0F, 0x12, 0x0E, 0x14, 0x10,
                                                      0x11, 0x1C, 0x1D, 0x1E, 0x1F};

// The single drawing in progress; open marks a document under way, and Forget resets every field.
struct Drawing {
  bool open = false;
  std::string target;  // the queue, or the file's path
  platform::PrintJob job;
  // Set only for a PDF file; null means the document goes to the print job.
  std::FILE* file = nullptr;
  platform::PdfDocument doc;
  int32_t width = 0, height = 0;
  // Vertical distance between lines, in dots.
  int32_t line_height = 0;
  int32_t base = 0;  // b, the normal pitch
  // The pen position; y 0 means no page has started yet.
  int32_t x = 0, y = 0;
  platform::PdfFont font;
  uint16_t pages = 0;
};

Drawing g_drawing;

// The first field comes from the normal pitch, not the given one: portrait b = 4960 * 175 / 8000 =
// 108 gives 108 * 3 / 4 = 81. The second field is half the pitch modulo 128: 54 for b, 32
// condensed, 104 expanded.
platform::PdfFont MakeFont(int32_t pitch, bool bold, bool italic, bool underline) {
  return platform::PdfFont{(g_drawing.base % 256) * 3 / 4, (pitch / 2) % 128, bold, italic,
                           underline};
}

bool Landscape(TextSlice device) {
  AreaMark mark;
  return FindText(CaseText(device, 1), T("/LANDSCAPE"), true) != NotFound;
}

// Page geometry and the normal font for a new document.
void Begin(TextSlice device, TextSlice document, std::string target) {
  const bool landscape = Landscape(device);
  Drawing& d = g_drawing;
  d.open = true;
  d.target = std::move(target);
  d.doc = platform::PdfDocument{};
  d.doc.title = std::string(View(document));
  d.width = landscape ? kA4Height : kA4Width;
  d.height = landscape ? kA4Width : kA4Height;
  // 92% of the height is shared among 64 lines in portrait or 36 in landscape: 7016 * 92 / 100 =
  // 6454, / 64 = 100 dots a line; landscape 4563 / 36 = 126.
  d.line_height = (d.height * 92 / 100) / (d.width < d.height ? kPortraitLines : kLandscapeLines);
  // Landscape: 7016 * 175 / 13600 = 90.
  d.base = d.width * 175 / (landscape ? kLandscapeBase : kPortraitBase);
  d.x = d.y = 0;
  d.font = MakeFont(d.base, false, false, false);
  d.pages = 0;
}

void StartPageIfNeeded() {
  Drawing& d = g_drawing;
  // A page starts before the first line and again once the pen has passed 97% of the height. The
  // pen is then set 5% down, with a left margin of 4% of the height.
  if (d.y != 0 && d.y <= d.height * 97 / 100) return;
  platform::PdfStartPage(&d.doc, d.width, d.height);
  d.pages++;
  d.y = d.height * 5 / 100;
  d.x = d.height * 4 / 100;
}

bool IsFontCode(unsigned char c) {
  for (const unsigned char code : kFontCodes) {
    if (code == c) return true;
  }
  return false;
}

// Takes the line's leading codes into a new font; gives where the text
// starts. A line without them keeps the font.
uint16_t ChooseFont(TextSlice line) {
  // Each run of codes starts from the normal pitch with no styles, so styles do not carry from one
  // coded line to the next; codes that have no case are passed over.
  uint16_t i = 0;
  int32_t pitch = g_drawing.base;
  bool bold = false, italic = false, underline = false;
  for (; i < line.len && IsFontCode(line.at(i)); i++) {
    switch (line.at(i)) {
      case 0x0F:
        pitch = kCondensedPitch;
        break;
      case 0x0E:
        pitch = kExpandedPitch;
        break;
      case 0x12:
      case 0x14:
        pitch = g_drawing.base;
        break;
      case 0x10:
        underline = true;
        break;
      case 0x1C:
        bold = true;
        break;
      case 0x1E:
        italic = true;
        break;
      default:
        break;
    }
  }
  if (i > 0) g_drawing.font = MakeFont(pitch, bold, italic, underline);
  return i;
}

void DrawLine(TextSlice line) {
  StartPageIfNeeded();
  const TextSlice text = SubText(line, ChooseFont(line), 65535);
  // The pen moves right by what PdfDrawText gives, so pieces of one line drawn by separate calls
  // follow on.
  g_drawing.x +=
      platform::PdfDrawText(&g_drawing.doc, g_drawing.x, g_drawing.y, View(text), g_drawing.font);
}

void NewLine() {
  g_drawing.y += g_drawing.line_height;
  // The left margin again comes from the height, as in StartPageIfNeeded.
  g_drawing.x = g_drawing.height * 4 / 100;
}

void Forget() {
  g_drawing = Drawing{};
}

TextSlice Slice(std::string_view s) {
  return TextOf(s);
}

}  // namespace

Code openDialogPrinter(TextSlice device, TextSlice document) {
  if (g_drawing.open) return SetErrorText(err::DeviceIOError, Slice(g_drawing.target), false);
  AreaMark mark;
  const TextSlice chosen = choosePrinter();
  if (chosen.is_error()) return SliceStatus(chosen);
  const std::string name(View(chosen));
  Begin(device, document, name);
  // The job starts now, so a queue that cannot print fails the opening; the
  // pages follow when the document is closed.
  if (!platform::StartPrintJob(&g_drawing.job, name, View(document), platform::JobFormat::kPdf)) {
    // Clearing the drawing lets a later opening go ahead instead of failing as busy.
    Forget();
    return SetErrorText(err::DeviceIOError, Slice(name), false);
  }
  return 0;
}

Code openPdfFile(TextSlice path, TextSlice device, TextSlice document) {
  if (g_drawing.open) return SetErrorText(err::DeviceIOError, Slice(g_drawing.target), false);
  // The file opens before Begin, so a path that cannot be written leaves the drawing closed.
  std::FILE* file = platform::OpenFile(View(path), platform::OpenMode::Write);
  if (file == nullptr) return SetErrorText(err::DeviceIOError, path, false);
  Begin(device, document, std::string(View(path)));
  g_drawing.file = file;
  return 0;
}

Code drawText(TextSlice text) {
  if (text.is_error()) return SliceStatus(text);
  if (!g_drawing.open) return err::DeviceIOError;
  uint16_t from = 0;
  for (;;) {
    const uint16_t at = FindTextFrom(text, from, T("\r\n"), true);
    const TextSlice line = SubText(text, from, at == NotFound ? 65535 : at - from);
    // The empty rest after a last CR LF draws nothing, so it starts no page.
    if (at != NotFound || !line.empty()) DrawLine(line);
    if (at == NotFound) return 0;
    NewLine();
    from = static_cast<uint16_t>(at + 2);
  }
}

Code closeDialogPrinter() {
  if (!g_drawing.open) return 0;
  const std::string pdf = platform::PdfFinish(&g_drawing.doc);
  bool sent;
  if (g_drawing.file != nullptr) {
    sent = std::fwrite(pdf.data(), 1, pdf.size(), g_drawing.file) == pdf.size();
    // fclose runs even after a short write, and both must succeed.
    sent = std::fclose(g_drawing.file) == 0 && sent;
  } else {
    // A failed write cancels the job instead of finishing it.
    sent = platform::WritePrintJob(&g_drawing.job, pdf);
    if (sent) {
      sent = platform::FinishPrintJob(&g_drawing.job);
    } else {
      platform::CancelPrintJob(&g_drawing.job);
    }
  }
  // Copied before Forget clears it, for the error text.
  const std::string target = g_drawing.target;
  Forget();
  return sent ? 0 : SetErrorText(err::DeviceIOError, Slice(target), false);
}

DrawnPage drawnPage() {
  const Drawing& d = g_drawing;
  return DrawnPage{d.width,     d.height,         d.x,    d.y, d.font.width,
                   d.font.bold, d.font.underline, d.pages};
}

}  // namespace rt
