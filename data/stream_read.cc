// Reading streams: counted reads and the line reader.
#include <algorithm>

#include "data/stream_table.h"
#include "data/streams.h"
#include "foundation/string_area.h"

namespace rt {

namespace {

constexpr int kCtrlZ = 26;

// The next byte, without taking it; EOF at the end.
int PeekByte(std::FILE* f) {
  int c = std::getc(f);
  if (c != EOF) std::ungetc(c, f);
  return c;
}

// One line into the buffer. The byte after a CR is looked at before the line
// is ended, wherever the stream's buffering happens to split the bytes.
uint32_t ReadLine(std::FILE* f, char* buffer, uint32_t size) {
  uint32_t used = 0;
  for (;;) {
    int c = std::getc(f);
    if (c == kCtrlZ && PeekByte(f) == EOF) c = EOF;  // an old end-of-file mark
    if (c == EOF) return used == 0 || std::ferror(f) ? kStreamFailed : used;
    if (c == '\n') return used;
    if (c == '\r') {
      if (PeekByte(f) == '\n') std::getc(f);
      return used;
    }
    if (used == size) {
      std::ungetc(c, f);  // the rest of the line is the next one
      return used;
    }
    buffer[used++] = static_cast<char>(c);
  }
}

}  // namespace

uint32_t streamRead(int stream, uint32_t position, uint32_t count, char* buffer, uint32_t size) {
  StreamSlot* slot = StreamAt(stream);
  if (slot == nullptr) return kStreamFailed;
  std::FILE* f = slot->file;
  std::clearerr(f);
  if (position != kStreamHere) {
    if (std::fseek(f, static_cast<long>(position), SEEK_SET) != 0) return kStreamFailed;
  } else if (stream >= kConsoleStreams) {
    std::fseek(f, 0, SEEK_CUR);  // C asks for a seek between a write and a read
  }
  if (count == kStreamLine) return ReadLine(f, buffer, size);
  size_t want = std::min(count, size);
  size_t got = std::fread(buffer, 1, want, f);
  if (got == 0 && want != 0) return kStreamFailed;
  return static_cast<uint32_t>(got);
}

TextSlice streamReadTop(int stream, uint32_t position, uint32_t count) {
  StreamSlot* slot = StreamAt(stream);
  if (slot == nullptr) return ErrorText(err::BadFileNumber);
  TextSlice room = FreeView();
  if (room.is_error()) return room;
  if (count != kStreamLine && count > room.len) return ErrorText(err::OutOfMemory);
  uint32_t n = streamRead(stream, position, count, FreePointer(), room.len);
  if (n == kStreamFailed) {
    return ErrorText(std::feof(slot->file) ? err::OutOfData : err::DiskIO);
  }
  Code code = PushBytes(static_cast<uint16_t>(n), 255);
  return code == 0 ? Top() : ErrorText(code);
}

}  // namespace rt
