// Small procedures run by our interpreter against the same programs in Lua
// 5.4, both compiled once and run many times: a counting loop with an IF
// inside (1,000,000 passes), a subroutine called 100,000 times, and a text
// list of 10,000 items built by concatenation. Our variables are global, so
// the Lua programs use globals too. Prints Google Benchmark's table, then
// how many times slower ours is on each (the target is 20 at most).
#include <benchmark/benchmark.h>
#include <lua5.4/lauxlib.h>
#include <lua5.4/lua.h>
#include <lua5.4/lualib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/run_times.h"
#include "expr/system_variables.h"
#include "foundation/limits.h"
#include "foundation/memory.h"
#include "procs/procedures.h"

namespace {

struct Program {
  const char* name;
  const char* ours;  // the body of DEF_FN <name>
  const char* lua;
};

const Program kPrograms[] = {
    {"count_loop",
     "I#=0\nN#=0\nDO_WHILE I#<1000000\nI#=I#+1\nIF I#>500000\nN#=N#+1\nENDIF\nLOOP\nEND\n",
     "I=0 N=0 while I<1000000 do I=I+1 if I>500000 then N=N+1 end end"},
    {"gosub", "I#=0\nDO_WHILE I#<100000\nGOSUB Add\nLOOP\nEND\n:Add\nI#=I#+1\nRETURN\n",
     "function Add() I=I+1 end I=0 while I<100000 do Add() end"},
    {"text_list", "L$=''\nI#=0\nDO_WHILE I#<10000\nI#=I#+1\nL$=L$+FN$TRIM(I#)+','\nLOOP\nEND\n",
     "L='' I=0 while I<10000 do I=I+1 L=L..I..',' end"},
};

// The programs as one procedure file, each a DEF_FN of its name.
std::string ProcedureFile() {
  std::string text;
  for (const Program& p : kPrograms) text += std::string("DEF_FN ") + p.name + "\n" + p.ours;
  return text;
}

void Ours(benchmark::State& state, const Program& p) {
  rt::MemoryConfigure(rt::kApplicationStringAreaKb, rt::kKeepSetting);
  const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                           "/corvane_procedures_bench.prc";
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fputs(ProcedureFile().c_str(), f);
    std::fclose(f);
  }
  if (rt::MemoryInit() != 0 || rt::defineSystemVariables() != 0) {
    return state.SkipWithError("the runtime did not start");
  }
  const rt::Code handle = rt::compileProcedureFile(rt::T(path.c_str()));
  if (handle > rt::kMaxProcedureHandle) {
    rt::MemoryShutdown();
    return state.SkipWithError("the procedures did not compile");
  }
  for (auto _ : state) {
    const rt::Code code = rt::runProcedure(rt::T(p.name), rt::T(""), 0);
    if (code != 0) {
      state.SkipWithError("the procedure failed");
      break;
    }
  }
  rt::releaseProcedure(handle);
  rt::MemoryShutdown();
  std::remove(path.c_str());
}

void Lua(benchmark::State& state, const Program& p) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  if (luaL_loadstring(L, p.lua) != LUA_OK) {
    lua_close(L);
    return state.SkipWithError("lua did not compile");
  }
  const int function = luaL_ref(L, LUA_REGISTRYINDEX);
  for (auto _ : state) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, function);
    if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
      state.SkipWithError("the program failed");
      break;
    }
  }
  lua_close(L);
}

// The ratios of the runs against the peer's, one line a case.
void PrintRatios(const RunTimes& times) {
  std::printf("\n%-12s %14s\n", "program", "ours / lua");
  for (const Program& p : kPrograms) {
    const double lua = times.Time("lua/", p.name);
    std::printf("%-12s %13.1fx\n", p.name, lua > 0 ? times.Time("ours/", p.name) / lua : 0);
  }
  std::printf("(time of ours / time of Lua's interpreter: the target is at most 20)\n");
}

}  // namespace

int main(int argc, char** argv) {
  for (const Program& p : kPrograms) {
    benchmark::RegisterBenchmark((std::string("ours/") + p.name).c_str(), Ours, p)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("lua/") + p.name).c_str(), Lua, p)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  RunTimes reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter);
  benchmark::Shutdown();
  return 0;
}
