// The stripper keeps what runs and drops the debug information; anything but
// a complete chunk of this platform's layout is refused.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include <lua5.1/lua.hpp>

#include "LuaTestState.h"
#include "Lua_ChunkStripper.h"

namespace {

// Lua hands the dump over in pieces, so each call appends to the vector behind the buffer pointer.
// Returning 0 tells lua_dump to go on; another value would stop it.
int Collect(lua_State*, const void* block, size_t size, void* buffer) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(buffer);
    bytes->insert(bytes->end(), static_cast<const uint8_t*>(block), static_cast<const uint8_t*>(block) + size);
    return 0;
}

// Compiles the source without running it. The "=" makes Lua take "original" as the chunk's name as
// it stands.
std::vector<uint8_t> Dump(lua_State* state, const char* source) {
    std::vector<uint8_t> dump;
    EXPECT_EQ(luaL_loadbuffer(state, source, std::strlen(source), "=original"), 0);
    lua_dump(state, &Collect, &dump);
    // lua_dump leaves the function on the stack, so it is popped here to keep the stack balanced.
    lua_pop(state, 1);
    return dump;
}

// The source has nested functions, locals and an upvalue. Run(1) gives 1 + 2.5 + 10 = 13.5, which
// needs the upvalue to survive stripping.
constexpr const char* kSource = R"(
    local offset = 10
    local function add(a, b) local sum = a + b; return sum + offset end
    function Run(x) return add(x, 2.5), "text", true end
    function Fail() local missing; return missing + 1 end
)";

TEST(ChunkStripperTest, StrippedChunkRunsAndNamesLoadedChunkInErrors) {
    LuaTestState lua;
    const std::vector<uint8_t> dump = Dump(lua.state, kSource);
    std::vector<uint8_t> stripped;
    ASSERT_TRUE(Quarrow::StripLuaChunk(dump.data(), dump.size(), stripped));
    EXPECT_LT(stripped.size(), dump.size());

    ASSERT_EQ(luaL_loadbuffer(lua.state, reinterpret_cast<const char*>(stripped.data()), stripped.size(), "x"), 0);
    ASSERT_EQ(lua_pcall(lua.state, 0, 0, 0), 0);
    ASSERT_TRUE(lua.Run("a, b, c = Run(1)"));
    EXPECT_EQ(lua.Number("a"), 13.5);
    EXPECT_TRUE(lua.Boolean("c"));
    lua_getglobal(lua.state, "Fail");
    ASSERT_NE(lua_pcall(lua.state, 0, 0, 0), 0);
    // Neither "original" nor the "x" given at loading appears. The line is 0 and the local
    // "missing" goes unnamed, because lines and local names are debug information.
    EXPECT_EQ(std::string(lua_tostring(lua.state, -1)), "loaded_chunk:0: attempt to perform arithmetic on a nil value");

    // Stripping again changes nothing.
    std::vector<uint8_t> again;
    ASSERT_TRUE(Quarrow::StripLuaChunk(stripped.data(), stripped.size(), again));
    EXPECT_EQ(again, stripped);
}

TEST(ChunkStripperTest, RefusesForeignHeadersAndDamagedChunks) {
    LuaTestState lua;
    const std::vector<uint8_t> dump = Dump(lua.state, kSource);
    std::vector<std::vector<uint8_t>> inputs;
    for (size_t header = 0; header < 12; ++header) {
        std::vector<uint8_t> changed = dump;
        // One bit is flipped in each of the twelve header bytes in turn.
        changed[header] ^= 0x01;
        inputs.push_back(changed);
    }
    // The cuts fall at nothing, one byte short of the header, the header alone, inside the body
    // and one byte before the end.
    for (size_t length : {size_t(0), size_t(11), size_t(12), size_t(40), dump.size() / 2, dump.size() - 1})
        inputs.emplace_back(dump.begin(), dump.begin() + length);
    // A whole chunk with one byte after it must be refused too.
    std::vector<uint8_t> longer = dump;
    longer.push_back(0);
    inputs.push_back(longer);
    // A source size far beyond the chunk.
    std::vector<uint8_t> hugeString = dump;
    // The source size comes right after the 12 header bytes, lowest byte first, so offset 7 is its
    // top byte.
    hugeString[12 + 7] = 0x7F;
    inputs.push_back(hugeString);

    for (const std::vector<uint8_t>& input : inputs) {
        // The output starts filled, so finding it empty shows that a refusal clears it.
        std::vector<uint8_t> stripped{1, 2, 3};
        EXPECT_FALSE(Quarrow::StripLuaChunk(input.data(), input.size(), stripped)) << input.size();
        EXPECT_TRUE(stripped.empty());
    }
}

}  // namespace
