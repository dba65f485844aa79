// The Lua 5.1 chunk stripper over any bytes: it either refuses them or
// returns a chunk that strips to itself again.
#include "FuzzSupport.h"
#include "Lua_ChunkStripper.h"

#include <lua5.1/lua.hpp>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
    int Collect(lua_State*, const void* block, size_t size, void* buffer)
    {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(buffer);
        const auto* start = static_cast<const std::uint8_t*>(block);
        bytes->insert(bytes->end(), start, start + size);
        return 0;
    }

    // Dumps of scripts with nested functions, constants of every kind, locals
    // and upvalues, as the interpreter writes them.
    void WriteSeeds(const std::string& corpus)
    {
        const char* const sources[] = {
            "return 1",
            "local a, b = 1, 'two'; local t = {true, false, nil, 3.5}\n"
            "function f(x) local y = x + a; return function() return y .. b end end\n"
            "return f(2)()",
            "function Update(dt) for i = 1, 10 do local s = tostring(i * dt) end end",
        };
        int index = 0;
        for (const char* source : sources)
        {
            lua_State* state = luaL_newstate();
            std::vector<std::uint8_t> dump;
            if (luaL_loadstring(state, source) == 0)
                lua_dump(state, &Collect, &dump);
            lua_close(state);
            FuzzSupport::WriteSeed(corpus, "chunk" + std::to_string(index++), dump);
        }
    }
}

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> stripped;
    if (!Quarrow::StripLuaChunk(data, size, stripped))
        return 0;
    std::vector<std::uint8_t> again;
    if (!Quarrow::StripLuaChunk(stripped.data(), stripped.size(), again) || again != stripped)
        std::abort();
    return 0;
}
