// Script values in object streams: the exact bytes, the tables, and hostile
// lists.

#include <gtest/gtest.h>

#include "Core_File.h"
#include "FrameworkTestSupport.h"
#include "Quarrow_ScriptValues.h"

namespace {

using FrameworkTest::EngineState;

// Both helpers work on one Lua state and empty its stack first, so nothing left by an earlier step
// can shift the indexes a test checks. Write turns a chunk's results into bytes and Read turns
// bytes back into stack values.
class ScriptValuesTest : public ::testing::Test {
protected:
    // The bytes of the values a chunk returns.
    std::vector<uint8_t> Write(const char* chunk) {
        // The chunk's results must start at index 1, the index handed to the writer below.
        lua_settop(state, 0);
        EXPECT_EQ(luaL_dostring(state, chunk), 0) << lua_tostring(state, -1);
        Core::MemoryFile file;
        Quarrow::WriteScriptValues(state, 1, file);
        lua_settop(state, 0);
        // Copied out because the file, which owns the bytes, ends with this call.
        return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
    }
    // Reads a list back; the values are left on the stack.
    int Read(const std::vector<uint8_t>& written) {
        Core::MemoryFile file(written.data(), written.size());
        lua_settop(state, 0);
        const int count = Quarrow::ReadScriptValues(state, file);
        // The stack was emptied before the read, so its height must equal the returned count; a
        // half-read value left behind would show here.
        EXPECT_EQ(lua_gettop(state), count);
        return count;
    }

    EngineState engine;
    // Declared after `engine`, since members are initialised in that order and this one reads it.
    lua_State* state = engine.state;
};

TEST_F(ScriptValuesTest, SimpleValuesWriteTheirTagsAndPayloadsExactly) {
    const std::vector<uint8_t> file = Write("return 1, true, 'a', nil");
    // Each tag carries a 32-bit length, low byte first. The double 1.0 is 0x3FF0000000000000, so
    // its bytes end in F0 3F.
    const uint8_t expected[] = {4, 0, 0, 0,                                      // count
                                4, 0, 0, 0, 't', 'n', 'u', 'm', 0, 0, 0, 0, 0, 0, 0xF0, 0x3F,
                                5, 0, 0, 0, 't', 'b', 'o', 'o', 'l', 1,
                                6, 0, 0, 0, 's', 't', 'r', 'i', 'n', 'g', 1, 0, 0, 0, 'a',
                                3, 0, 0, 0, 'n', 'i', 'l'};
    EXPECT_EQ(file, std::vector<uint8_t>(expected, expected + sizeof expected));

    ASSERT_EQ(Read(file), 4);
    EXPECT_EQ(lua_tonumber(state, 1), 1.0);
    EXPECT_TRUE(lua_toboolean(state, 2));
    EXPECT_STREQ(lua_tostring(state, 3), "a");
    EXPECT_TRUE(lua_isnil(state, 4));
}

// A function or a thread writes its tag alone, so the values after it stay
// in step.
TEST_F(ScriptValuesTest, FunctionsAndThreadsWriteOnlyTheirTags) {
    const std::vector<uint8_t> file = Write("return function() end, coroutine.create(function() end), 2");
    const uint8_t expected[] = {3, 0, 0, 0,                                      // count
                                4, 0, 0, 0, 't', 'f', 'u', 'n',
                                7, 0, 0, 0, 't', 't', 'h', 'r', 'e', 'a', 'd',
                                4, 0, 0, 0, 't', 'n', 'u', 'm', 0, 0, 0, 0, 0, 0, 0, 0x40};
    EXPECT_EQ(file, std::vector<uint8_t>(expected, expected + sizeof expected));
    ASSERT_EQ(Read(file), 3);
    EXPECT_EQ(lua_tonumber(state, 3), 2.0);
}

TEST_F(ScriptValuesTest, TablesComeBackAsNewValueTablesAndOthersAsNil) {
    const std::vector<uint8_t> file = Write(
        "local p = CreatePoint() p.X = 3 p.Y = 4 "
        "local c = CreateColor() c.G = 0.25 "
        "return p, function() end, {className = 'Other'}, '', coroutine.create(function() end), c");
    ASSERT_EQ(Read(file), 6);
    ASSERT_TRUE(lua_istable(state, 1));
    lua_getfield(state, 1, "className");
    EXPECT_STREQ(lua_tostring(state, -1), "Point2D");
    lua_getfield(state, 1, "Y");
    EXPECT_EQ(lua_tonumber(state, -1), 4.0);
    lua_pop(state, 2);
    EXPECT_TRUE(lua_isnil(state, 2));  // the function
    EXPECT_TRUE(lua_isnil(state, 3));  // another class
    EXPECT_STREQ(lua_tostring(state, 4), "");
    EXPECT_TRUE(lua_isnil(state, 5));  // the thread wrote its tag alone
    // Index 6 holds the colour only if the reader consumed exactly the tag of the thread before
    // it.
    lua_getfield(state, 6, "G");
    EXPECT_EQ(lua_tonumber(state, -1), 0.25);
}

TEST_F(ScriptValuesTest, HostileListsGiveOnlyTheValuesReadWhole) {
    Core::MemoryFile lying;
    lying << uint32_t{0xFFFFFFFF};
    lying.WriteString("tnum", 4);
    lying << 2.0;
    // One whole number follows the count, 4 + 4 + 8 = 16 bytes, yet none of it is returned.
    EXPECT_EQ(Read(std::vector<uint8_t>(lying.GetData(), lying.GetData() + lying.GetSize())), 0);  // the count cannot fit in what is left

    const std::vector<uint8_t> whole = Write("return 7, 'abc', 9");
    // The count ends at byte 4, the 7 at 20, 'abc' at 37 and the 9 at 53. So the cuts leave no
    // count, the count alone, one whole value, a string tag without its length, and a last number
    // one byte short.
    for (size_t cut : {size_t{0}, size_t{4}, size_t{20}, size_t{30}, whole.size() - 1}) {
        Core::MemoryFile file(whole.data(), cut);
        lua_settop(state, 0);
        const int count = Quarrow::ReadScriptValues(state, file);
        EXPECT_EQ(lua_gettop(state), count) << cut;
        EXPECT_LT(count, 3) << cut;
    }

    Core::MemoryFile unknown;
    // Two values can fit in the 24 bytes that follow, so this count passes and the reader stops
    // only at the unknown tag, keeping the 5.0.
    unknown << uint32_t{2};
    unknown.WriteString("tnum", 4);
    unknown << 5.0;
    unknown.WriteString("what", 4);
    EXPECT_EQ(Read(std::vector<uint8_t>(unknown.GetData(), unknown.GetData() + unknown.GetSize())), 1);
}

TEST_F(ScriptValuesTest, WithoutAStreamNothingIsWrittenOrRead) {
    lua_settop(state, 0);
    lua_pushnumber(state, 1);
    // A value waits on the stack, so the 0 results come from the null stream and not from having
    // nothing to save.
    EXPECT_EQ(Quarrow::SaveNetworkData(state, nullptr), 0);
    EXPECT_EQ(Quarrow::LoadNetworkData(state, nullptr), 0);
}

}  // namespace
