// The random-operation model test of the data file engine, on each back end:
// both agree with the model, so with each other.
#include "tests/backends/backend_fixture.h"
#include "tests/data/file_model.h"

namespace rt {
namespace {

constexpr int kOperations = 20000;
constexpr int kCheckEvery = 2500;

using BackendModelTest = BackendTest;

// Each key's order, walked from the top with the engine.
void ExpectOrdersMatch(const Model& model) {
  for (uint16_t k = 1; k <= 2; k++) {
    ASSERT_EQ(setCurrentKey(kItems, k), 0);
    std::vector<uint32_t> walked;
    for (Code s = moveTo(kItems, moveflag::kTop); s == 0; s = moveTo(kItems, moveflag::kNext)) {
      walked.push_back(currentRecordNumber(kItems));
    }
    EXPECT_EQ(walked, model.order[k - 1]) << "key " << k;
  }
  uint32_t live = 0;
  ASSERT_TRUE(liveRecords(kItems, &live));
  EXPECT_EQ(live, model.order[0].size());
}

TEST_P(BackendModelTest, RandomOperationsMatchTheModel) {
  Model model;
  RandomOperations random;
  ASSERT_EQ(openFile(kItems, 0), 0);
  for (int step = 1; step <= kOperations; step++) {
    Code got, want;
    std::string what;
    if (!random.Step(model, kItems, &got, &want, &what)) continue;
    SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
    ASSERT_EQ(got, want) << ErrorTextNow();
    if (model.current != kNoRecord) {
      ASSERT_EQ(Working(kItems), model.records[model.current]);
    }
    if (model.position < model.Order().size()) {
      ASSERT_EQ(currentRecordNumber(kItems), model.Order()[model.position]);
    }
    if (step % kCheckEvery == 0) {
      // The walk moves the file: the model starts again from a find.
      ExpectOrdersMatch(model);
      const uint16_t k = model.key;
      const std::string text = " ";
      ASSERT_EQ(Find(kItems, k, text.c_str()), model.Find(k, text, 0));
    }
  }
  for (uint32_t r : model.order[0]) {
    ASSERT_EQ(readRecord(kItems, r, buffer::kWorking), 0);
    EXPECT_EQ(Working(kItems), model.records[r]) << "record " << r;
  }
  ASSERT_EQ(closeFile(kItems), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, BackendModelTest, ::testing::Values("native", "postgres"),
                         BackendName);

}  // namespace
}  // namespace rt
