/*
 * Checks the error latch and the error-text slot. LatchError keeps a code of 128 or more as module
 * << 16 | code, with the mode deciding whether it may replace one already latched. LatchOrText
 * returns either the text or an error slice. SetErrorText replaces or appends lines in the
 * messages group's error slot, cutting long texts. ClearErrors empties both.
 */
#include "foundation/error_latch.h"

#include <string>

#include "foundation/env_slots.h"
#include "tests/foundation/memory_fixture.h"

namespace rt {
namespace {

std::string Str(TextSlice t) {
  return t.is_error() ? "<error>" : std::string(t.ptr, t.len);
}
std::string ErrorTextSlot() {
  return Str(EnvGet(slot::kMessagesGroup, slot::kErrorText));
}
TextSlice S(const std::string& s) {
  return MakeText(s.data(), static_cast<uint32_t>(s.size()));
}

using ErrorLatchTest = MemoryTest;

TEST_F(ErrorLatchTest, LatchKeepsTheFirstSeriousError) {
  struct Step {
    int mode;
    uint16_t module;
    Code code;
    uint16_t value;
    uint16_t gives;
    uint32_t latched;
  } steps[] = {
      {0, mod::Streams, 145, 7, 0, 0},
      {1, mod::Streams, 127, 7, 7, 0},  // below 128: not an error
      {1, mod::Streams, 145, 7, 7, 17u << 16 | 145},
      {1, mod::DataFile, 130, 9, 9, 17u << 16 | 145},
      {2, mod::DataFile, 130, 9, 9, 18u << 16 | 130},
      {2, mod::None, 0, 0, 0, 0},
      {3, mod::DataFile, 150, 9, 0, 0},  // unknown mode does nothing
  };
  for (const Step& s : steps) {
    EXPECT_EQ(LatchError(s.mode, s.module, s.code, s.value), s.gives) << s.mode << " " << s.code;
    EXPECT_EQ(LatchedError(), s.latched) << s.mode << " " << s.code;
  }
}

TEST_F(ErrorLatchTest, LatchOrText) {
  EXPECT_EQ(Str(LatchOrText(0, mod::Sort, 150, T("t"))), "t");
  TextSlice r = LatchOrText(1, mod::Sort, 150, T("t"));
  // In mode 1 with a nonzero code the result is an error slice whose len carries the code, 150.
  EXPECT_TRUE(r.is_error());
  EXPECT_EQ(r.len, 150);
  EXPECT_EQ(Str(LatchOrText(1, mod::Sort, 0, T("t"))), "t");  // gives the code 0
}

TEST_F(ErrorLatchTest, SetErrorTextReplacesOrAppendsLines) {
  struct Step {
    const char* text;
    bool append;
    const char* want;
  } steps[] = {
      {"first", true, "first"},  // empty slot: the text itself
      {"second", true, "first\r\nsecond"},
      {"", true, "first\r\nsecond"},
      {"fresh", false, "fresh"},
      {"", false, ""},
  };
  for (const Step& s : steps) {
    // The code passed in is returned unchanged, whatever the text.
    EXPECT_EQ(SetErrorText(err::DiskIO, T(s.text), s.append), err::DiskIO);
    EXPECT_EQ(ErrorTextSlot(), s.want) << s.text;
  }
}

TEST_F(ErrorLatchTest, AppendDropsTheNewestLinesOfALongText) {
  const std::string head(600, 'h'), mid(600, 'm'), tail(600, 't');
  const std::string kept = head + "\r\n" + mid + "\r\n" + tail;
  // Three 600-byte lines with two CRLFs make 1804 bytes, stored by replacing.
  ASSERT_EQ(SetErrorText(0, S(kept), false), 0);
  SetErrorText(0, T("new"), true);
  // 1804 bytes: the line from the last CR goes (1202 left), then the next.
  EXPECT_EQ(ErrorTextSlot(), head + "\r\nnew");
}

TEST_F(ErrorLatchTest, AppendCutsALongTextWithoutCrToItsFirst1024Bytes) {
  // No CR to cut at, so the first 1024 bytes are kept. 'A' at 0 and 'Z' at 1023 pin down both ends
  // of the cut.
  std::string kept(3000, 'x');
  kept[0] = 'A';
  kept[1023] = 'Z';
  ASSERT_EQ(SetErrorText(0, S(kept), false), 0);
  SetErrorText(0, T("new"), true);
  EXPECT_EQ(ErrorTextSlot(), kept.substr(0, 1024) + "\r\nnew");
}

TEST_F(ErrorLatchTest, ClearErrorsEmptiesLatchAndText) {
  // One latched error and one error text, so that ClearErrors is seen to empty both.
  LatchError(1, mod::Screens, 177, 0);
  SetErrorText(177, T("screen"), false);
  ClearErrors();
  EXPECT_EQ(LatchedError(), 0u);
  EXPECT_EQ(ErrorTextSlot(), "");
}

}  // namespace
}  // namespace rt
