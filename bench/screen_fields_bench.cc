// Reads of "_" screen-field variables on an 80-field screen: through the
// field resolver alone, and through the variable layer (which asks the
// resolver first, then pushes the value), against the same read of
// ordinary variables and a standard unordered_map lookup, in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "expr/numbers.h"
#include "expr/system_variables.h"
#include "expr/variables.h"
#include "foundation/callbacks.h"
#include "foundation/env_slots.h"
#include "foundation/limits.h"
#include "foundation/memory.h"
#include "foundation/string_area.h"
#include "params/parameter_blocks.h"
#include "platform/front_end.h"
#include "platform/headless.h"
#include "screens/build_screen.h"
#include "screens/field_resolver.h"
#include "screens/screen_windows.h"
#include "windows/window_layer.h"

namespace {

// Eighty fields on a 25-row screen: field i sits on row i % 25 + 1, so several fields share each
// row.
constexpr int kFields = 80;

rt::TextSlice Text(const std::string& s) {
  return rt::TextOf(s);
}

// Field names as an application writes them: half texts, half numbers.
std::vector<std::string> FieldNames() {
  // Even i gives a text name ending in $ and odd i a numeric one ending in #: 0 gives "_FIELD0$"
  // and 1 gives "_FIELD1#".
  std::vector<std::string> names;
  for (int i = 0; i < kFields; i++) {
    names.push_back("_FIELD" + std::to_string(i) + (i % 2 == 0 ? "$" : "#"));
  }
  return names;
}

// The runtime with the window layer, and a window showing an 80-field
// screen whose numeric fields hold 12.5.
bool StartScreen(const std::vector<std::string>& names) {
  rt::MemoryConfigure(rt::kApplicationStringAreaKb, rt::kKeepSetting);
  if (rt::MemoryInit() != 0 || rt::defineSystemVariables() != 0) return false;
  rt::VariableHook resolver = &rt::ScreenFieldHook;
  // Registers ScreenFieldHook in the resolver slot. The rt::read path that FieldRead measures goes
  // through this hook.
  rt::CallbackSetAs(resolver, rt::kFieldResolverSlot);
  rt::EnvSet(0, rt::slot::kAppName, rt::T("CV0001"));
  rt::StartWindowLayer();
  platform::StartHeadlessWith(std::tmpfile(), true);
  rt::CurrentGeometry() = rt::ScreenGeometry{80, 25, 0, 1, 1, 0};
  const rt::ScreenWindowResult created = rt::CreateScreenWindow(3, 0, rt::T(""));
  if (created.code != 0) return false;
  rt::ScreenSource source;
  // The names reach BuildScreen as one FD$ parameter block, comma-separated in field order:
  // "FD$=\"_FIELD0$,_FIELD1#,...\"". The block is popped right after the build, whether or not the
  // build succeeded.
  std::string block = "FD$=\"";
  for (int i = 0; i < kFields; i++) {
    rt::ScreenField f;
    f.row = static_cast<uint16_t>(i % 25 + 1);
    f.column = 1;
    f.display_width = 10;
    // Field type follows the name's suffix: 'A' for the even text fields and '2' for the odd
    // numeric ones.
    f.type = i % 2 == 0 ? 'A' : '2';
    source.fields.push_back(f);
    block += (i > 0 ? "," : "") + names[i];
  }
  block += "\"";
  if (rt::EnvPush(rt::kParameterStack, Text(block)) != 0) return false;
  uint16_t index = 0;
  const rt::Code built = rt::BuildScreen(std::move(source), rt::T("BENCH"), &index);
  rt::PopParameterBlock();
  if (built != 0) return false;
  rt::ScreenWindow& w = *rt::ScreenWindowAt(created.index);
  w.screen = index;
  // The window now refers to the screen, so the screen's use count goes up by one.
  rt::ScreenAt(index)->use_count++;
  // The buffer starts as spaces. Each odd field's 10 bytes at offset 10 * i get "      12.5",
  // right-aligned to the display width: field 1 fills bytes 10 to 19.
  w.buffer.assign(2 * rt::ScreenAt(index)->values_length, ' ');
  for (int i = 1; i < kFields; i += 2) w.buffer.replace(10 * i, 10, "      12.5");
  return true;
}

void StopScreen() {
  rt::WindowLayerReset();
  platform::UseFrontEnd(nullptr);
  rt::MemoryShutdown();
}

void Resolver(benchmark::State& state) {
  const std::vector<std::string> names = FieldNames();
  // If the screen fails to open, the benchmark is marked as errored instead of timing nothing.
  if (!StartScreen(names)) return state.SkipWithError("the screen did not open");
  size_t i = 0;
  for (auto _ : state) {
    const rt::TextSlice value = rt::ScreenFieldHook(Text(names[i]), 1);
    benchmark::DoNotOptimize(value);
    if (++i == names.size()) i = 0;
  }
  StopScreen();
}

// rt::read of each name, its value pushed and released again.
void ReadEach(benchmark::State& state, const std::vector<std::string>& names) {
  size_t i = 0;
  // One mark before the loop, with a Release after each read, drops the value the read pushed, so
  // the stack is the same size at every iteration.
  const uint16_t mark = rt::Mark();
  for (auto _ : state) {
    const rt::Code code = rt::read(Text(names[i]));
    benchmark::DoNotOptimize(code);
    rt::Release(mark);
    if (++i == names.size()) i = 0;
  }
}

void FieldRead(benchmark::State& state) {
  const std::vector<std::string> names = FieldNames();
  if (!StartScreen(names)) return state.SkipWithError("the screen did not open");
  ReadEach(state, names);
  StopScreen();
}

// The peer: the same names without "_", ordinary variables.
void VariableRead(benchmark::State& state) {
  std::vector<std::string> names = FieldNames();
  // The screen is started here too, so the runtime is set up as it is for the other reads.
  if (!StartScreen(names)) return state.SkipWithError("the screen did not open");
  for (std::string& name : names) {
    // Dropping the leading "_" turns "_FIELD1#" into "FIELD1#", an ordinary variable. Text
    // variables get "12.5" and numeric ones the number 12.
    name.erase(0, 1);
    const uint16_t mark = rt::Mark();
    const bool text = rt::classify(Text(name)) == rt::var::Text;
    if ((text ? rt::Push(rt::T("12.5")) : rt::pushNumber(12)) != 0 || rt::assign(Text(name)) != 0) {
      return state.SkipWithError("a variable could not be made");
    }
    rt::Release(mark);
  }
  ReadEach(state, names);
  StopScreen();
}

void Map(benchmark::State& state) {
  const std::vector<std::string> names = FieldNames();
  // The keys are views into names, which lives until this function returns.
  std::unordered_map<std::string_view, uint16_t> map;
  for (size_t k = 0; k < names.size(); k++) map.emplace(names[k], static_cast<uint16_t>(k));
  size_t i = 0;
  for (auto _ : state) {
    auto found = map.find(names[i]);
    benchmark::DoNotOptimize(found);
    if (++i == names.size()) i = 0;
  }
}

}  // namespace

// Each benchmark cycles through the same 80 names, one read per iteration.
BENCHMARK(Resolver)->Name("field_read/resolver");
BENCHMARK(FieldRead)->Name("field_read/variable_layer");
BENCHMARK(VariableRead)->Name("field_read/ordinary_variable");
BENCHMARK(Map)->Name("field_read/unordered_map");

BENCHMARK_MAIN();
