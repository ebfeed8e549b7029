// Operation words: what a record operation of a maintenance window does.
// The low byte asks for positioning, the high byte for writing (the write
// bits of record_writer.h: 256 add, 512 remove, 1024 write, 2048 check,
// 4096 no relational updates).
#pragma once

#include <cstdint>

namespace rt {

namespace opword {
inline constexpr uint16_t kNewRecord = 1;  // clear both buffers (status 3)
inline constexpr uint16_t kAccept = 2;     // a boundary record counts as found
inline constexpr uint16_t kBackward = 4;
inline constexpr uint16_t kMoveOne = 16;
inline constexpr uint16_t kMoveEnd = 32;
inline constexpr uint16_t kSearch = 64;
inline constexpr uint16_t kPositioning = 0xFF;
inline constexpr uint16_t kMoves = kMoveOne | kMoveEnd;
// Any action without a word of its own: a new record, nothing written.
inline constexpr uint16_t kOther = 255;
}  // namespace opword

// The word of action `action` (its position in kActionWords).
uint16_t OperationWord(uint16_t action);

}  // namespace rt
