// The stages of document entry: 1 the header, 2 the lines, 3 the summary,
// shown in screens n, n + 1 and n + 2 of the window definition. An event is
// the action code that caused it: 2 (TOP) enter the stage, 3 (PRV) back,
// 5 (NXT) forward, 10 (DEL) delete; the last one handled is kept in
// _USER01 (0 after an error).
#pragma once

#include <cstdint>

namespace rt {

namespace docstage {
inline constexpr uint16_t kDone = 0;
inline constexpr uint16_t kHeader = 1;
inline constexpr uint16_t kLines = 2;
inline constexpr uint16_t kSummary = 3;
}  // namespace docstage

namespace docevent {
inline constexpr int16_t kFailed = 0;
inline constexpr int16_t kEnter = 2;
inline constexpr int16_t kBack = 3;
inline constexpr int16_t kForward = 5;
inline constexpr int16_t kDelete = 10;
}  // namespace docevent

// The buttons of each stage: positions in the record maintenance set.
inline constexpr const char* kStageButtons[] = {"", "4,8", "3,4,8", "3,4"};

// The stage after a window of `stage` closed on `event`: kFailed, kEnter and
// kBack go back one (from the header to kDone); kForward goes on, from the
// summary to the next document's header; anything else repeats the stage.
uint16_t NextStage(uint16_t stage, int16_t event);
// The stage of a window by its grid: the header without one, the summary
// when its current line is past the end, the lines on another line.
uint16_t StageOfGrid(int16_t grid);
// What entering the stage does to the grid's current line: none in the
// header, the last used line in the lines when coming back from the
// summary, past the end in the summary.
void EnterStage(int16_t grid, uint16_t stage);

}  // namespace rt
