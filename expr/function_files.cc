// File and stream functions: sizes, opening and closing streams, reading and
// writing files and streams.
//
// File names are expanded (%NAME% references) first. Stream numbers come
// from the user: one outside 0..39 or of an empty slot is 168, and FILESEL
// closes only the streams it opened itself, never one that the data engine
// or another part holds. A whole-file replacement is written beside the file
// and renamed over it once complete, so a failure leaves the file as it was.
#include <cstdint>

#include "data/data_files.h"
#include "data/dictionary.h"
#include "data/streams.h"
#include "expr/function_call.h"
#include "expr/numbers.h"
#include "expr/variables.h"
#include "foundation/lists.h"
#include "foundation/text.h"
#include "paths/folders.h"

namespace rt {

namespace {

constexpr int64_t kUserWhole = 65535;      // count: to the end; position: at the end
constexpr int64_t kUserReplace = 65533;    // WRITE: replace the whole file
constexpr int64_t kUserVariables = 65534;  // WRITE: the named variables
constexpr uint16_t kDataPath = 2;          // filePath kind of the data file

// Streams opened by FILESEL, one bit per stream number.
uint64_t g_selected = 0;

Code StreamNumber(const CallArgs& a, uint16_t i, int* stream) {
  int64_t n;
  if (Code code = argInRange(a, i, 0, 0, kStreamSlots - 1, &n)) return code;
  *stream = static_cast<int>(n);
  return streamCheck(*stream) == 0 ? 0 : err::DataOutBound;
}

uint32_t UserPosition(int64_t p) {
  return p == kUserWhole ? kStreamHere : static_cast<uint32_t>(p);
}

// "NAME=value" lines of the named variables, a text's value quoted, so that
// the file can be run back as an expression file.
TextSlice VariableLines(TextSlice names) {
  TextSlice out = T("");
  for (uint16_t n = 1; n <= ListCount(names, ','); n++) {
    const TextSlice name = TrimText(ListItem(names, ',', n), 3);
    if (name.empty()) continue;
    const uint16_t kind = classify(name);
    if (kind == var::None || kind == var::Array) return ErrorText(err::SyntaxError);
    if (Code code = read(name)) return ErrorText(code);
    const TextSlice value = kind == var::Text ? QuoteText(Top(), '\'') : topToText();
    const TextSlice line = ConcatText(NameValueText(name, value), T("\r\n"));
    out = ConcatText(out, line);
    if (out.is_error()) return out;
  }
  return out;
}

}  // namespace

Code fnFlen(const CallArgs& a) {
  TextSlice name;
  if (Code code = argText(a, 0, T(""), &name)) return code;
  const uint8_t file = name.empty() ? 0 : fileNumber(name);
  if (file != 0) {
    uint32_t live;
    if (liveRecords(file, &live)) return resultUnits(live);
    const uint16_t length = recordLength(file);
    const uint32_t size = fileSize(filePath(file, kDataPath));
    return resultUnits(length == 0 ? 0 : size / length);
  }
  return resultUnits(fileSize(ExpandPath(name)));
}

Code fnFileSel(const CallArgs& a) {
  if (present(a, 0) && a.kind[0] == argkind::Number) {
    if (a.count > 1) return err::SyntaxError;
    int stream;
    if (Code code = StreamNumber(a, 0, &stream)) return code;
    if ((g_selected >> stream & 1) == 0) return err::DataOutBound;
    g_selected &= ~(uint64_t{1} << stream);
    return resultUnits(streamClose(stream));
  }
  TextSlice name;
  int64_t flags;
  if (Code code = argText(a, 0, T(""), &name)) return code;
  if (Code code = argInRange(a, 1, 0, 0, 65535, &flags)) return code;
  const Code stream = streamOpen(ExpandPath(name), static_cast<uint16_t>(flags));
  if (stream >= err::FirstError) return stream;
  g_selected |= uint64_t{1} << stream;
  return resultUnits(stream);
}

Code fnRead(const CallArgs& a) {
  int64_t position, count;
  if (Code code = argInRange(a, 1, 0, 0, kUserWhole, &position)) return code;
  if (Code code = argInRange(a, 2, kUserWhole, 0, kUserWhole, &count)) return code;
  if (present(a, 0) && a.kind[0] == argkind::Number) {
    int stream;
    if (Code code = StreamNumber(a, 0, &stream)) return code;
    if (present(a, 2) && count == 0) return Push(streamAtEnd(stream) ? T("1") : T("0"));
    const uint32_t n =
        present(a, 2) && count != kUserWhole ? static_cast<uint32_t>(count) : kStreamLine;
    const TextSlice bytes = streamReadTop(stream, UserPosition(position), n);
    return Push(bytes.is_error() ? T("") : bytes);
  }
  TextSlice name;
  if (Code code = argText(a, 0, T(""), &name)) return code;
  const uint32_t n = count == kUserWhole ? kStreamWhole : static_cast<uint32_t>(count);
  const TextSlice bytes = fileReadAll(ExpandPath(name), static_cast<uint32_t>(position), n);
  return Push(bytes.is_error() ? T("") : bytes);
}

Code fnWrite(const CallArgs& a) {
  int64_t position;
  TextSlice text;
  if (Code code = argInRange(a, 1, 0, 0, kUserWhole, &position)) return code;
  if (Code code = argText(a, 2, T(""), &text)) return code;
  Code code;
  if (present(a, 0) && a.kind[0] == argkind::Number) {
    int stream;
    if (Code c = StreamNumber(a, 0, &stream)) return c;
    code = streamWriteAll(stream, UserPosition(position), text);
  } else {
    TextSlice name;
    if (Code c = argText(a, 0, T(""), &name)) return c;
    if (name.empty()) return err::BadInputData;
    const TextSlice path = ExpandPath(name);
    if (path.is_error()) return SliceStatus(path);
    if (position == kUserVariables) {
      const TextSlice lines = VariableLines(text);
      if (lines.is_error()) return SliceStatus(lines);
      code = fileWriteAll(path, kStreamReplace, lines);
    } else {
      code = fileWriteAll(path, position == kUserReplace ? kStreamReplace : UserPosition(position),
                          text);
    }
  }
  if (code >= err::FirstError) return code;
  return resultUnits(code);
}

}  // namespace rt
