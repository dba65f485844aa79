// Script value lists read from network-stream bytes onto a script stack.
#include "Core_File.h"
#include "FuzzSupport.h"
#include "Lua_ScriptEngine.h"
#include "Quarrow_ScriptValues.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
    std::vector<std::uint8_t> Values(lua_State* state, const char* chunk)
    {
        // WriteScriptValues is told to start at index 1, so the stack must be empty before the
        // chunk's results land on it.
        lua_settop(state, 0);
        // Keeps every result of the chunk: "return 1, true, 'a', nil" leaves four values, at
        // indices 1 to 4.
        luaL_dostring(state, chunk);
        Core::MemoryFile file;
        Quarrow::WriteScriptValues(state, 1, file);
        lua_settop(state, 0);
        return std::vector<std::uint8_t>(file.GetData(), file.GetData() + file.GetSize());
    }

    void WriteSeeds(const std::string& corpus)
    {
        lua_State* state = Quarrow::ScriptEngine::GetMainState();
        FuzzSupport::WriteSeed(corpus, "simple", Values(state, "return 1, true, 'a', nil"));
        FuzzSupport::WriteSeed(corpus, "tables",
                               Values(state, "return CreatePoint(), CreateVector(), CreateColor(), {className = 'x'}, print"));
    }
}

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    lua_State* state = Quarrow::ScriptEngine::GetMainState();
    Core::MemoryFile file(data, size);
    Quarrow::ReadScriptValues(state, file);
    // The main state is shared by all inputs, so values left here would pile up on its stack from
    // one run to the next.
    lua_settop(state, 0);
    return 0;
}
