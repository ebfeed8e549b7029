/*
 * Opens and drives report output devices through a DeviceRecord. openDevice classifies the name,
 * copies the printer record and reads the options, then allocates one block for the name plus a
 * collecting buffer and opens by kind. printText splits text at CR LF and at the width; Emit
 * translates each byte through a table for the device kind and swaps control codes for printer
 * sequences; Write routes bytes to the spooler, a serial port or the block's buffer. moveDeviceTo
 * works through printText, and endDevice and closeDevice finish the job. Drawn devices go to
 * dialog_printer's single drawing, and publishDevice mirrors the position into system variables.
 */
#include "reports/devices.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "data/streams.h"
#include "foundation/blocks.h"
#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/messages.h"
#include "foundation/removed_feature.h"
#include "foundation/separated_lists.h"
#include "foundation/string_area.h"
#include "foundation/system_variable_numbers.h"
#include "foundation/tables.h"
#include "foundation/text.h"
#include "platform/serial_port.h"
#include "reports/device_name.h"
#include "reports/dialog_printer.h"
#include "reports/printer_table.h"
#include "reports/report_window.h"
#include "reports/serial_ports.h"
#include "reports/spooled_printer.h"

namespace rt {

namespace {

// Size of the collecting buffer placed after the name in the block; Write flushes only when it is
// full.
constexpr uint16_t kOutputBuffer = 8192;
// A serial write that takes longer than this counts as failed, even when it returned 0.
constexpr uint64_t kSerialTimeoutMs = 1000;
constexpr uint16_t kSysCompatPrinters = 0x80;
// Printer fields sent to a port right after it opens and again when it closes.
constexpr std::array<uint16_t, 5> kOffFields = {1, 3, 5, 7, 9};
// Control codes replaced by the printer's sequences of fields 0..9.
constexpr std::array<unsigned char, 10> kControlCodes = {0x0F, 0x12, 0x0E, 0x14, 0x10,
                                                         0x11, 0x1C, 0x1D, 0x1E, 0x1F};

// Windows-1252 letters and their code page 437 form on a port device.
constexpr std::array<unsigned char, 8> kLetters = {0xBA, 0xD1, 0xF1, 0xE1, 0xE9, 0xED, 0xF3, 0xFA};
// Paired by index with kLetters: kLetters[i] becomes kPortLetters[i] in the port table only.
constexpr std::array<unsigned char, 8> kPortLetters = {0xA7, 0xA5, 0xA4, 0xA0,
                                                       0x82, 0xA1, 0xA2, 0xA3};

// Per byte: its translation for a device kind, or -1 for a control code
// that is replaced by a printer sequence (port) or dropped (other devices).
struct Translation {
  // The table for port devices.
  std::array<int16_t, 256> port{};
  // The table for devices that are neither ports nor drawn.
  std::array<int16_t, 256> other{};
  // For a control code, its index in kControlCodes, which is the printer field whose sequence
  // replaces it.
  std::array<uint8_t, 256> field{};
};

// Both tables start as identity, ports get the letter mapping, then control codes are marked. The
// order matters: three codes become spaces for other devices before the loop, and the loop's
// t.other[c] == c check keeps those spaces instead of -1. So on a file those three print as a
// space, while the other seven are dropped.
constexpr Translation MakeTranslation() {
  Translation t;
  for (int c = 0; c < 256; c++) t.port[c] = t.other[c] = static_cast<int16_t>(c);
  for (size_t i = 0; i < kLetters.size(); i++) t.port[kLetters[i]] = kPortLetters[i];
  for (int c : {0x0E, 0x0F, 0x12}) t.other[c] = static_cast<int16_t>(' ');
  for (size_t i = 0; i < kControlCodes.size(); i++) {
    const unsigned char c = kControlCodes[i];
    t.port[c] = -1;
    if (t.other[c] == c) t.other[c] = -1;
    t.field[c] = static_cast<uint8_t>(i);
  }
  return t;
}
// Built at compile time, so no start-up work or ordering is needed.
constexpr Translation kTranslation = MakeTranslation();

bool IsFile(const DeviceRecord& d) {
  return (d.flags & devkind::kFile) != 0;
}
bool IsPort(const DeviceRecord& d) {
  return (d.flags & devkind::kPort) != 0;
}
bool IsSerial(const DeviceRecord& d) {
  return (d.flags & devkind::kSerial) != 0;
}
bool IsConsole(const DeviceRecord& d) {
  return (d.flags & devkind::kConsole) != 0;
}
bool IsSpooled(const DeviceRecord& d) {
  return (d.flags & devkind::kSpooled) != 0;
}
// Pages drawn as PDF: the print-dialog printer (the opened bit alone) and a
// PDF file. They take the text as given: its leading codes choose fonts.
bool IsDrawn(const DeviceRecord& d) {
  // Equality matters here: kOpened is set on every open device, so only a record with no other bit
  // is the dialog printer.
  return d.flags == devkind::kOpened || (d.flags & devkind::kPdf) != 0;
}
// Devices whose bytes collect in the record's block: files and the console.
bool Collects(uint8_t flags) {
  return (flags & (devkind::kFile | devkind::kConsole)) != 0;
}
TextSlice DocumentName() {
  return EnvGet(0, slot::kAppDescription);
}
// The buffer starts right after the name's bytes in the same block.
char* Buffer(DeviceRecord* d) {
  return d->block + d->nameLength;
}

Code Status(DeviceRecord* d, Code code) {
  return d->status = code;
}

// Writes the collected bytes of a file device; 65535 when not all went out.
Code Flush(DeviceRecord* d) {
  // buffered is reset before the write, so bytes of a failed write are not tried again.
  if (d->buffered == 0) return 0;
  const uint32_t n = d->buffered;
  d->buffered = 0;
  return streamWrite(d->handle, kStreamHere, MakeText(Buffer(d), n)) == n ? err::Ok : err::Any;
}

// The bytes as the device takes them: collected for a file or the console,
// sent to a serial port (171 with the device name when it stops or is slow)
// or to the print job.
Code Write(DeviceRecord* d, const char* bytes, size_t n) {
  // Spooled and serial devices never touch the block buffer; only file and console bytes reach the
  // copying loop.
  if (IsSpooled(*d)) return writeSpooled(MakeText(bytes, static_cast<uint32_t>(n)));
  if (IsSerial(*d)) {
    const uint64_t start = platform::MonotonicMs();
    const Code code = writeSerial(d->handle, MakeText(bytes, static_cast<uint32_t>(n)));
    // The clock covers the whole call, so a write that returned 0 but took over a second still
    // gives the timeout.
    if (code != 0 || platform::MonotonicMs() - start > kSerialTimeoutMs) {
      return SetErrorText(err::DeviceTimeout, d->name(), false);
    }
    return 0;
  }
  while (n > 0) {
    // Flushes only a full buffer. For example, 10000 bytes into an empty buffer copy 8192, flush
    // them, then copy 1808, which wait for a later flush.
    if (d->buffered == kOutputBuffer) {
      if (Code code = Flush(d)) return code;
    }
    const size_t take = std::min<size_t>(n, kOutputBuffer - d->buffered);
    std::memcpy(Buffer(d) + d->buffered, bytes, take);
    d->buffered = static_cast<uint16_t>(d->buffered + take);
    bytes += take;
    n -= take;
  }
  return 0;
}

// The piece translated and with its control codes replaced, then written.
Code Emit(DeviceRecord* d, TextSlice piece) {
  // Drawn devices get the text untranslated, because drawText reads a line's leading codes to
  // choose fonts.
  if (IsDrawn(*d)) return drawText(piece);
  const std::array<int16_t, 256>& table = IsPort(*d) ? kTranslation.port : kTranslation.other;
  std::array<char, 512> out;
  size_t used = 0;
  // Sends out what is gathered whenever fewer than kPrinterFieldSize bytes are free, which leaves
  // room for one printer field's sequence.
  for (uint16_t i = 0; i < piece.len; i++) {
    if (used + kPrinterFieldSize > out.size()) {
      if (Code code = Write(d, out.data(), used)) return code;
      used = 0;
    }
    const unsigned char c = piece.at(i);
    const int16_t t = table[c];
    if (t >= 0) {
      out[used++] = static_cast<char>(t);
    } else if (IsPort(*d)) {
      // Only ports reach this; on other devices a -1 entry writes nothing, so the code is dropped.
      const TextSlice seq = printerField(d->printer, kTranslation.field[c]);
      std::memcpy(out.data() + used, seq.ptr, seq.len);
      used += seq.len;
    }
  }
  return used > 0 ? Write(d, out.data(), used) : 0;
}

// Writes the printer's sequences for the listed fields, untranslated and in order, and stops at
// the first failed write.
Code SendFields(DeviceRecord* d, const uint16_t* fields, size_t count) {
  for (size_t i = 0; i < count; i++) {
    const TextSlice seq = printerField(d->printer, fields[i]);
    if (Code code = Write(d, seq.ptr, seq.len)) return code;
  }
  return 0;
}

void NewLine(DeviceRecord* d) {
  d->column = 1;
  // With pageLength 0 the line number keeps growing and never starts a new page.
  if (++d->line > d->pageLength && d->pageLength != 0) {
    d->page++;
    d->line = 1;
  }
}

// Moves the position over a piece with no CR LF, carrying what passes the
// width to new lines.
void Advance(DeviceRecord* d, uint16_t n) {
  // Wraps only while the column is left of the width. Example: width 80, column 75, n 10: six
  // columns fill the line, a new line follows, and the column ends at 1 + 4 = 5.
  while (d->width != 0 && d->column < d->width && d->column + n - 1 > d->width) {
    n = static_cast<uint16_t>(n - (d->width - d->column + 1));
    NewLine(d);
  }
  // Clamped so a long piece on an unwrapped device cannot overflow the 16-bit column.
  d->column = static_cast<uint16_t>(std::min<uint32_t>(d->column + n, 65535));
}

void AdvanceOver(DeviceRecord* d, TextSlice text) {
  uint16_t from = 0;
  for (;;) {
    // Each CR LF ends a line, and the text between them moves the column.
    const uint16_t at = FindTextFrom(text, from, T("\r\n"), true);
    Advance(d, static_cast<uint16_t>((at == NotFound ? text.len : at) - from));
    if (at == NotFound) return;
    NewLine(d);
    from = static_cast<uint16_t>(at + 2);
  }
}

// Under _SYSCOMPAT 0x80 a device written as a file may be a system printer:
// "WINPRN" the chooser's, or an installed printer named by the resolved
// name, spooled raw. Gives the flags, and the printer's name in `printer`.
uint8_t SystemPrinterKind(uint8_t kind, TextSlice name, TextSlice* printer) {
  // Only kinds written as files, and not serial ports, can become system printers; the console has
  // no file bit and keeps its kind.
  if (!SysIntTest(sysvar::SysCompat, kSysCompatPrinters) || (kind & devkind::kFile) == 0 ||
      (kind & devkind::kSerial) != 0) {
    return kind;
  }
  // Kind 0 becomes kOpened alone in openDevice, which is the print-dialog printer.
  if (CompareText(name, T("WINPRN")) == 0) return 0;
  *printer = (kind & devkind::kPort) != 0 ? resolvePortName(name) : name;
  // A port is looked up by its resolved path. When printerExists gives nonzero the kind stays a
  // file; with 0 the file bit is swapped for kSpooled, under the name in `printer`.
  if (printerExists(*printer) != 0) return kind;
  return static_cast<uint8_t>((kind & ~devkind::kFile) | devkind::kSpooled);
}

Code OpenByKind(DeviceRecord* d, TextSlice device, TextSlice name, TextSlice printer) {
  AreaMark mark;
  // The order matters: the dialog printer needs the exact flags, and PDF, spooled, console and
  // serial are each tested before the plain-file fallback.
  if (d->flags == devkind::kOpened) return openDialogPrinter(device, DocumentName());
  if ((d->flags & devkind::kPdf) != 0) return openPdfFile(name, device, DocumentName());
  if (IsSpooled(*d)) return openSpooledPrinter(printer, DocumentName());
  if (IsConsole(*d)) return openConsole(&d->handle);
  if (IsSerial(*d)) {
    const Code slot = openSerialPort(name);
    // Values from UserCanceled upward are errors; a lower value is the serial slot, kept as the
    // handle.
    if (slot >= err::UserCanceled) return slot;
    d->handle = slot;
    return 0;
  }
  // Plain files are created; ports, and files whose case-folded extension is log or out, are
  // opened to append instead.
  uint16_t flags = openflag::kReadWrite | openflag::kCreate;
  TextSlice path = name;
  if (IsPort(*d)) {
    path = resolvePortName(name);
    flags = openflag::kReadWrite | openflag::kAppend;
  } else {
    const uint16_t dot = FindLastChar(name, '.', true);
    const TextSlice ext = dot == NotFound ? T("") : CaseText(SubText(name, dot + 1, 65535), 0);
    if (!ext.empty() && ListFind(T("log,out"), ext, ',') != 0) {
      flags = openflag::kReadWrite | openflag::kAppend;
    }
  }
  const Code stream = streamOpen(path, flags);
  // Values below FirstError are stream numbers.
  if (stream >= err::FirstError) return stream;
  d->handle = stream;
  // A port gets its off sequences as soon as it opens; if they fail, the stream is closed so
  // nothing stays open.
  const Code code = IsPort(*d) ? SendFields(d, kOffFields.data(), kOffFields.size()) : 0;
  if (code != 0) streamClose(stream);
  return code;
}

}  // namespace

void publishDevice(DeviceRecord* d, bool read_back) {
  if (read_back) {
    // With read_back, a caller that changed _DEVHIG or _DEVWID has the record take them on before
    // all five are published again.
    d->pageLength = static_cast<uint16_t>(SysIntGet(sysvar::DevHig));
    d->width = static_cast<uint16_t>(SysIntGet(sysvar::DevWid));
  }
  SysIntSet(sysvar::DevHig, static_cast<int16_t>(d->pageLength));
  SysIntSet(sysvar::DevWid, static_cast<int16_t>(d->width));
  SysIntSet(sysvar::DevLin, static_cast<int16_t>(d->line));
  SysIntSet(sysvar::DevPos, static_cast<int16_t>(d->column));
  SysIntSet(sysvar::DevPag, static_cast<int16_t>(d->page));
}

Code openDevice(TextSlice device, DeviceRecord* d) {
  // The record is reset first, so nothing from an earlier device carries over.
  AreaMark mark;
  *d = DeviceRecord{};
  const TextSlice name = deviceName(device);
  if (name.is_error()) return Status(d, SliceStatus(name));
  TextSlice printer = name;
  const uint8_t kind = SystemPrinterKind(classifyDevice(name), name, &printer);
  // 0 when the name is not one of LPT1..LPT6; that index still chooses the record copied next.
  d->printerIndex = ListFind(T(kPrinterList), name, ',');
  d->printer = printerRecord(d->printerIndex);
  d->step = static_cast<uint16_t>(deviceOption(device, "ST", 1));
  const TextSlice view = deviceOptionText(device, "VW");
  // view is 1 when the option's first character is found in the first item of message 0011's list.
  d->view = !view.empty() && FindChar(ListItem(MessageText(T("0011")), ',', 1), view.ptr[0],
                                      true) != NotFound
                ? 1
                : 0;
  // Options win over the printer record: "/LP:60" gives 60 lines whatever the record's default
  // holds.
  d->pageLength = static_cast<uint16_t>(
      deviceOption(device, "LP", printerNumber(d->printer, kPrinterLinesField)));
  d->width = static_cast<uint16_t>(
      deviceOption(device, "WD", printerNumber(d->printer, kPrinterWidthField)));
  // kOpened is always added, so the WINPRN kind 0 becomes kOpened alone.
  d->flags = static_cast<uint8_t>(kind | devkind::kOpened);
  // The name, and the collecting buffer of a file device, in one block.
  const uint32_t room = name.len + (Collects(d->flags) ? kOutputBuffer : 0);
  // Only files and the console get the kOutputBuffer extra bytes; other devices store just the
  // name.
  d->block = BlockAlloc(kTagDevices, room, 255);
  if (d->block == nullptr) return Status(d, err::OutOfMemory);
  std::memcpy(d->block, name.ptr, name.len);
  d->nameLength = name.len;
  const Code code = OpenByKind(d, device, name, printer);
  // On failure the block is freed so the record holds nothing, yet the geometry is still
  // published.
  if (code != 0) {
    BlockFree(kTagDevices, d->block);
    d->block = nullptr;
    d->nameLength = 0;
  }
  publishDevice(d, false);
  return Status(d, code);
}

Code printText(DeviceRecord* d, TextSlice text) {
  if (text.is_error()) return Status(d, SliceStatus(text));
  for (;;) {
    const uint16_t crlf = FindText(text, T("\r\n"), true);
    const uint16_t n = crlf == NotFound ? text.len : crlf;
    // split is set when the text up to the first CR LF would pass the width. Example: width 10,
    // column 8, "abcdef": the piece is "abc", the column reaches 11, a CR LF goes out, and "def"
    // loops onto the new line.
    const bool split = d->width != 0 && d->column < d->width && d->column + n - 1 > d->width;
    const TextSlice piece =
        split ? SubText(text, 0, static_cast<uint16_t>(d->width - d->column + 1)) : text;
    if (Code code = Emit(d, piece)) return Status(d, code);
    AdvanceOver(d, piece);
    // A column past the width after the piece means the line is full, so an explicit CR LF is
    // written and the position moves down.
    if (d->width != 0 && d->column > d->width) {
      if (Code code = Emit(d, T("\r\n"))) return Status(d, code);
      NewLine(d);
    }
    // Published after every piece, so the system variables follow the position even when a later
    // piece fails.
    publishDevice(d, false);
    if (!split) return Status(d, 0);
    text = SubText(text, piece.len, 65535);
  }
}

Code moveDeviceTo(DeviceRecord* d, uint16_t line, uint16_t column) {
  uint32_t n = std::max<uint16_t>(line, 1);
  uint32_t m = column;
  for (;;) {
    if (d->pageLength != 0 && n > d->pageLength) {
      n = (n - 1) % d->pageLength + 1;
    } else if (d->width != 0 && m > d->width) {
      n = d->line + 1u;
      m -= d->width;
    } else {
      break;
    }
  }
  // Column 0 moves nothing.
  if (m == 0) return Status(d, 0);
  Code code = 0;
  // Sends CR LFs until the line matches; with paging this goes on to the next page when the target
  // is above, and without paging it stops once the line is at or below it. A target column left of
  // the current one also forces a new line.
  while (code == 0 && (m < d->column || (d->pageLength != 0 && d->line != n) ||
                       (d->pageLength == 0 && d->line < n))) {
    code = printText(d, T("\r\n"));
  }
  if (code == 0 && d->column < m) {
    AreaMark mark;
    // Spaces then pad from the current column up to the target.
    code = printText(d, RepeatText(T(" "), static_cast<uint16_t>(m - d->column)));
  }
  return Status(d, code);
}

Code endDevice(DeviceRecord* d) {
  Code code = 0;
  if (IsPort(*d)) {
    // Field 1, which is also the first of kOffFields.
    const uint16_t field = 1;
    code = SendFields(d, &field, 1);
  }
  if (IsFile(*d) && (d->flags & devkind::kPrinter) == 0 && d->view != 0) {
    FeatureRemoved("ProcessChild");
  }
  if (code == 0 && IsConsole(*d)) {
    // The console's collected text is written out before its window is shown.
    code = Flush(d);
    if (code == 0) code = showReportWindow(d->width, d->pageLength);
  }
  return Status(d, code);
}

Code closeDevice(DeviceRecord* d) {
  // A record that is already closed just returns its last status.
  if (d->block == nullptr) return d->status;
  Code code = IsPort(*d) ? SendFields(d, kOffFields.data(), kOffFields.size()) : 0;
  if (IsSerial(*d)) {
    closeSerialPort(d->handle);
  } else if (IsConsole(*d)) {
    closeConsole();  // a report that ended before its window was shown
  } else if (IsSpooled(*d)) {
    code = closeSpooledPrinter();
  } else if (IsDrawn(*d)) {
    code = closeDialogPrinter();
  } else if (IsFile(*d)) {
    // Both flush and close are tried; the result is the first failure, starting with the off
    // sequences.
    const Code flushed = Flush(d);
    const Code closed = streamClose(d->handle);
    if (code == 0) code = flushed != 0 ? flushed : closed;
  }
  // The block is freed whatever the result, which leaves the record closed.
  BlockFree(kTagDevices, d->block);
  d->block = nullptr;
  d->nameLength = 0;
  return Status(d, code);
}

}  // namespace rt
