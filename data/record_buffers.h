// Record buffers: the pair of record images of each data file, and reading
// and writing fields and key values in them.
//
// Each file has one text of 2 x L bytes (L its record length) in environment
// group kGroupRecordBuffers, slot file - 1: buffer 1 is the record being
// worked on, buffer 2 the record as last read or written, and buffer 3 names
// the whole pair. The engine makes the pair when it opens the file; until
// then, or when the record length has changed since, every operation on it
// gives 169 (FILENOTINIT). A file number that is not a dictionary file gives
// 161 (FILEOUTBOUND).
//
// Views (recordBuffer, fieldView, clearBuffers) point into the environment
// arena and stay valid only until the next change of any slot. Writes go into
// the pair in place and never change its length, so they never pass the
// buffer, and a field write never passes its field.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

namespace buffer {
inline constexpr uint16_t kWorking = 1;  // buffer 1
inline constexpr uint16_t kAsRead = 2;   // buffer 2
inline constexpr uint16_t kPair = 3;     // both, buffer 1 first
}  // namespace buffer

// The first byte of a deleted record.
inline constexpr char kDeletedRecordMark = 27;

// ---- The pair ----

// (Re)makes the pair, 2 x L spaces. 169 when 2 x L passes 65535 bytes; the
// environment's own code when the arena has no room.
Code createBuffers(uint16_t file);
// A view of buffer 1, 2 or 3 (the pair); 163 for another `which`.
TextSlice recordBuffer(uint16_t file, uint16_t which);
// Fills the pair with spaces; mode 2 then marks buffer 1 deleted. A view of
// the pair.
TextSlice clearBuffers(uint16_t file, int mode);
// Copies the bytes to the start of buffer `which`, cut to its size.
Code setBuffer(uint16_t file, uint16_t which, TextSlice bytes);
// Direction 1 copies buffer 1 into buffer 2, direction 2 buffer 2 into
// buffer 1; 163 for another direction.
Code copyBuffer(uint16_t file, int direction);
// True when buffer 1 differs from buffer 2 (false when there is no pair).
bool isModified(uint16_t file);

// ---- Fields ----

// A view of the field's bytes in buffer `which` (3 reads buffer 1); 168 with
// the text "(File:f, Field:n)" for no such field.
TextSlice fieldView(uint16_t file, uint16_t field, uint16_t which);
// The field's text in buffer 1 as a value, one new string-area entry: a
// six-wide "F" date gets its century back under bit 4 of _COMPAT, and an "N"
// field stored as "D" and digits reads as those digits' value exclusive-or 10.
TextSlice readField(uint16_t file, uint16_t field);
// Shapes the text to the field's type and width (formatForField), gives a
// six-wide "F" date its stored form under bit 4 of _COMPAT (stored_field.h),
// and writes it into buffer 1. On any error the buffer is left as it was; codes of 128 and above
// are latched for the "BufferFld" module.
Code setField(uint16_t file, uint16_t field, TextSlice text);
// setField on the field named by FIELD{FILE} (fieldReference); a reference
// error is given as it is.
Code setFieldByReference(TextSlice reference, TextSlice text);

// ---- Keys ----

// The key's value built from the record bytes: its parts one after another;
// bytes a part takes from beyond the given record count as spaces. One new
// string-area entry, or checkKey's error.
TextSlice keyValue(uint16_t file, uint16_t key, TextSlice record);
// keyValue of buffer 1.
TextSlice keyValueOfRecord(uint16_t file, uint16_t key);
// Puts a key text into buffer 1: the text is split by the parts' byte ranges
// (part 1 takes the first bytes, and so on) and every field inside a range is
// set from its bytes with setField, in order, stopping where the text ends or
// at the first error. A field that a part covers only in part keeps its other
// bytes. A key text in stored form so becomes the record's key.
Code setKeyFields(uint16_t file, uint16_t key, TextSlice key_text);
// With flag 1: clears both buffers and sets the key's fields from the key
// text (a record to enter under a key that was not found). Without flag 1
// nothing.
Code prepareByKey(uint16_t file, uint16_t key, TextSlice key_text, int flags);

}  // namespace rt
