// The data file engine against a plain in-memory model, over a seeded run of
// random inserts, updates of either key, deletes, reads and moves.
#include <algorithm>
#include <random>

#include "tests/data/data_files_fixture.h"
#include "tests/data/file_model.h"
#include "tests/support/run_program.h"

namespace rt {
namespace {

// Steps for which the random generator yields no operation still count toward this total.
constexpr int kOperations = 20000;
// Every this many steps the index is written out by a reopen and compared with the model;
// kToolCheckEvery is a multiple of it, because the tool check runs only inside that branch.
constexpr int kCheckEvery = 1000;
constexpr int kToolCheckEvery = 5000;

class DataFilesModelTest : public DataFilesTest {
 protected:
  RandomOperations random_;

  void ExpectIndexMatches(const Model& model) {
    // Index reads the .DIR file from disk, so callers first reopen or close the file to write it
    // out.
    DiskIndex index = Index("items");
    // The sizes are asserted first so that std::equal never reads past the end of the model's
    // vectors.
    ASSERT_EQ(index.free.size(), model.free.size());
    EXPECT_TRUE(std::equal(index.free.begin(), index.free.end(), model.free.begin()));
    for (int k = 0; k < 2; k++) {
      ASSERT_EQ(index.arrays[k].size(), model.order[k].size()) << "key " << k + 1;
      EXPECT_TRUE(
          std::equal(index.arrays[k].begin(), index.arrays[k].end(), model.order[k].begin()))
          << "key " << k + 1;
    }
    EXPECT_EQ(Faults(kItems), std::vector<std::string>{});
  }

  void ExpectToolCheckPasses() {
    // Runs the data tool as a separate process in the test folder; it must exit with 0 and print
    // exactly ok.
    testsupport::RunResult r = testsupport::RunProgram(CORVANE_DATA_BIN, root_, {"check", "items"});
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "ok\n");
  }
};

TEST_F(DataFilesModelTest, RandomOperationsMatchTheModel) {
  Model model;
  ASSERT_EQ(openFile(kItems, 0), 0);
  for (int step = 1; step <= kOperations; step++) {
    Code got, want;
    std::string what;
    // A false Step leaves nothing to compare, so the step is skipped.
    if (!random_.Step(model, kItems, &got, &want, &what)) continue;
    SCOPED_TRACE("step " + std::to_string(step) + ": " + what);
    ASSERT_EQ(got, want);
    if (model.current != kNoRecord) {
      ASSERT_EQ(Working(kItems), model.records[model.current]);
    }
    if (model.position < model.Order().size()) {
      ASSERT_EQ(currentRecordNumber(kItems), model.Order()[model.position]);
    }
    if (step % kCheckEvery == 0) {
      ASSERT_EQ(reopenFile(kItems), 0);
      ExpectIndexMatches(model);
      if (step % kToolCheckEvery == 0) ExpectToolCheckPasses();
    }
  }
  ASSERT_EQ(closeFile(kItems), 0);
  ExpectIndexMatches(model);
  ExpectToolCheckPasses();
  ASSERT_EQ(openFile(kItems, 0), 0);
  EXPECT_EQ(Records("items"), model.records);
  ASSERT_EQ(closeFile(kItems), 0);
}

}  // namespace
}  // namespace rt
