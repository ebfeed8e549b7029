// Variable name lookups with 1,000 names of each kind defined, looked up in
// turn: ours over the environment's comma lists, against a standard
// unordered_map from name to index holding the same names, in the same run.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "expr/numbers.h"
#include "expr/system_variables.h"
#include "expr/variables.h"
#include "foundation/limits.h"
#include "foundation/memory.h"
#include "foundation/string_area.h"

namespace {

constexpr int kNames = 1000;
const char* const kSuffixes[] = {"", "#", "$"};

// Names shaped like an application's: a word, a number, the kind's suffix.
std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (const char* suffix : kSuffixes) {
    for (int i = 0; i < kNames; i++) names.push_back("CUSTOMER_" + std::to_string(i) + suffix);
  }
  return names;
}

void Ours(benchmark::State& state) {
  const std::vector<std::string> names = Names();
  rt::MemoryConfigure(rt::kApplicationStringAreaKb, rt::kKeepSetting);
  if (rt::MemoryInit() != 0 || rt::defineSystemVariables() != 0) {
    state.SkipWithError("the runtime did not start");
    return;
  }
  for (const std::string& name : names) {
    const rt::TextSlice text = rt::TextOf(name);
    const uint16_t mark = rt::Mark();
    const bool text_kind = rt::classify(text) == rt::var::Text;
    if ((text_kind ? rt::Push(rt::T("")) : rt::pushNumber(1)) != 0 || rt::assign(text) != 0) {
      state.SkipWithError("a variable could not be made");
      return;
    }
    rt::Release(mark);
  }
  size_t i = 0;
  for (auto _ : state) {
    const std::string& name = names[i];
    const rt::VariableRef ref = rt::lookup(rt::TextOf(name));
    benchmark::DoNotOptimize(ref);
    if (++i == names.size()) i = 0;
  }
  rt::MemoryShutdown();
}

void Peer(benchmark::State& state) {
  const std::vector<std::string> names = Names();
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

BENCHMARK(Ours)->Name("lookup/ours");
BENCHMARK(Peer)->Name("lookup/unordered_map");

BENCHMARK_MAIN();
