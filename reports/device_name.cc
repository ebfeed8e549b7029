/*
 * Splits a device string into its name and its slash options, and sorts a name into devkind flags.
 * deviceNamePart cuts the string at the earliest option mark followed by ':' or '=', or at
 * "/LANDSCAPE"; deviceName puts "CON" in place of an empty name. classifyDevice and
 * resolvePortName both check the PRNTOFILE mode, under which port output goes to a file.
 */
#include "reports/device_name.h"

#include "expr/variables.h"
#include "foundation/params.h"
#include "foundation/separated_lists.h"
#include "foundation/string_area.h"
#include "foundation/text.h"
#include "paths/command_line.h"
#include "reports/device_record.h"

namespace rt {

namespace {

constexpr const char kOptionMarks[] = "/LP,/WD,/ST,/VW";
constexpr uint16_t kPrintToFileMode = 2;  // in "ADMIN,PRNTOFILE"

bool PrintToFile() {
  return OptionPosition(opt::Mode, T("ADMIN,PRNTOFILE")) == kPrintToFileMode;
}

}  // namespace

TextSlice deviceName(TextSlice device) {
  const TextSlice name = deviceNamePart(device);
  return name.empty() ? T("CON") : name;
}

TextSlice deviceNamePart(TextSlice device) {
  if (device.is_error()) return device;
  AreaMark area;
  const TextSlice upper = CaseText(device, 1);
  // Starts at the whole string; each earlier mark lowers it. For "A:/LPX/LP:60", the "/LP" at 2 is
  // followed by 'X' and is passed over; the one at 6 has ':' and gives the name "A:/LPX".
  uint16_t end = device.len;
  // A mark counts with its ":" or "=", so a path such as /dev/lp0 stays whole.
  for (uint16_t i = 1; i <= ListCount(T(kOptionMarks), ','); i++) {
    const TextSlice mark_text = ListItem(T(kOptionMarks), ',', i);
    for (uint16_t at = FindText(upper, mark_text, true); at != NotFound && at < end;
         at = FindTextFrom(upper, static_cast<uint16_t>(at + 1), mark_text, true)) {
      const uint16_t after = static_cast<uint16_t>(at + mark_text.len);
      if (after < upper.len && (upper.ptr[after] == ':' || upper.ptr[after] == '=')) {
        end = at;
        break;
      }
    }
  }
  // "/LANDSCAPE" (the drawn printers' page) takes no value.
  const uint16_t landscape = FindText(upper, T("/LANDSCAPE"), true);
  if (landscape < end) end = landscape;
  // The cut is taken from the original string, so the name keeps its case.
  return TrimText(SubText(device, 0, end), 3);
}

TextSlice deviceOptionText(TextSlice device, const char* option) {
  return ParamValue(device, T(option), kParamUnquote | kParamNormalize);
}

int32_t deviceOption(TextSlice device, const char* option, int32_t absent) {
  AreaMark mark;
  if (ParamFind(device, T(option), 0).start == NotFound) return absent;
  return TextToInt(deviceOptionText(device, option));
}

uint8_t classifyDevice(TextSlice name) {
  const uint16_t word = FindAnyChar(name, T(" \t"), true);
  if (name.empty() || CompareText(SubText(name, 0, word), T("CON")) == 0) return devkind::kConsole;
  // Drops trailing bytes below ':', such as digits, '/' and '.', so "LPT1" and "usb0" are looked
  // up as "LPT" and "usb".
  uint16_t stem = name.len;
  while (stem > 0 && name.at(static_cast<uint16_t>(stem - 1)) < ':') stem--;
  if (ListFind(T("LPT,lp,usb"), SubText(name, 0, stem), ',') != 0) {
    return devkind::kPort | devkind::kPrinter | devkind::kFile;
  }
  // "COMn:" has exactly one character between COM and the colon.
  if (name.len >= 5 && CompareBytes(name.ptr, "COM", 3) == 0 && name.ptr[4] == ':') {
    return devkind::kPort | (PrintToFile() ? devkind::kFile : devkind::kSerial);
  }
  const uint16_t dot = FindLastChar(name, '.', true);
  // A dot counts only when no slash or backslash follows it, so a dot in a directory name gives no
  // extension; the extension is compared upper-cased.
  if (dot != NotFound && FindAnyChar(SubText(name, dot, 65535), T("\\/"), true) == NotFound) {
    AreaMark mark;
    if (CompareText(CaseText(SubText(name, dot + 1, 65535), 1), T("PDF")) == 0) {
      return devkind::kPdf;
    }
  }
  return devkind::kFile;
}

TextSlice resolvePortName(TextSlice name) {
  AreaMark mark;
  // Under PRNTOFILE every port name, and otherwise any local printer name, is sent to the local
  // print file.
  if (PrintToFile() || ListFind(T(kLocalPrinterNames), name, ',') != 0) {
    return mark.Result(T(kLocalPrintFile));
  }
  // Looks up the text variable named after the port with "$" added; an empty or missing value
  // falls back to the name.
  const VariableRef ref = lookup(ConcatText(name, T("$")));
  const TextSlice value =
      ref.kind == var::Text && ref.index != NotFound ? getText(ref.index) : name;
  return mark.Result(value.empty() ? name : value);
}

}  // namespace rt
