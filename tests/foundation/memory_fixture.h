// Test fixture: fresh runtime memory per test, and no leak at its end.
#pragma once

#include <gtest/gtest.h>

#include "foundation/memory.h"

namespace rt {

class MemoryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(MemoryInit(), 0); }
  void TearDown() override { EXPECT_EQ(MemoryShutdown(), 0) << "leaked block tag"; }
};

}  // namespace rt
