/*
 * Tests the lifecycle of runtime memory. MemoryInit and MemoryShutdown pair up and can repeat. A
 * second init answers err::UndefWarning. Shutdown returns the tag of a leaked block and leaves
 * memory up until LeakCheck(true) forces it down. Teardown hooks registered with AddTeardown run
 * once, before the leak check, and are then forgotten. MemoryConfigure settings outlive a
 * shutdown, so tests that change them restore them afterwards.
 */
#include "foundation/memory.h"

#include "foundation/blocks.h"
#include "foundation/callbacks.h"
#include "foundation/env_slots.h"
#include "foundation/error_latch.h"
#include "foundation/string_area.h"
#include "foundation/tables.h"
#include "tests/foundation/memory_fixture.h"

namespace rt {
namespace {

using MemorySetupTest = MemoryTest;

// Init while memory is up only warns, and the fixture's TearDown still shuts it down with no leak.
TEST_F(MemorySetupTest, SecondInitGives124) {
  EXPECT_EQ(MemoryInit(), err::UndefWarning);
}

TEST(MemoryLifecycleTest, InitAndShutdownRepeat) {
  for (int k = 0; k < 3; ++k) {
    ASSERT_EQ(MemoryInit(), 0);
    EXPECT_TRUE(MemoryReady());
    EXPECT_EQ(Push(T("x")), 0);
    EXPECT_EQ(EnvPush(31, T("y")), 0);
    EXPECT_NE(TableSet(3, 5, nullptr, 20), nullptr);
    EXPECT_EQ(MemoryShutdown(), 0);
    EXPECT_FALSE(MemoryReady());
    // Shutdown empties environment slot group 31 as well.
    EXPECT_EQ(EnvCount(31), 0);
  }
  EXPECT_EQ(MemoryShutdown(), 0);  // nothing to shut down
}

TEST(MemoryLifecycleTest, LeakedBlockIsReportedByItsTag) {
  ASSERT_EQ(MemoryInit(), 0);
  ASSERT_NE(BlockAlloc(kTagDataFiles, 32, 0), nullptr);
  // The leaked block is reported by the tag it was allocated with, here kTagDataFiles.
  EXPECT_EQ(MemoryShutdown(), kTagDataFiles);
  // Nothing more was freed: memory still exists until a forced check.
  EXPECT_TRUE(MemoryReady());
  EXPECT_EQ(MemoryInit(), err::UndefWarning);
  // A forced check reports the same tag and then takes memory down, so init works again.
  EXPECT_EQ(LeakCheck(true), kTagDataFiles);
  EXPECT_FALSE(MemoryReady());
  ASSERT_EQ(MemoryInit(), 0);
  EXPECT_EQ(MemoryShutdown(), 0);
}

// The counter and buffer are globals because a teardown hook takes no arguments.
int g_teardowns = 0;
char* g_accumulator_buffer = nullptr;
void FreeAccumulators() {
  ++g_teardowns;
  BlockFree(kTagAccumulators, g_accumulator_buffer);
}

TEST(MemoryLifecycleTest, ShutdownRunsTheTeardownHooksOnceBeforeTheLeakCheck) {
  ASSERT_EQ(MemoryInit(), 0);
  g_accumulator_buffer = BlockAlloc(kTagAccumulators, 28, 0);
  ASSERT_NE(g_accumulator_buffer, nullptr);
  ASSERT_EQ(AddTeardown(&FreeAccumulators), 0);
  ASSERT_EQ(AddTeardown(&FreeAccumulators), 0);  // kept once
  EXPECT_EQ(MemoryShutdown(), 0);
  // The hook ran once although it was added twice, and it freed the block before the leak check,
  // so shutdown reports 0.
  EXPECT_EQ(g_teardowns, 1);
  // Forgotten after running: the next run's shutdown does not call it.
  ASSERT_EQ(MemoryInit(), 0);
  EXPECT_EQ(MemoryShutdown(), 0);
  EXPECT_EQ(g_teardowns, 1);
}

TEST(MemoryLifecycleTest, InitFailuresLeaveNothingBehind) {
  struct Case {
    uint16_t kb;
    uint16_t capacity;
    Code code;
  } cases[] = {
      {0, 64, err::OutOfMemory},      // no room for an entry above the base
      {128, 1, err::Any},             // the string area's second block has no entry
      {128, 2, err::OutOfMemory},     // no entry for the arena
      {128, 3, err::StructMemError},  // no entry for the registry
  };
  for (const Case& c : cases) {
    // The string-area size and block capacity set here stay in force for every later init, which
    // is why the defaults are put back after the loop.
    MemoryConfigure(c.kb, c.capacity);
    EXPECT_EQ(MemoryInit(), c.code) << c.kb << " " << c.capacity;
    // Each failing init must leave memory down, so the next case starts clean.
    EXPECT_FALSE(MemoryReady());
  }
  MemoryConfigure(kDefaultStringAreaKb, static_cast<uint16_t>(kDefaultBlockCapacity));
  ASSERT_EQ(MemoryInit(), 0);
  EXPECT_EQ(MemoryShutdown(), 0);
}

TEST(MemoryLifecycleTest, ConfigureKeepsWith65535) {
  // kKeepSetting leaves the string-area size as it is and changes only the block capacity, to 4.
  MemoryConfigure(kKeepSetting, 4);
  ASSERT_EQ(MemoryInit(), 0);
  EXPECT_EQ(BlockAlloc(kTagUtility, 1, 0), nullptr);  // all four entries in use
  EXPECT_EQ(MemoryShutdown(), 0);
  // The default capacity is restored so later tests get the usual number of block entries.
  MemoryConfigure(kKeepSetting, static_cast<uint16_t>(kDefaultBlockCapacity));
}

TEST(MemoryLifecycleTest, ShutdownEmptiesCallbacksAndInitEmptiesTheLatch) {
  ASSERT_EQ(MemoryInit(), 0);
  LatchError(1, mod::DataFile, err::DiskIO, 0);
  // Registers a callback in slot 3 so the test can see that shutdown clears it.
  CallbackSetAs(&FreeAccumulators, 3);
  EXPECT_EQ(MemoryShutdown(), 0);
  EXPECT_EQ(CallbackGet(3), nullptr);
  ASSERT_EQ(MemoryInit(), 0);
  // The error latched before shutdown is gone after the next init.
  EXPECT_EQ(LatchedError(), 0u);
  EXPECT_EQ(MemoryShutdown(), 0);
}

}  // namespace
}  // namespace rt
