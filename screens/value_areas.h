// The areas of a screen window moved as a whole: values to saved
// values and back, and the areas pushed on and taken from environment group
// 32 or exchanged with the main file's record buffers.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// Environment group 32: the stack of areas and markers.
inline constexpr uint16_t kAreaStack = 32;

// AreaTransfer codes: the low three bits the operation, bits 8-64 the area.
namespace area {
inline constexpr uint16_t kMark = 0;        // push a marker
inline constexpr uint16_t kDropToMark = 1;  // drop entries down to and including the last marker
inline constexpr uint16_t kPush = 2;        // push a copy of the area
inline constexpr uint16_t kPop = 3;         // the top entry into the area, then drop it
inline constexpr uint16_t kFromRecord = 4;  // the main file's record buffer into the area
inline constexpr uint16_t kToRecord = 5;    // the area into the main file's record buffer
inline constexpr uint16_t kFromValues = 6;  // the values area into the area
inline constexpr uint16_t kValues = 8;
inline constexpr uint16_t kSaved = 16;
inline constexpr uint16_t kFirstRecord = 24;   // the window's copy of record buffer 1
inline constexpr uint16_t kSecondRecord = 32;  // ... of record buffer 2
inline constexpr uint16_t kBothRecords = 64;   // ... of both
}  // namespace area

// CopyValues's direction: values to saved values; any other, back.
inline constexpr uint16_t kToSaved = 16;

// Copies the values of fields first..last (past the count: to the last)
// of the field window from the values area to the saved values area
// (direction 16) or back. 177 without a screen window.
Code CopyValues(uint16_t direction, uint16_t first, uint16_t last);

// Moves a whole area of the field window (code: operation + area). The
// record buffers exchanged by operations 4 and 5 are the main file's:
// buffer 2 for area 32, both for area 64, otherwise buffer 1; without a
// main file they do nothing. A copy is cut to the shorter of its two
// sides. 163 for an area that is none of 8, 16, 24, 32, 64 where one is
// needed, or a pop whose top entry is a marker or missing; 177 without a
// screen window; the environment's code when group 32 cannot take a push.
Code AreaTransfer(uint16_t code);

}  // namespace rt
