// Environment slots: one 64 KB arena of 39 groups of numbered text slots.
//
// Groups 0..36 are stacks (the newest slot is the last), 37 and 38 queues
// (slot 0 is taken first). Views from EnvGet point into the arena and stay
// valid only until the next change of any slot.
#pragma once

#include <cstdint>

#include "foundation/text_slice.h"

namespace rt {

// Well-known slots of group 0 and 9.
namespace slot {
inline constexpr uint16_t kNumberFormat = 0;  // (0,0)
inline constexpr uint16_t kCommandLine = 1;   // (0,1)
inline constexpr uint16_t kAppName = 2;       // (0,2)
inline constexpr uint16_t kAppDescription = 3;
inline constexpr uint16_t kLanguage = 4;
inline constexpr uint16_t kDataFolders = 5;
inline constexpr uint16_t kDocsFolder = 6;
inline constexpr uint16_t kHelpFolder = 7;
inline constexpr uint16_t kFunctionNames = 8;
inline constexpr uint16_t kDatabase = 11;
inline constexpr uint16_t kMessagesGroup = 9;
inline constexpr uint16_t kTranslated = 2;  // (9,2)
inline constexpr uint16_t kErrorText = 9;   // (9,9)
inline constexpr uint16_t kLogName = 10;    // (9,10)
}  // namespace slot

// Creates the arena (tag 1); 159 when the layout does not fit, 145 on no memory.
Code EnvInit();
// Frees the arena (used by the teardown when it is the last block).
void EnvFree();
// Drops the arena without freeing (its block was freed by a forced leak check).
void EnvForget();

TextSlice EnvGet(uint16_t g, uint16_t i);
Code EnvSet(uint16_t g, uint16_t i, TextSlice t);
Code EnvRemove(uint16_t g, uint16_t i);
Code EnvPush(uint16_t g, TextSlice t);
TextSlice EnvTop(uint16_t g);
Code EnvPop(uint16_t g);
// A copy of EnvTop on the string area, then EnvPop.
TextSlice EnvTake(uint16_t g);
Code EnvTruncate(uint16_t g, uint16_t n);
// Group's slot count; g = 39 gives the total of groups 30..38.
uint16_t EnvCount(uint16_t g);

}  // namespace rt
