// A script hook called through the engine (LuaScript::CallHook: globals
// lookup, protected call, stack top restored) against the same call made
// by hand with a bare lua_pcall on the same thread.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <lua5.1/lua.hpp>

#include "Quarrow_LuaScript.h"

namespace {

constexpr const char* kHookSource = "counter = 0\nfunction Update(dt) counter = counter + dt end\n";

// A script holding the hook, loaded from a file the benchmark writes.
class HookScript {
public:
    HookScript() {
        path = "/tmp/quarrow_bench_hook_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".lua";
        if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
            std::fputs(kHookSource, file);
            std::fclose(file);
        }
        script = Quarrow::LuaScript::Create();
        script->LoadFile(path.c_str());
    }
    ~HookScript() {
        Quarrow::LuaScript::Remove(script);
        std::remove(path.c_str());
    }
    HookScript(const HookScript&) = delete;
    HookScript& operator=(const HookScript&) = delete;

    std::string path;
    Quarrow::LuaScript* script;
};

void ScriptHookThroughEngine(benchmark::State& state) {
    HookScript hook;
    for (auto _ : state)
        hook.script->CallHook("Update", 0.016f);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ScriptHookThroughEngine);

void ScriptHookBareLuaPcall(benchmark::State& state) {
    HookScript hook;
    lua_State* thread = hook.script->GetThread();
    for (auto _ : state) {
        lua_getfield(thread, LUA_GLOBALSINDEX, "Update");
        lua_pushnumber(thread, 0.016f);
        lua_pcall(thread, 1, 0, 0);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ScriptHookBareLuaPcall);

}  // namespace
