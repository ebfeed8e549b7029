// The exit code rules of RuntimeMain, run in-process with test callbacks.
#include "shell/runtime_main.h"

#include <string>
#include <vector>

#include "foundation/memory.h"
#include "gtest/gtest.h"
#include "shell/actions.h"

namespace rt {
namespace {

Code phase_result[4] = {};
Code action_result = 0;
std::vector<uint16_t> phases_seen;

Code RecordingStartup(uint16_t phase) {
  phases_seen.push_back(phase);
  return phase_result[phase & 3];
}

Code TestAction(uint32_t, TextSlice) {
  return action_result;
}

struct Case {
  const char* run;  // the RUN option, or null for none
  Code action, phase1, phase2, phase3;
  uint16_t exit_code;
  std::vector<uint16_t> phases;
};

// Without a dictionary or a start menu; with a RUN option the action gives
// `action`, without one the main run gives 163.
uint16_t Start(const Case& c) {
  phase_result[1] = c.phase1;
  phase_result[2] = c.phase2;
  phase_result[3] = c.phase3;
  action_result = c.action;
  phases_seen.clear();
  InstallActionHandler(&TestAction);
  std::vector<const char*> argv{"corvane", "\\nowhere\\corvane"};
  if (c.run != nullptr) argv.push_back(c.run);
  RuntimeArgs args;
  args.argc = static_cast<int>(argv.size());
  args.argv = argv.data();
  args.application_code = T("CV0001");
  args.flags = 0;
  args.startup = &RecordingStartup;
  uint16_t code = RuntimeMain(args);
  // A finished run has freed every block; a failed start ends the process at
  // once and leaves memory as it was.
  bool started = phases_seen.size() == 3;
  EXPECT_EQ(MemoryReady(), !started);
  if (!started) MemoryShutdown();
  return code;
}

TEST(RuntimeMainTest, ExitCodeRules) {
  const Case cases[] = {
      {nullptr, 0, 0, 0, 0, 163, {1, 2, 3}},        // no start menu and no RUN: 163
      {"/RUN:Menu", 127, 0, 0, 130, 0, {1, 2, 3}},  // main run below 128 ends with 0
      {"/RUN:Menu", 0, 0, 0, 130, 130, {1, 2, 3}},  // a clean run takes the end phase's error
      {"/RUN:Menu", 0, 0, 0, 5, 0, {1, 2, 3}},      // but not its warning
      {"/RUN:Menu", 0, 150, 0, 0, 150, {1}},        // phase 1 failure ends start-up at once
      {"/RUN:Menu", 0, 0, 140, 0, 140, {1, 2}},     // phase 2 failure too
      {"/RUN:Menu", 0, 0, 122, 0, 122, {1, 2}},     // a cancel ends it too
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Start(c), c.exit_code) << (c.run ? c.run : "-") << " " << c.action << "," << c.phase1
                                     << "," << c.phase2 << "," << c.phase3;
    EXPECT_EQ(phases_seen, c.phases);
  }
}

}  // namespace
}  // namespace rt
