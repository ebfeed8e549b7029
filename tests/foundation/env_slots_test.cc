/*
 * Tests the text slots kept in numbered groups. EnvSet writes slot i of group g, creating empty
 * slots before it, and moves the texts of every later slot and group. Push, top, pop and take
 * treat a group as a stack or a queue depending on its number. The store is limited to 2047 slots
 * and 61360 text bytes. Bad group or slot numbers latch StrOutBound under DynStrings, and a random
 * run checks every slot against a plain model.
 */
#include "foundation/env_slots.h"

#include <random>
#include <string>
#include <vector>

#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "tests/foundation/memory_fixture.h"

namespace rt {
namespace {

// Maps an error slice to "<error>" so that it can be compared as text.
std::string Str(TextSlice t) {
  return t.is_error() ? "<error>" : std::string(t.ptr, t.len);
}
std::string Get(uint16_t g, uint16_t i) {
  return Str(EnvGet(g, i));
}
TextSlice S(const std::string& s) {
  return MakeText(s.data(), static_cast<uint32_t>(s.size()));
}
// Builds the value LatchedError returns: the module in the high 16 bits and the code in the low
// ones.
uint32_t Latched(uint16_t module, Code code) {
  return uint32_t{module} << 16 | code;
}

using EnvSlotsTest = MemoryTest;

TEST_F(EnvSlotsTest, SetBeyondTheCountCreatesEmptySlots) {
  // Setting slot 3 of an empty group makes the count 4, with slots 0..2 empty.
  EXPECT_EQ(EnvSet(5, 3, T("x")), 0);
  EXPECT_EQ(EnvCount(5), 4);
  for (uint16_t i = 0; i < 3; ++i) EXPECT_EQ(Get(5, i), "") << i;
  EXPECT_EQ(Get(5, 3), "x");
  EXPECT_EQ(Get(5, 4), "");  // beyond the count: empty
}

TEST_F(EnvSlotsTest, WritesMoveTheTextsThatFollow) {
  struct Step {
    uint16_t g, i;
    const char* text;
  } steps[] = {
      {2, 0, "cc"}, {0, 1, "bb"}, {0, 0, "aaaa"}, {1, 0, "group one"},
      {0, 1, ""},   {2, 1, "dd"}, {0, 0, "a"},    {1, 0, "g1"},
  };
  for (const Step& s : steps) ASSERT_EQ(EnvSet(s.g, s.i, T(s.text)), 0);
  struct Want {
    uint16_t g, i;
    const char* text;
  } wants[] = {{0, 0, "a"}, {0, 1, ""}, {1, 0, "g1"}, {2, 0, "cc"}, {2, 1, "dd"}};
  for (const Want& w : wants) EXPECT_EQ(Get(w.g, w.i), w.text) << w.g << "," << w.i;
}

TEST_F(EnvSlotsTest, SetFromATextInTheArena) {
  ASSERT_EQ(EnvSet(3, 0, T("abc")), 0);
  ASSERT_EQ(EnvSet(4, 0, T("tail")), 0);
  const uint16_t mark = Mark();
  // The source moves while the slot before it grows.
  ASSERT_EQ(EnvSet(2, 0, EnvGet(4, 0)), 0);
  ASSERT_EQ(EnvSet(3, 0, EnvGet(3, 0)), 0);
  EXPECT_EQ(Get(2, 0), "tail");
  EXPECT_EQ(Get(3, 0), "abc");
  EXPECT_EQ(Get(4, 0), "tail");
  EXPECT_EQ(Mark(), mark);  // EnvSet leaves nothing on the string area
}

TEST_F(EnvSlotsTest, ErrorTextIsGivenBackAndNothingChanges) {
  ASSERT_EQ(EnvSet(6, 0, T("kept")), 0);
  // The code of an error text is returned, and the slot keeps its old text.
  EXPECT_EQ(EnvSet(6, 0, ErrorText(err::BadInputData)), err::BadInputData);
  EXPECT_EQ(Get(6, 0), "kept");
}

TEST_F(EnvSlotsTest, StacksGiveTheNewestAndQueuesTheOldest) {
  struct Case {
    uint16_t g;
    const char* top;
    const char* after_pop;
  } cases[] = {{31, "third", "second"},
               {36, "third", "second"},
               {37, "first", "second"},
               {38, "first", "second"}};
  for (const Case& c : cases) {
    for (const char* s : {"first", "second", "third"}) ASSERT_EQ(EnvPush(c.g, T(s)), 0);
    EXPECT_EQ(Str(EnvTop(c.g)), c.top) << c.g;
    EXPECT_EQ(EnvPop(c.g), 0);
    EXPECT_EQ(Str(EnvTop(c.g)), c.after_pop) << c.g;
    EXPECT_EQ(EnvCount(c.g), 2);
  }
  // Group 39 counts across groups 30..38: four groups of two each make 8.
  EXPECT_EQ(EnvCount(39), 8);  // total of groups 30..38
  // Popping an empty group succeeds, and its top stays empty.
  EXPECT_EQ(EnvPop(30), 0);    // popping an empty group
  EXPECT_EQ(EnvTop(30).len, 0);
}

TEST_F(EnvSlotsTest, TakeCopiesThenPops) {
  ASSERT_EQ(EnvPush(35, T("arg1")), 0);
  ASSERT_EQ(EnvPush(35, T("arg2")), 0);
  const uint16_t mark = Mark();
  // The top text is copied into one new string-area entry and then popped from the group, newest
  // first.
  TextSlice t = EnvTake(35);
  EXPECT_EQ(Str(t), "arg2");
  EXPECT_EQ(Mark(), mark + 1);
  EXPECT_EQ(EnvCount(35), 1);
  EXPECT_EQ(Str(EnvTake(35)), "arg1");
  EXPECT_EQ(Str(EnvTake(35)), "");  // empty group: an empty copy
}

TEST_F(EnvSlotsTest, RemoveAndTruncate) {
  for (const char* s : {"a", "b", "c", "d"}) ASSERT_EQ(EnvPush(12, T(s)), 0);
  ASSERT_EQ(EnvPush(13, T("next group")), 0);
  // Removing slot 1 shifts the later slots down, and the next group is untouched.
  EXPECT_EQ(EnvRemove(12, 1), 0);
  EXPECT_EQ(EnvCount(12), 3);
  EXPECT_EQ(Get(12, 1), "c");
  EXPECT_EQ(Get(13, 0), "next group");
  EXPECT_EQ(EnvRemove(12, 7), 0);  // no such slot: nothing removed
  EXPECT_EQ(EnvCount(12), 3);
  EXPECT_EQ(EnvRemove(14, 0), 0);  // empty group
  // Truncating to 1 keeps only slot 0.
  EXPECT_EQ(EnvTruncate(12, 1), 0);
  EXPECT_EQ(EnvCount(12), 1);
  EXPECT_EQ(Get(12, 0), "a");
  EXPECT_EQ(Get(13, 0), "next group");
}

TEST_F(EnvSlotsTest, InvalidGroupLatches159UnderDynStrings) {
  // Group 39 is valid for EnvCount but not for reading or writing one slot. 40 counts as 0.
  EXPECT_EQ(EnvGet(39, 0).len, 0);
  EXPECT_EQ(LatchedError(), Latched(mod::DynStrings, err::StrOutBound));
  EXPECT_EQ(EnvSet(39, 0, T("x")), err::StrOutBound);
  EXPECT_EQ(EnvCount(40), 0);
}

TEST_F(EnvSlotsTest, FlatNumberPast2047Gives159) {
  EXPECT_EQ(EnvSet(0, 2048, T("x")), err::StrOutBound);
  EXPECT_EQ(LatchedError(), Latched(mod::DynStrings, err::StrOutBound));
  EXPECT_EQ(EnvCount(0), 0);
}

TEST_F(EnvSlotsTest, The2048thSlotIsRefused) {
  // Slots 0..2046 of group 20 make 2047 in use. A push into 21 would be the 2048th: StrOutBound is
  // returned, but LoadStrError is latched under StringAssign.
  ASSERT_EQ(EnvSet(20, 2046, T("last")), 0);  // 2047 slots in use
  EXPECT_EQ(EnvPush(21, T("one more")), err::StrOutBound);
  EXPECT_EQ(LatchedError(), Latched(mod::StringAssign, err::LoadStrError));
  EXPECT_EQ(EnvCount(21), 0);
  EXPECT_EQ(EnvSet(20, 0, T("rewrite")), 0);  // existing slots can change
  EXPECT_EQ(Get(20, 2046), "last");
}

TEST_F(EnvSlotsTest, TextBytesStopBelow61361) {
  // 60000 + 1360 = 61360, the most text allowed. Each case is checked against that total.
  // Replacing 1360 bytes by 1361 or adding one byte would give 61361 and is refused. 1359 bytes
  // leaves room for exactly one more byte in slot 2.
  const std::string big(60000, 'a'), rest(1360, 'b');
  ASSERT_EQ(EnvSet(1, 0, S(big)), 0);
  ASSERT_EQ(EnvSet(1, 1, S(rest)), 0);  // 61360 bytes in use
  struct Case {
    uint16_t i;
    size_t len;
    Code code;
  } cases[] = {{2, 1, err::StrOutBound},
               {1, 1361, err::StrOutBound},
               {1, 1359, 0},
               {2, 1, 0},
               {2, 2, err::StrOutBound}};
  for (const Case& c : cases) {
    EXPECT_EQ(EnvSet(1, c.i, S(std::string(c.len, 'c'))), c.code) << c.i << " " << c.len;
  }
  // The refused writes left slot 0 intact.
  EXPECT_EQ(Get(1, 0), big);
}

// Random sets, removes and pops over a few neighbouring groups, checked
// against a plain model after each step: every slot of every group must
// read back, whichever slots before it grew, shrank, came or went.
TEST_F(EnvSlotsTest, SlotsReadBackThroughRandomChanges) {
  // Groups 10..15 sit next to each other, so every change moves its neighbours' texts.
  constexpr uint16_t kFirst = 10, kGroups = 6;
  std::vector<std::vector<std::string>> model(kGroups);
  std::mt19937 random(25);
  for (int step = 0; step < 3000; step++) {
    const uint16_t k = static_cast<uint16_t>(random() % kGroups), g = kFirst + k;
    std::vector<std::string>& slots = model[k];
    const uint32_t op = random() % 8;
    if (op < 5) {
      // Indexes reach up to two past the end, to create empty slots in between.
      const uint16_t i = static_cast<uint16_t>(random() % (slots.size() + 3));
      const std::string text(random() % 12, static_cast<char>('a' + step % 26));
      ASSERT_EQ(EnvSet(g, i, S(text)), 0);
      // The model grows with empty strings, just like the empty slots EnvSet creates.
      if (i >= slots.size()) slots.resize(i + 1u);
      slots[i] = text;
    } else if (op < 7 && !slots.empty()) {
      const uint16_t i = static_cast<uint16_t>(random() % slots.size());
      ASSERT_EQ(EnvRemove(g, i), 0);
      slots.erase(slots.begin() + i);
    } else if (!slots.empty()) {
      ASSERT_EQ(EnvPop(g), 0);
      // For these groups a pop drops the last slot, as pop_back does in the model.
      slots.pop_back();
    }
    for (uint16_t m = 0; m < kGroups; m++) {
      ASSERT_EQ(EnvCount(kFirst + m), model[m].size()) << "step " << step;
      for (uint16_t i = 0; i < model[m].size(); i++) {
        ASSERT_EQ(Get(kFirst + m, i), model[m][i]) << "step " << step << " slot " << m << "," << i;
      }
    }
  }
}

}  // namespace
}  // namespace rt
