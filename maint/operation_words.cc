#include "maint/operation_words.h"

#include <array>

#include "foundation/action_words.h"

namespace rt {

namespace {

// By action position: NEW, TOP, PRV, RLD, NXT, BOT, FND, SVE, INS, DEL,
// LST, NLS, BLS; the rest have no word of their own.
constexpr std::array<uint16_t, 14> kWords = {opword::kOther, 0x0F01, 0x0F24, 0x0F16, 0,      0x0F12,
                                             0x0F20,         64,     0x0F00, 0x0D00, 0x0642, 0x42,
                                             opword::kOther, 0x46};

}  // namespace

uint16_t OperationWord(uint16_t action) {
  return action < kWords.size() ? kWords[action] : opword::kOther;
}

}  // namespace rt
