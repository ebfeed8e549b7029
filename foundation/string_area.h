// String area: the stack of temporary texts on which operations build results.
//
// An operation takes a Mark on entry and leaves through ReleasePush (one
// result) or Release (none). A pushed text stays valid until someone releases
// below it. Entries take their length rounded up to 4 bytes.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "foundation/text_slice.h"

namespace rt {

// Set-up, used by the memory set-up (memory.h): two tag-9 blocks of kb x 1024
// bytes and kb entries. 124 when it exists, 145 for a size below 2 KB, 65535
// when a block cannot be allocated.
Code StringAreaCreate(uint16_t kb);
// Frees both blocks.
void StringAreaFree();
// Drops the area without freeing (its blocks were freed by a forced leak check).
void StringAreaForget();

uint16_t Mark();
// Top becomes `mark`; a mark at or above the capacity changes nothing.
uint16_t Release(uint16_t mark);
// Copies `t` (which may lie in released space) as the new top; 145 when full.
Code Push(TextSlice t);
// An n-byte entry filled with `fill` unless fill is 255.
Code PushBytes(uint16_t n, uint8_t fill);
// As PushBytes, giving the entry's address or null.
char* PushBytesAddress(uint16_t n, uint8_t fill);
Code PushConcat(TextSlice a, TextSlice b);
TextSlice Top();
// Release to `mark`, then push `t`: the new top, or ErrorText with the code.
TextSlice ReleasePush(uint16_t mark, TextSlice t);
// Makes the referenced texts the only entries above `mark`, in list order.
Code KeepAbove(uint16_t mark, std::initializer_list<TextSlice*> texts);
// Byte capacity minus bytes used minus 4; 65535 when the area is not set up.
uint32_t FreeBytes();
// The free bytes, for a reader to fill before pushing what it read.
TextSlice FreeView();
char* FreePointer();
// 145 when fewer than n more entries are left.
Code CanPush(uint16_t n);
// Top entry as a 64-bit integer: 0 when empty, its 8 bytes when 8 long, else -1.
int64_t TopAsInt64();

// Scoped mark: releases to the mark on exit unless a result was handed back.
class AreaMark {
 public:
  AreaMark() : mark_(Mark()) {}
  ~AreaMark() {
    if (armed_) Release(mark_);
  }
  AreaMark(const AreaMark&) = delete;
  AreaMark& operator=(const AreaMark&) = delete;

  uint16_t mark() const { return mark_; }
  // Drops the temporaries and hands `t` back as the one entry above the mark.
  TextSlice Result(TextSlice t) {
    armed_ = false;
    return ReleasePush(mark_, t);
  }
  // Keeps everything pushed so far.
  void Keep() { armed_ = false; }

 private:
  uint16_t mark_;
  bool armed_ = true;
};

}  // namespace rt
