// Typical business expressions evaluated many times: ours from the text each
// time, against Lua 5.4 loading and calling the same expression each time
// (luaL_loadstring + call) and calling it precompiled. Prints Google
// Benchmark's table, then the ratios per expression (above 1: ours faster).
#include <benchmark/benchmark.h>
#include <lua5.4/lauxlib.h>
#include <lua5.4/lua.h>
#include <lua5.4/lualib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/run_times.h"
#include "expr/evaluate.h"
#include "expr/system_variables.h"
#include "foundation/limits.h"
#include "foundation/memory.h"
#include "foundation/string_area.h"

namespace {

// One case: our expression text, and a Lua chunk doing the same work on the same values.
struct Case {
  const char* name;
  const char* ours;
  const char* lua;
};

// The same work in both languages: Lua numbers are floats, so rounding to
// two decimals is written out.
const Case kCases[] = {
    {"discount",
     "PRICE#*QTY\xF7"
     "DISC#!2",
     "local a=PRICE*QTY a=a-a*DISC/100 return math.floor(a*100+0.5)/100"},
    {"vat", "(PRICE#*QTY+12.5)%VAT#+PRICE#*QTY", "local a=PRICE*QTY return (a+12.5)*VAT/100+a"},
    {"condition", "QTY>5&&PRICE#<=100||CODE$=='A*'",
     "return (QTY>5 and PRICE<=100) or CODE:sub(1,1)=='A'"},
    {"concat", "NAME$+' - '+CITY$", "return NAME..' - '..CITY"},
    {"compare", "CODE$>='B100'&&CODE$<'C000'", "return CODE>='B100' and CODE<'C000'"},
    {"assign", "COUNT=COUNT+1;TOTAL#=TOTAL#+PRICE#*QTY", "COUNT=COUNT+1 TOTAL=TOTAL+PRICE*QTY"},
};

// Run once by each Ours benchmark before timing, to set the variables the expressions read;
// kLuaSetUp gives Lua's globals the same values.
constexpr const char kOurSetUp[] =
    "PRICE#=12.5;QTY=7;DISC#=5;VAT#=21;NAME$='ACME Tools';CITY$='Madrid';CODE$='B205';"
    "COUNT=0;TOTAL#=0";
constexpr const char kLuaSetUp[] =
    "PRICE=12.5 QTY=7 DISC=5 VAT=21 NAME='ACME Tools' CITY='Madrid' CODE='B205' COUNT=0 TOTAL=0";

void Ours(benchmark::State& state, const Case& c) {
  // Every Ours benchmark starts the runtime afresh and shuts it down at the end, so cases share no
  // variables, though "assign" keeps accumulating COUNT and TOTAL across one case's iterations.
  rt::MemoryConfigure(rt::kApplicationStringAreaKb, rt::kKeepSetting);
  if (rt::MemoryInit() != 0 || rt::defineSystemVariables() != 0 ||
      rt::execute(rt::T(kOurSetUp)) != 0) {
    state.SkipWithError("the runtime did not start");
    return;
  }
  const rt::TextSlice text = rt::T(c.ours);
  // Each iteration releases back to this mark, so every evaluation starts from the same memory
  // state.
  const uint16_t mark = rt::Mark();
  for (auto _ : state) {
    const rt::Code code = rt::evaluate(text);
    benchmark::DoNotOptimize(code);
    // Codes 0 and 1 both pass; anything higher marks the run as failed.
    if (code > 1) state.SkipWithError("the expression failed");
    rt::Release(mark);
  }
  rt::MemoryShutdown();
}

lua_State* NewLua() {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  // A failed set-up closes the state and returns null, which the callers turn into a skipped
  // benchmark.
  if (luaL_dostring(L, kLuaSetUp) != LUA_OK) {
    lua_close(L);
    return nullptr;
  }
  return L;
}

void LuaLoadCall(benchmark::State& state, const Case& c) {
  lua_State* L = NewLua();
  if (L == nullptr) return state.SkipWithError("lua did not start");
  for (auto _ : state) {
    // The chunk is compiled and run on every pass, the fair match for ours evaluating from text
    // each time.
    if (luaL_loadstring(L, c.lua) != LUA_OK || lua_pcall(L, 0, 1, 0) != LUA_OK) {
      state.SkipWithError("the expression failed");
      break;
    }
    benchmark::DoNotOptimize(lua_toboolean(L, -1));
    // Popping the result keeps the Lua stack from growing over the iterations.
    lua_pop(L, 1);
  }
  lua_close(L);
}

void LuaPrecompiled(benchmark::State& state, const Case& c) {
  lua_State* L = NewLua();
  if (L == nullptr || luaL_loadstring(L, c.lua) != LUA_OK) {
    if (L != nullptr) lua_close(L);
    return state.SkipWithError("lua did not start");
  }
  // luaL_ref pops the compiled chunk into the registry, and each pass pushes it back with
  // lua_rawgeti because lua_pcall consumes it.
  const int function = luaL_ref(L, LUA_REGISTRYINDEX);
  for (auto _ : state) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, function);
    if (lua_pcall(L, 0, 1, 0) != LUA_OK) {
      state.SkipWithError("the expression failed");
      break;
    }
    benchmark::DoNotOptimize(lua_toboolean(L, -1));
    lua_pop(L, 1);
  }
  lua_close(L);
}

// The ratios of the runs against the peer's, one line a case.
void PrintRatios(const RunTimes& times) {
  std::printf("\n%-10s %16s %16s\n", "expression", "lua load+call", "lua precompiled");
  for (const Case& c : kCases) {
    // Times are found by the registered prefix and case name; Lua's time over ours, 3 µs against 1
    // µs, prints 3.00x.
    const double ours = times.Time("ours/", c.name);
    std::printf("%-10s %15.2fx %15.2fx\n", c.name, times.Time("lua_load_call/", c.name) / ours,
                times.Time("lua_precompiled/", c.name) / ours);
  }
  std::printf("(time of Lua / time of ours: above 1, ours is faster)\n");
}

}  // namespace

int main(int argc, char** argv) {
  for (const Case& c : kCases) {
    // Three benchmarks per case, named prefix/case, and PrintRatios looks them up by these same
    // prefixes.
    benchmark::RegisterBenchmark((std::string("ours/") + c.name).c_str(), Ours, c);
    benchmark::RegisterBenchmark((std::string("lua_load_call/") + c.name).c_str(), LuaLoadCall, c);
    benchmark::RegisterBenchmark((std::string("lua_precompiled/") + c.name).c_str(), LuaPrecompiled,
                                 c);
  }
  benchmark::Initialize(&argc, argv);
  // Given as the reporter so that it keeps each run's time for PrintRatios.
  RunTimes reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter);
  benchmark::Shutdown();
  return 0;
}
