// Stream files: a table of 40 numbered open files, reads and writes on them,
// and whole-file helpers that open, act and close.
//
// Streams 0, 1 and 2 are standard input, output and error; they are never
// closed. A new stream takes the lowest empty slot. Every operation checks its
// stream number: one outside 0..39, or of an empty slot, is refused (151, or
// kStreamFailed where a count is due) and touches nothing.
//
// Positions, counts and results are 32-bit; the out-of-band values of
// foundation/limits.h (kStreamHere, kStreamLine, kStreamWhole, kStreamReplace,
// kStreamFailed) are never real offsets or lengths. Callers that take 16-bit
// numbers from the user translate 65535 into them.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// Open flags (bits). Without kCreate or kAppend the file must exist.
namespace openflag {
inline constexpr uint16_t kReadWrite = 1;  // read and write
inline constexpr uint16_t kCreate = 2;     // create, or empty an existing file
inline constexpr uint16_t kAppend = 4;     // every write goes to the end
inline constexpr uint16_t kReadOnly = 8;   // no writing
inline constexpr uint16_t kQuiet = 0x80;   // do not latch open failures
}  // namespace openflag

// ---- The stream table ----

// The stream number, or an error of 128 or more: 163 for an empty name or one
// of kMaxPath characters or more, 168 when all slots are used, 164 when the
// file is missing and may not be created, 166 when an existing file cannot be
// opened (it is left as it is). Without kReadOnly a missing file is created
// empty; an existing file is never emptied unless kCreate asks for it. The
// name "CON" opens no file: it gives stream 1 for flags 2, else stream 0.
// Unless kQuiet, a failure adds the name to the error text and is latched for
// the "Streams" module.
Code streamOpen(TextSlice name, uint16_t flags);
// 0 (streams 0..2 stay open), 151 for a bad number, 131 when the close
// failed to write buffered bytes.
Code streamClose(int stream);
// 0 for a usable stream, else 151.
Code streamCheck(int stream);
// The file's size, kConsoleSize for streams 0..2, kStreamFailed for a bad
// number; the position is kept.
uint32_t streamSize(int stream);
// The current position (0 for stream 0), kStreamFailed for a bad number.
uint32_t streamTell(int stream);
// 0, 130 when the seek fails, 151 for a bad number.
Code streamSeek(int stream, uint32_t position);
// True when the position is at or past the end, or the number is bad.
bool streamAtEnd(int stream);

// ---- Reading ----

// Reads from `position` (kStreamHere: the current one) into `buffer`, at
// most `size` bytes. A count reads that many bytes, fewer at the end of the
// file. kStreamLine reads one line: it ends at CR LF, CR or LF (not stored),
// the stream is left after the line end, a Ctrl-Z that is the file's last
// byte is not part of the file, and a line longer than the buffer gives its
// first `size` bytes and leaves the rest as the next line. Gives the bytes
// placed, or kStreamFailed at or past the end, on a read error or for a bad
// number.
uint32_t streamRead(int stream, uint32_t position, uint32_t count, char* buffer, uint32_t size);
// As streamRead, into a new string-area entry. Errors: 127 at the end of the
// file, 130 on a read error, 145 when the count exceeds the area's free
// space, 151 for a bad number.
TextSlice streamReadTop(int stream, uint32_t position, uint32_t count);

// ---- Writing ----

// Writes the bytes at `position` (kStreamHere, and always for streams opened
// with kAppend: at the end) and flushes them. Gives the bytes written, or
// kStreamFailed when anything was written short, for an error-value text or
// for a bad number.
uint32_t streamWrite(int stream, uint32_t position, TextSlice bytes);
// 0; 163 for an error-value text, 151 for a bad number, 131 when fewer bytes
// were written.
Code streamWriteAll(int stream, uint32_t position, TextSlice bytes);

// ---- Whole files ----

// The named file's size, 0 when it does not exist or is a folder.
uint32_t fileSize(TextSlice name);
// Opens read-only, reads with streamRead (kStreamWhole: to the end), closes.
// kStreamFailed when the file cannot be opened.
uint32_t fileRead(TextSlice name, uint32_t position, uint32_t count, char* buffer, uint32_t size);
// The bytes as a new string-area entry, never cut short. Errors: 164 (166
// for a file that exists) with the name as error text when the file cannot
// be opened, 146 when the count passes 65535, 145 when it exceeds the area's
// free space, 127 when the file holds fewer bytes than asked.
TextSlice fileReadAll(TextSlice name, uint32_t position, uint32_t count);
// The whole file with every CR LF, then every remaining LF, replaced by the
// separator; errors as fileReadAll.
TextSlice fileReadText(TextSlice name, TextSlice separator);
// Opens read-write (creating a missing file), writes at `position`
// (kStreamHere: at the end), closes. kStreamReplace writes a new file beside
// the old one and puts it in the old one's place only once it is complete,
// so a failure leaves the old file as it was. Gives the bytes written (0 for
// no bytes), or kStreamFailed.
uint32_t fileWrite(TextSlice name, uint32_t position, TextSlice bytes);
// 0; 163 for an error-value text, 131 when the write failed.
Code fileWriteAll(TextSlice name, uint32_t position, TextSlice bytes);
// 0; 164 when there is no such file, 131 when it cannot be removed.
Code fileRemove(TextSlice name);
// 0; 164 when `from` does not exist, 165 when `to` does (it is never
// replaced), 131 when the rename fails otherwise.
Code fileRename(TextSlice from, TextSlice to);

}  // namespace rt
