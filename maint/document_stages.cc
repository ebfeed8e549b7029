/*
 * Maps a closing event to the next stage, reads a window's stage from its grid's current line, and
 * sets that line on entering a stage.
 */
#include "maint/document_stages.h"

#include "maint/document_grid.h"

namespace rt {

uint16_t NextStage(uint16_t stage, int16_t event) {
  switch (event) {
    case docevent::kFailed:
    case docevent::kEnter:
    case docevent::kBack:
      // Back from the lines (2) gives the header (1); back from the header gives kDone.
      return stage > docstage::kDone ? static_cast<uint16_t>(stage - 1) : docstage::kDone;
    case docevent::kForward:
      return stage >= docstage::kSummary ? docstage::kHeader : static_cast<uint16_t>(stage + 1);
    default:
      return stage;
  }
}

uint16_t StageOfGrid(int16_t grid) {
  const Grid* g = GridAt(grid);
  if (g == nullptr || g->current == 0) return docstage::kHeader;
  return g->current == kPastEnd ? docstage::kSummary : docstage::kLines;
}

void EnterStage(int16_t grid, uint16_t stage) {
  Grid* g = GridAt(grid);
  if (g == nullptr) return;
  if (stage == docstage::kHeader) g->current = 0;
  if (stage == docstage::kLines && g->current == kPastEnd) g->current = g->count;
  if (stage == docstage::kSummary) g->current = kPastEnd;
}

}  // namespace rt
