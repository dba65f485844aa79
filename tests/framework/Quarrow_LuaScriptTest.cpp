// Script objects: their own globals over the shared ones, hooks, compiled
// chunks shared between scripts, "ObjectFunction" and value copying.

#include <gtest/gtest.h>

#include "Core_Random.h"
#include "FrameworkTestSupport.h"
#include "Quarrow_Level.h"
#include "Quarrow_LuaScript.h"
#include "Quarrow_Viewport.h"

namespace {

using FrameworkTest::MessageBoxRecorder;
using FrameworkTest::RunCode;
using FrameworkTest::ScriptFile;
using FrameworkTest::ScriptNumber;
using FrameworkTest::ScriptString;
using Quarrow::LuaScript;

// A script removed with the test.
struct ScriptHolder {
    // Creation and removal are tied to the holder's lifetime, so a test that leaves early through
    // a failed ASSERT still removes its script.
    ScriptHolder() : script(LuaScript::Create()) {}
    ~ScriptHolder() { LuaScript::Remove(script); }
    // Copying is deleted because two holders of the same pointer would both pass it to Remove.
    ScriptHolder(const ScriptHolder&) = delete;
    ScriptHolder& operator=(const ScriptHolder&) = delete;
    LuaScript* operator->() const { return script; }
    LuaScript* script;
};

TEST(LuaScriptTest, TopLevelNamesStayInTheScriptWhileSharedOnesResolve) {
    // The two files test both directions: file a writes a new name and reads the shared `print`,
    // file b reads the name that file a wrote.
    ScriptFile file("globals_a.lua", "x = 1\nprinter = print\n");
    ScriptFile other("globals_b.lua", "seen = x\n");
    ScriptHolder first;
    ScriptHolder second;
    // The order matters: the first script has to have run `x = 1` before the second runs `seen =
    // x`, otherwise `seen` would be nil even if the scripts shared one table.
    ASSERT_EQ(first->LoadFile(file.EnginePath().c_str()), 0);
    ASSERT_EQ(second->LoadFile(other.EnginePath().c_str()), 0);

    EXPECT_EQ(ScriptNumber(first->GetThread(), "x"), 1);
    // The main state must not see `x` either, which shows that the assignment went to the script's
    // own table and not to the shared globals.
    lua_State* main = Quarrow::ScriptEngine::GetMainState();
    lua_getglobal(main, "x");
    EXPECT_TRUE(lua_isnil(main, -1));
    lua_pop(main, 1);
    lua_getfield(second->GetThread(), LUA_GLOBALSINDEX, "seen");
    EXPECT_TRUE(lua_isnil(second->GetThread(), -1));
    lua_pop(second->GetThread(), 1);
    // `print` is never defined by the script, so finding a C function here shows that a name
    // missing from the script's table is looked up in the shared globals.
    lua_getfield(first->GetThread(), LUA_GLOBALSINDEX, "printer");
    EXPECT_TRUE(lua_iscfunction(first->GetThread(), -1));
    lua_pop(first->GetThread(), 1);
}

TEST(LuaScriptTest, LevelScriptRunsItsHooksWithSelfTheLevel) {
    ScriptFile file("level_hooks.lua", R"(
        calls = ""
        function Constructor() calls = calls .. "C"; named = self:GetName() end
        function OnStart() calls = calls .. "S" end
        function Update(dt) calls = calls .. "U"; lastDt = dt end
        function OnEnd() calls = calls .. "E" end
    )");
    // The level runs the script, so the hooks are reached through the level's own RunScript,
    // OnStart, Update and OnEnd and not through direct CallHook calls.
    Core::SmartPointer<Quarrow::Level> level = new ("Quarrow_LuaScriptTest", __LINE__) Quarrow::Level();
    level->SetName("Meadow");
    level->SetScript(file.name);
    level->RunScript();
    level->OnStart();
    level->Update(0.25f);
    level->OnEnd();

    auto* script = static_cast<LuaScript*>(level->GetScript());
    ASSERT_NE(script, nullptr);
    // One string pins both the order and the number of hook runs: Constructor must add its C
    // before OnStart adds S, and a hook run twice would leave an extra letter.
    EXPECT_EQ(ScriptString(script->GetThread(), "calls"), "CSUE");
    EXPECT_EQ(ScriptString(script->GetThread(), "named"), "Meadow");
    // 0.25 has an exact binary form, so the float passed to Update and the Lua number compare
    // equal without a tolerance.
    EXPECT_EQ(ScriptNumber(script->GetThread(), "lastDt"), 0.25);
    // SetScript was given the bare file name, yet the script is listed under its full engine path.
    EXPECT_EQ(LuaScript::FindByPath(file.EnginePath()), script);

    // Unloading drops both the level's script and its entry in the path lookup. The local `script`
    // pointer is not used past this point.
    level->Unload();
    EXPECT_EQ(level->GetScript(), nullptr);
    EXPECT_EQ(LuaScript::FindByPath(file.EnginePath()), nullptr);
}

TEST(LuaScriptTest, ScriptsThatCannotLoadReportAndQuitAndStayNotLoaded) {
    ScriptFile broken("broken_syntax.lua", "function (\n");
    struct Case {
        std::string path;
        std::string textPart;
    } cases[] = {
        {broken.EnginePath(), broken.name + ":1:"},
        {Quarrow::Game::GetDirectory() + "\\Resources\\Scripts\\no_such_script.lua", "no_such_script.lua"},
    };
    for (const Case& test : cases) {
        // The recorder is made anew for each case, so the count of one box belongs to that case.
        // Declared before the script, it also outlives it.
        MessageBoxRecorder boxes;
        ScriptHolder script;
        EXPECT_NE(script->LoadFile(test.path.c_str()), 0);
        EXPECT_TRUE(script->IsNotLoaded());
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].caption, "Script Error");
        EXPECT_NE(boxes.boxes[0].text.find(test.textPart), std::string::npos) << boxes.boxes[0].text;
        // A failed load does two things, showing one box and asking the program to quit, and both
        // are checked for the syntax error and for the missing file.
        EXPECT_TRUE(FrameworkTest::TakeQuitRequest());
    }
}

TEST(LuaScriptTest, LevelScriptNamesMustBePlainFileNames) {
    // The names cover a step to the parent folder, a subfolder, an absolute path, a bare `..`, a
    // drive path and the empty name. Each must be refused on its form.
    for (const char* name : {"../escape.lua", "sub/inner.lua", "/etc/passwd", "..", "C:\\x.lua", ""}) {
        MessageBoxRecorder boxes;
        Core::SmartPointer<Quarrow::Level> level = new ("Quarrow_LuaScriptTest", __LINE__) Quarrow::Level();
        level->SetScript(name);
        level->RunScript();
        // A refused name still leaves the level with a script object. The refusal shows in its
        // not-loaded state, so callers have to test IsNotLoaded and not just the pointer.
        ASSERT_NE(level->GetScript(), nullptr);
        EXPECT_TRUE(static_cast<LuaScript*>(level->GetScript())->IsNotLoaded()) << name;
        EXPECT_EQ(boxes.boxes.size(), 1u) << name;
        EXPECT_TRUE(FrameworkTest::TakeQuitRequest());
    }
}

TEST(LuaScriptTest, ScriptLoadedFromAnotherRunsTheStrippedChunk) {
    // `base` is a local captured by Answer, so the call in the second script gives 40 + 2 = 42
    // only if the whole chunk ran there and set up the captured value.
    ScriptFile file("shared_chunk.lua", R"(
        local base = 40
        function Answer() return base + 2 end
        function Fail() local missing; return missing + 1 end
    )");
    ScriptHolder first;
    ScriptHolder second;
    ASSERT_EQ(first->LoadFile(file.EnginePath().c_str()), 0);
    ASSERT_FALSE(first->GetCompiledChunk().empty());
    // LoadFromScript needs a source script that has already been compiled; the check above makes
    // sure that there is a chunk to hand over.
    ASSERT_EQ(second->LoadFromScript(*first.script), 0);
    // The path stays empty because this script came from a chunk and not from a file, while the
    // chunk itself is carried over unchanged and can be passed on again.
    EXPECT_TRUE(second->GetPath().empty());
    EXPECT_EQ(second->GetCompiledChunk(), first->GetCompiledChunk());

    lua_State* thread = second->GetThread();
    lua_getfield(thread, LUA_GLOBALSINDEX, "Answer");
    ASSERT_EQ(lua_pcall(thread, 0, 1, 0), 0);
    EXPECT_EQ(lua_tonumber(thread, -1), 42);
    lua_getfield(thread, LUA_GLOBALSINDEX, "Fail");
    ASSERT_NE(lua_pcall(thread, 0, 1, 0), 0);
    // `rfind(text, 0) == 0` tests whether the message starts with the text. The line reads 0
    // because a stripped chunk carries no line information.
    EXPECT_EQ(std::string(lua_tostring(thread, -1)).rfind("loaded_chunk:0: attempt to perform arithmetic", 0), 0u)
        << lua_tostring(thread, -1);
    lua_settop(thread, 0);

    // The first keeps its file's name in its own messages.
    lua_State* original = first->GetThread();
    lua_getfield(original, LUA_GLOBALSINDEX, "Fail");
    ASSERT_NE(lua_pcall(original, 0, 1, 0), 0);
    EXPECT_NE(std::string(lua_tostring(original, -1)).find(file.name + ":4:"), std::string::npos);
    lua_settop(original, 0);
}

TEST(LuaScriptTest, MissingFailingAndYieldingHooksLeaveTheStackAsItWas) {
    // The cases are a script without the hook, a hook that raises, and two chunks that define the
    // hook and then stop, one by an error and one by a yield. The expected load status differs
    // accordingly.
    struct Case {
        const char* name;
        const char* source;
        int loadStatus;
    } cases[] = {
        {"hooks_missing.lua", "value = 1\n", 0},
        {"hooks_failing.lua", "function Update(dt) error('boom') end\n", 0},
        {"hooks_error_chunk.lua", "function Update(dt) ticks = (ticks or 0) + 1 end\nerror('chunk')\n", LUA_ERRRUN},
        {"hooks_yield_chunk.lua", "function Update(dt) ticks = (ticks or 0) + 1 end\ncoroutine.yield(5)\n",
         LUA_YIELD},
    };
    for (const Case& test : cases) {
        ScriptFile file(test.name, test.source);
        ScriptHolder script;
        EXPECT_EQ(script->LoadFile(file.EnginePath().c_str()), test.loadStatus) << test.name;
        // A chunk that raised or yielded still counts as loaded, unlike one that failed to compile
        // or was not found.
        EXPECT_FALSE(script->IsNotLoaded());
        lua_State* thread = script->GetThread();
        // The height is taken after loading because a chunk that ended early may leave values
        // behind; what matters is that hook calls add nothing to it.
        const int top = lua_gettop(thread);
        // The many rounds make a small leak plain: one slot left per call would put the top 10000
        // higher.
        for (int frame = 0; frame < 10000; ++frame)
            script->CallHook("Update", 0.016f);
        EXPECT_EQ(lua_gettop(thread), top) << test.name;
    }
    // Hooks of a script whose chunk ended early still run.
    ScriptFile file("hooks_after_error.lua", "function Update(dt) ticks = (ticks or 0) + 1 end\nerror('chunk')\n");
    ScriptHolder script;
    script->LoadFile(file.EnginePath().c_str());
    script->CallHook("Update", 0.016f);
    script->CallHook("Update", 0.016f);
    // `ticks` starts as nil, so the first call stores 0 + 1 and the second 1 + 1. The value 2
    // shows that both hooks ran and shared the same global.
    EXPECT_EQ(ScriptNumber(script->GetThread(), "ticks"), 2);
}

TEST(LuaScriptTest, RemovedScriptsLeaveNoSharedEntryBehind) {
    lua_State* main = Quarrow::ScriptEngine::GetMainState();
    LuaScript* script = LuaScript::Create();
    lua_State* thread = script->GetThread();
    EXPECT_EQ(LuaScript::FromThread(thread), script);
    // The shared entry is keyed by the thread's address as light userdata and holds the script
    // pointer. The raw read keeps metamethods out of the lookup.
    lua_pushlightuserdata(main, thread);
    lua_rawget(main, LUA_GLOBALSINDEX);
    EXPECT_EQ(lua_touserdata(main, -1), script);
    lua_pop(main, 1);

    LuaScript::Remove(script);
    EXPECT_EQ(LuaScript::FromThread(thread), nullptr);
    // After the removal `thread` serves here as a plain address: pushing it as light userdata
    // stores the pointer without reading what it points to.
    lua_pushlightuserdata(main, thread);
    lua_rawget(main, LUA_GLOBALSINDEX);
    EXPECT_TRUE(lua_isnil(main, -1));
    lua_pop(main, 1);
    LuaScript::Remove(script);  // no longer listed: nothing
}

// A level whose script offers functions for "ObjectFunction".
class ObjectFunctionTest : public ::testing::Test {
protected:
    // The level's script runs first, so its functions exist by the time the caller asks for them.
    // The caller reaches the level through its global `target`.
    void SetUp() override {
        level = new ("Quarrow_LuaScriptTest", __LINE__) Quarrow::Level();
        level->SetScript(file.name);
        level->RunScript();
        caller = LuaScript::Create();
        caller->SetGlobalObject("target", level);
    }
    void TearDown() override {
        // The caller goes first, while the level that its `target` global refers to is still held.
        LuaScript::Remove(caller);
        level = nullptr;
    }

    // The file is written when the fixture is constructed, before SetUp names it. Count reports
    // how many arguments really arrived, and Keep also stores its value in a global of the target.
    ScriptFile file{"object_function.lua", R"(
        function GetPos() local p = CreatePoint(); p.X = 7; return p end
        function Echo(...) return ... end
        function Count(...) return select("#", ...) end
        function Keep(value) kept = value; return value end
    )"};
    Core::SmartPointer<Quarrow::Level> level;
    LuaScript* caller = nullptr;
};

TEST_F(ObjectFunctionTest, ReturnsTheLastValuesAsked) {
    lua_State* thread = caller->GetThread();
    // The second argument of ObjectFunction is the number of results wanted, the rest are passed
    // on. Of Count's five arguments just 1 and 2 arrive, giving 2. A function that does not exist
    // yields no value at all, not a nil, so `select` counts 0.
    ASSERT_TRUE(RunCode(thread, R"(
        last = target:ObjectFunction("GetPos", 1)
        a, b = target:ObjectFunction("Echo", 2, 5, "five")
        count = target:ObjectFunction("Count", 1, 1, print, {}, coroutine.create(function() end), 2)
        none = select("#", target:ObjectFunction("Missing", 1))
    )"));
    lua_getfield(thread, LUA_GLOBALSINDEX, "last");
    ASSERT_TRUE(lua_istable(thread, -1));
    lua_getfield(thread, -1, "className");
    EXPECT_STREQ(lua_tostring(thread, -1), "Point2D");
    // The class name now lies on top, so the point table has moved from -1 to -2.
    lua_getfield(thread, -2, "X");
    EXPECT_EQ(lua_tonumber(thread, -1), 7);
    lua_settop(thread, 0);
    EXPECT_EQ(ScriptNumber(thread, "a"), 5);
    EXPECT_EQ(ScriptString(thread, "b"), "five");
    // Functions, plain tables and threads are not copied.
    EXPECT_EQ(ScriptNumber(thread, "count"), 2);
    EXPECT_EQ(ScriptNumber(thread, "none"), 0);
}

TEST_F(ObjectFunctionTest, ValueTablesArriveAsNewTablesAndObjectsAsThemselves) {
    lua_State* thread = caller->GetThread();
    // Each value makes the full trip from caller to target and back. The file handle is userdata
    // too, but no engine object, so it must come back as nil.
    ASSERT_TRUE(RunCode(thread, R"(
        point = CreatePoint(); point.X = 3; point.Y = 4
        back = target:ObjectFunction("Keep", 1, point)
        colour = CreateColor(); colour.R = 0.5
        backColour = target:ObjectFunction("Keep", 1, colour)
        sameLevel = target:ObjectFunction("Keep", 1, target)
        handle = target:ObjectFunction("Keep", 1, io.stdout)
    )"));
    // The second chunk turns the results into numbers and booleans that the C++ side can read from
    // the stack.
    ASSERT_TRUE(RunCode(thread, R"(
        differs = back ~= point
        x, y = back.X, back.Y
        r, a = backColour.R, backColour.A
        sameName = sameLevel:GetName() == target:GetName()
        handleMissing = handle == nil
    )"));
    EXPECT_EQ(ScriptNumber(thread, "x"), 3);
    EXPECT_EQ(ScriptNumber(thread, "y"), 4);
    EXPECT_EQ(ScriptNumber(thread, "r"), 0.5);
    // The script sets just R, so an A of 1 shows that a field left at its initial value is copied
    // as well.
    EXPECT_EQ(ScriptNumber(thread, "a"), 1);
    lua_getfield(thread, LUA_GLOBALSINDEX, "differs");
    EXPECT_TRUE(lua_toboolean(thread, -1));
    lua_getfield(thread, LUA_GLOBALSINDEX, "sameName");
    EXPECT_TRUE(lua_toboolean(thread, -1));
    lua_getfield(thread, LUA_GLOBALSINDEX, "handleMissing");
    EXPECT_TRUE(lua_toboolean(thread, -1));
    lua_settop(thread, 0);
}

TEST_F(ObjectFunctionTest, AMalformedPointRaisesInTheCallerAndLeavesTheTargetClean) {
    auto* levelScript = static_cast<LuaScript*>(level->GetScript());
    const int top = lua_gettop(levelScript->GetThread());
    lua_State* thread = caller->GetThread();
    // The table claims to be a Point2D but has no X. The error must surface in the calling chunk,
    // and the stack of the target must be as high as before.
    EXPECT_NE(luaL_dostring(thread, "target:ObjectFunction('Keep', 1, { className = 'Point2D', Y = 1 })"), 0);
    lua_settop(thread, 0);
    EXPECT_EQ(lua_gettop(levelScript->GetThread()), top);
}

TEST(ScriptEngineTest, RandomRunsOverTheEngineSequence) {
    lua_State* main = Quarrow::ScriptEngine::GetMainState();
    Core::SeedRand(1);
    ASSERT_TRUE(RunCode(main, "r1, r2, r3 = math.random(100), math.random(100), math.random(100)"));
    lua_getglobal(main, "r1");
    lua_getglobal(main, "r2");
    lua_getglobal(main, "r3");
    // r1 was pushed first and so lies deepest, at -3.
    EXPECT_EQ(lua_tonumber(main, -3), 1);
    EXPECT_EQ(lua_tonumber(main, -2), 57);
    EXPECT_EQ(lua_tonumber(main, -1), 20);
    lua_pop(main, 3);

    // Seeding from Lua restarts the same sequence as Core::SeedRand: with seed 1 the first draw up
    // to 100 is 1 again, equal to r1. The range 5 to 5 leaves one possible result.
    ASSERT_TRUE(RunCode(main, "math.randomseed(1); s = math.random(100); t = math.random(5, 5)"));
    lua_getglobal(main, "s");
    lua_getglobal(main, "t");
    EXPECT_EQ(lua_tonumber(main, -2), 1);
    EXPECT_EQ(lua_tonumber(main, -1), 5);
    lua_pop(main, 2);
    // An upper limit of 0 makes the range 1 to 0 empty, which math.random answers with an error.
    EXPECT_NE(luaL_dostring(main, "math.random(0)"), 0);
    lua_settop(main, 0);
}

TEST(ScriptEngineTest, ObjectArgumentsAreCheckedAgainstTheClassAndItsSubclasses) {
    // The tables and registrations are static, so they last beyond the test body. The first
    // registration names Viewport's class as its parent, the second has none.
    static const ScriptMethodEntry kDerivedMethods[] = {{"DerivedViewportForTest", nullptr}, {nullptr, nullptr}};
    static const ScriptMethodEntry kOtherMethods[] = {{"UnrelatedForTest", nullptr}, {nullptr, nullptr}};
    static const Quarrow::ScriptClassRegistration kDerived(kDerivedMethods, Quarrow::Viewport::kScriptName);
    static const Quarrow::ScriptClassRegistration kOther(kOtherMethods);
    FrameworkTest::EngineState state;
    Core::SmartPointer<Quarrow::Viewport> viewport = new ("Quarrow_LuaScriptTest", __LINE__) Quarrow::Viewport();
    // The stack is filled in a fixed order that the checks below index: 1 the viewport under its
    // own class, 2 under the derived one, 3 under the unrelated one, 4 io.stdout, 5 a bare
    // pointer.
    viewport->PushToScript(state.state);
    Core::PushObjectToScript(state.state, viewport, "DerivedViewportForTest");
    Core::PushObjectToScript(state.state, viewport, "UnrelatedForTest");
    lua_getglobal(state.state, "io");
    lua_getfield(state.state, -1, "stdout");
    // Removing the `io` table below the handle puts stdout at index 4.
    lua_remove(state.state, -2);
    lua_pushlightuserdata(state.state, viewport.Get());

    // Slots 1, 2, 3 and 5 all refer to the same viewport, so the result depends on the class
    // recorded with the value: the class itself and its subclass pass, while the unrelated class
    // and the bare address give null.
    EXPECT_EQ(Quarrow::ToScriptObject<Quarrow::Viewport>(state.state, 1), viewport.Get());
    EXPECT_EQ(Quarrow::ToScriptObject<Quarrow::Viewport>(state.state, 2), viewport.Get());
    EXPECT_EQ(Quarrow::ToScriptObject<Quarrow::Viewport>(state.state, 3), nullptr);
    EXPECT_EQ(Quarrow::ToScriptObject<Quarrow::Viewport>(state.state, 4), nullptr);
    EXPECT_EQ(Quarrow::ToScriptObject<Quarrow::Viewport>(state.state, 5), nullptr);
    EXPECT_TRUE(Quarrow::ScriptEngine::IsEngineObject(state.state, 1));
    EXPECT_FALSE(Quarrow::ScriptEngine::IsEngineObject(state.state, 4));
}

}  // namespace
