// Levels and viewports: their lists, their script tables and their streams.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core_File.h"
#include "FrameworkTestSupport.h"
#include "Quarrow_Level.h"
#include "Quarrow_Viewport.h"

namespace {

using Core::SmartPointer;
using FrameworkTest::RunCode;
using Quarrow::Layer;
using Quarrow::Level;
using Quarrow::Viewport;

// Checks levels and viewports through typed calls, through Lua and through their streams. The
// script tests publish an object as a Lua global, run a snippet and read the results back from
// globals or from the object itself. They share the engine's main Lua state, so names and stack
// values left behind would be seen by later tests. The stream tests write into one memory file and
// read from a second one built over the same bytes. This helper lists the method names of a script
// table for the order checks.
std::vector<std::string> MethodNames(const ScriptMethodEntry* table) {
    std::vector<std::string> names;
    // Entry 0 holds the class name and is skipped; the table must end with an entry whose name is
    // null, or the loop would run past it.
    for (const ScriptMethodEntry* entry = table + 1; entry->name; ++entry)
        names.push_back(entry->name);
    return names;
}

TEST(LevelTest, ScriptTablesListTheMethodsInOrder) {
    EXPECT_STREQ(Level::scriptMethods[0].name, "Level");
    EXPECT_EQ(MethodNames(Level::scriptMethods),
              (std::vector<std::string>{"ObjectFunction", "AddManagedObject", "SetName", "GetName", "AddLayer",
                                        "GetLayersCount", "GetLayer", "AddViewport", "RemoveViewport",
                                        "GetViewportsCount", "GetViewport", "CreateJukeBox", "GetJukeBox",
                                        "SetClearBackBuffer", "GetClearBackBuffer", "SetClearColor",
                                        "GetClearColor", "GetGameObjects", "GetGameObjectsByName", "SetScript",
                                        "RunScript"}));
    EXPECT_STREQ(Viewport::scriptMethods[0].name, "Viewport");
    EXPECT_EQ(MethodNames(Viewport::scriptMethods),
              (std::vector<std::string>{"GetWidth", "GetHeight", "Set", "Get", "SetWidth", "SetHeight",
                                        "SetPosition", "SetPositionX", "SetPositionY", "GetPosition",
                                        "GetPositionX", "GetPositionY", "SetClearColor", "GetClearColor",
                                        "SetCamera", "GetCamera", "SetName", "GetName", "SetBackground",
                                        "GetBackground"}));
}

// A level with two layers of the same name and a third, seen from a script.
class LevelScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        level = new ("Quarrow_LevelTest", __LINE__) Level();
        // Two layers named "ground" make a lookup by name choose between indexes 0 and 1; "sky" is
        // index 2.
        for (const char* name : {"ground", "ground", "sky"}) {
            SmartPointer<Layer> layer = new ("Quarrow_LevelTest", __LINE__) Layer();
            layer->SetName(name);
            level->AddLayer(layer);
        }
        state = Quarrow::ScriptEngine::GetMainState();
        // Pushing leaves the object on the Lua stack, and lua_setglobal takes it off again.
        level->PushToScript(state);
        lua_setglobal(state, "level");
    }
    void TearDown() override {
        // Clearing the global drops the script's hold on the level. Emptying the stack removes
        // values that tests fetched and did not pop.
        lua_pushnil(state);
        lua_setglobal(state, "level");
        lua_settop(state, 0);
    }

    // The layer the global names, or null.
    Layer* GlobalLayer(const char* name) {
        lua_getglobal(state, name);
        Layer* layer = Quarrow::ToScriptObject<Layer>(state, -1);
        // The pointer stays valid after the pop because the level holds its layers.
        lua_pop(state, 1);
        return layer;
    }

    SmartPointer<Level> level;
    lua_State* state = nullptr;
};

TEST_F(LevelScriptTest, GetLayerByTruncatedIndexOrFirstName) {
    // The index 1.7 is cut to 1. With three layers the valid indexes are 0 to 2, so -1 and 3 both
    // give nil, as does an unknown name.
    ASSERT_TRUE(RunCode(state, R"(
        levelTest_byIndex = level:GetLayer(1.7)
        levelTest_byName = level:GetLayer("ground")
        levelTest_negative = level:GetLayer(-1)
        levelTest_beyond = level:GetLayer(3)
        levelTest_unknown = level:GetLayer("water")
        levelTest_count = level:GetLayersCount()
    )"));
    EXPECT_EQ(GlobalLayer("levelTest_byIndex"), level->GetLayer(1));
    EXPECT_EQ(GlobalLayer("levelTest_byName"), level->GetLayer(0));
    EXPECT_EQ(GlobalLayer("levelTest_negative"), nullptr);
    EXPECT_EQ(GlobalLayer("levelTest_beyond"), nullptr);
    EXPECT_EQ(GlobalLayer("levelTest_unknown"), nullptr);
    // AddLayer numbers the layers by position, so the third one has index 2.
    EXPECT_EQ(level->GetLayer(2)->GetIndex(), 2);
    lua_getglobal(state, "levelTest_count");
    EXPECT_EQ(lua_tointeger(state, -1), 3);
}

// One object named "rock" in each of the three layers, started; the level's
// lists hold all three in layer order, through the typed calls and the table.
TEST_F(LevelScriptTest, ObjectListsGatherEveryLayerInOrder) {
    std::vector<Core::Object*> rocks;
    for (size_t i = 0; i < level->GetLayersCount(); ++i) {
        SmartPointer<Quarrow::GameObject> rock = new ("Quarrow_LevelTest", __LINE__) Quarrow::GameObject();
        rock->SetName("rock");
        level->GetLayer(i)->AddGameObject(rock);
        // The Update turns the pending rock into a started object of its layer.
        level->GetLayer(i)->Update(0.1f);
        rocks.push_back(rock.Get());
    }
    // Appending instead of replacing would leave five entries, the two nulls and the three rocks.
    std::vector<Core::Object*> found(2, nullptr);  // emptied first
    level->GetGameObjects(found);
    EXPECT_EQ(found, rocks);
    found.assign(1, nullptr);
    level->GetGameObjectsByName("rock", found);
    EXPECT_EQ(found, rocks);
    // A name without a match also empties the list, instead of leaving the three rocks in it.
    level->GetGameObjectsByName("pebble", found);
    EXPECT_TRUE(found.empty());
    // A layer's own list still holds only that layer's objects.
    level->GetLayer(2)->CollectGameObjects(found);
    EXPECT_EQ(found, std::vector<Core::Object*>{rocks[2]});

    // GetGameObjects takes an optional name; with "rock" it has to agree with
    // GetGameObjectsByName.
    ASSERT_TRUE(RunCode(state, R"(
        levelTest_all = #level:GetGameObjects()
        levelTest_named = #level:GetGameObjects("rock")
        levelTest_byName = #level:GetGameObjectsByName("rock")
        levelTest_list = level:GetGameObjectsByName("rock")
    )"));
    for (const char* count : {"levelTest_all", "levelTest_named", "levelTest_byName"})
        EXPECT_EQ(FrameworkTest::ScriptNumber(state, count), 3) << count;
    lua_getglobal(state, "levelTest_list");
    for (int i = 1; i <= 3; ++i) {
        // Lua lists count from 1 and the vector from 0, hence i - 1 below. The element goes on top
        // of the list and is popped, so that -1 means the list again in the next round.
        lua_rawgeti(state, -1, i);
        EXPECT_EQ(Quarrow::ToScriptObject<Quarrow::GameObject>(state, -1), rocks[static_cast<size_t>(i - 1)]) << i;
        lua_pop(state, 1);
    }
    // The global list would otherwise keep its rocks reachable from the script after the test.
    lua_pushnil(state);
    lua_setglobal(state, "levelTest_list");
    // Releasing a layer disposes its objects, which the fixture's TearDown does not do.
    for (size_t i = 0; i < level->GetLayersCount(); ++i)
        level->GetLayer(i)->Release();
}

TEST_F(LevelScriptTest, ViewportsAreKeptOnceAndWrongArgumentsDoNothing) {
    SmartPointer<Viewport> viewport = new ("Quarrow_LevelTest", __LINE__) Viewport();
    viewport->PushToScript(state);
    lua_setglobal(state, "viewport");
    // A Lua file handle is userdata of a foreign kind, and the level is an engine object of the
    // wrong class. These calls and the one without an argument must be passed over without a Lua
    // error, since an error would fail RunCode.
    ASSERT_TRUE(RunCode(state, R"(
        level:AddViewport(viewport)
        level:AddViewport(viewport)
        level:AddViewport(io.stdout)
        level:AddViewport(level)
        level:AddLayer(io.stdout)
        level:AddManagedObject(io.stdout, "file")
        level:AddViewport()
    )"));
    EXPECT_EQ(level->GetViewportsCount(), 1u);
    EXPECT_EQ(level->GetLayersCount(), 3u);
    EXPECT_EQ(level->GetManagedObjectsCount(), 0u);
    // One reference is the local pointer and one the level's single entry; neither the repeated
    // add nor the push to Lua counts.
    EXPECT_EQ(viewport->GetReferenceCount(), 2);
    // The second removal finds no entry and must not release again, so the count stops at 1.
    ASSERT_TRUE(RunCode(state, "level:RemoveViewport(viewport); level:RemoveViewport(viewport)"));
    EXPECT_EQ(level->GetViewportsCount(), 0u);
    EXPECT_EQ(viewport->GetReferenceCount(), 1);
}

TEST_F(LevelScriptTest, ClearColourAndFlagRoundTrip) {
    // The number 5 is passed over and the colour set before it stays. The number 1 is accepted as
    // a flag and reads back as a real boolean.
    ASSERT_TRUE(RunCode(state, R"(
        local colour = CreateColor(); colour.R = 0.25; colour.G = 0.5; colour.B = 0.75; colour.A = 1
        level:SetClearColor(colour)
        level:SetClearColor(5)
        level:SetClearBackBuffer(1)
        levelTestBack = level:GetClearColor()
        levelTestFlag = level:GetClearBackBuffer()
        levelTestNoJukeBox = level:GetJukeBox() == nil
    )"));
    EXPECT_EQ(level->GetClearColor().g, 0.5f);
    EXPECT_TRUE(level->GetClearBackBuffer());
    ASSERT_TRUE(RunCode(state, "assert(levelTestBack.className == 'Color' and levelTestBack.B == 0.75 and levelTestFlag == true and levelTestNoJukeBox)"));
    // A table with nothing but R raises an error, unlike the plain number, which is ignored.
    EXPECT_NE(luaL_dostring(state, "level:SetClearColor({ R = 1 })"), 0);
}

TEST(LevelTest, UnloadReleasesEverythingOnceAndManagedObjectsByReference) {
    SmartPointer<Level> level = new ("Quarrow_LevelTest", __LINE__) Level();
    SmartPointer<Layer> layer = new ("Quarrow_LevelTest", __LINE__) Layer();
    SmartPointer<Viewport> viewport = new ("Quarrow_LevelTest", __LINE__) Viewport();
    level->AddLayer(layer);
    level->AddViewport(viewport);
    // A layer may hold a managed object too: the level holds only a reference.
    level->AddManagedObject(layer, "shared");
    // The three references are the local pointer, the level's layer list and its managed objects.
    EXPECT_EQ(layer->GetReferenceCount(), 3);

    // Unloading gives up both of the level's references to the layer, so its count falls from 3 to
    // 1.
    level->Unload();
    EXPECT_TRUE(level->IsUnloaded());
    EXPECT_EQ(level->GetLayersCount(), 0u);
    EXPECT_EQ(level->GetViewportsCount(), 0u);
    EXPECT_EQ(level->GetManagedObjectsCount(), 0u);
    EXPECT_EQ(layer->GetReferenceCount(), 1);
    EXPECT_EQ(viewport->GetReferenceCount(), 1);
    // A second release would destroy the layer while the local pointer still refers to it.
    level->Unload();
    EXPECT_EQ(layer->GetReferenceCount(), 1);
}

TEST(ViewportTest, ScriptSettersClampAndTruncate) {
    // This test has no fixture, so it clears its global and the stack itself at the end.
    lua_State* state = Quarrow::ScriptEngine::GetMainState();
    SmartPointer<Viewport> viewport = new ("Quarrow_LevelTest", __LINE__) Viewport(0, 0, 100, 100);
    viewport->PushToScript(state);
    lua_setglobal(state, "viewport");

    // A negative width becomes 0, while the other three values are taken as given.
    ASSERT_TRUE(RunCode(state, "viewport:Set(10, 20, -5, 30)"));
    EXPECT_EQ(viewport->GetX(), 10);
    EXPECT_EQ(viewport->GetY(), 20);
    EXPECT_EQ(viewport->GetWidth(), 0);
    EXPECT_EQ(viewport->GetHeight(), 30);
    // Fractions are cut towards zero: 3.9 gives 3 and -2.7 gives -2, where rounding down would
    // give -3.
    ASSERT_TRUE(RunCode(state, "viewport:SetPosition(3.9, -2.7)"));
    EXPECT_EQ(viewport->GetX(), 3);
    EXPECT_EQ(viewport->GetY(), -2);
    // A point table is accepted in place of two numbers and is cut the same way: -7.5 gives -7.
    ASSERT_TRUE(RunCode(state, "local p = CreatePoint(); p.X = -7.5; p.Y = 8.2; viewport:SetPosition(p)"));
    EXPECT_EQ(viewport->GetX(), -7);
    EXPECT_EQ(viewport->GetY(), 8);
    // Set with only two arguments changes nothing, so x is still -7 and not 1.
    ASSERT_TRUE(RunCode(state, "viewport:Set(1, 2); viewport:SetWidth(-1); viewport:SetHeight(12)"));
    EXPECT_EQ(viewport->GetX(), -7);
    EXPECT_EQ(viewport->GetWidth(), 0);
    EXPECT_EQ(viewport->GetHeight(), 12);
    // Get returns four separate numbers, GetPosition one point table. A foreign userdata given as
    // camera leaves the camera nil.
    ASSERT_TRUE(RunCode(state, R"(
        local x, y, w, h = viewport:Get()
        local p = viewport:GetPosition()
        assert(x == -7 and y == 8 and w == 0 and h == 12)
        assert(p.className == "Point2D" and p.X == -7 and p.Y == 8)
        assert(viewport:GetCamera() == nil)
        viewport:SetCamera(io.stdout)
        assert(viewport:GetCamera() == nil)
    )"));
    // Text that is no number raises an error instead of counting as 0.
    EXPECT_NE(luaL_dostring(state, "viewport:SetWidth('wide')"), 0);
    lua_pushnil(state);
    lua_setglobal(state, "viewport");
    lua_settop(state, 0);
}

// A viewport's stream with the given level and background names.
void WriteViewportStream(Core::MemoryFile& file, const std::string& levelName, const std::string& fileName) {
    // The order must match what Viewport::Load reads: name, camera, position and size, clear
    // colour, level name, file name. The explicit types fix how each value is written, a string
    // here and four-byte integers below.
    file << std::string("Main");
    // A null object stands for a viewport without a camera.
    file.WriteObject(nullptr);
    // The width of -70 is there to be raised to 0 on loading.
    file << int32_t(5) << int32_t(6) << int32_t(-70) << int32_t(80);
    file << 0.1f << 0.2f << 0.3f << 1.0f;
    file << levelName << fileName;
}

TEST(ViewportTest, LoadedBackgroundsComeFromTheLevelsFolderByPlainNamesOnly) {
    // A path is built only when both names are plain. An empty file name, "..", or a name with a
    // slash gives an empty background.
    struct Case {
        std::string level;
        std::string file;
        std::string background;
    } cases[] = {
        {"Forest", "sky.png", Quarrow::Game::GetDirectory() + "\\Resources\\Viewports Backgrounds\\Forest\\sky.png"},
        {"Forest", "", ""},
        {"..", "sky.png", ""},
        {"Forest", "../../secret.png", ""},
        {"/etc", "passwd", ""},
    };
    for (const Case& test : cases) {
        Core::MemoryFile written;
        WriteViewportStream(written, test.level, test.file);
        // Built over the written bytes, the second file starts reading at their beginning.
        Core::MemoryFile file(written.GetData(), written.GetSize());
        SmartPointer<Viewport> viewport = new ("Quarrow_LevelTest", __LINE__) Viewport();
        viewport->Load(file);
        // A refused name must not fail the stream: the remaining fields are still loaded and
        // checked for each case.
        EXPECT_FALSE(file.HasFailed());
        EXPECT_EQ(viewport->GetName(), "Main");
        EXPECT_EQ(viewport->GetWidth(), 0);
        EXPECT_EQ(viewport->GetHeight(), 80);
        EXPECT_EQ(viewport->GetClearColor().b, 0.3f);
        EXPECT_EQ(viewport->GetBackground(), test.background) << test.level << " " << test.file;
    }
}

TEST(ViewportTest, SaveWritesTheBackgroundsFileNameOnly) {
    SmartPointer<Viewport> viewport = new ("Quarrow_LevelTest", __LINE__) Viewport(1, 2, 3, 4);
    viewport->SetName("Main");
    // Only the part after the last backslash is saved, so the stream does not carry the folder.
    viewport->SetBackground("C:\\Pictures\\dusk.png");
    Core::MemoryFile file;
    viewport->Save(file);
    Core::MemoryFile reader(file.GetData(), file.GetSize());
    std::string name;
    reader >> name;
    EXPECT_EQ(reader.ReadObject(), nullptr);
    int32_t values[4] = {};
    float colour[4] = {};
    std::string levelName;
    std::string fileName;
    reader >> values[0] >> values[1] >> values[2] >> values[3];
    reader >> colour[0] >> colour[1] >> colour[2] >> colour[3];
    // The level name has to be read to reach the file name that follows it.
    reader >> levelName >> fileName;
    EXPECT_EQ(values[3], 4);
    EXPECT_EQ(colour[3], 1.0f);
    EXPECT_EQ(fileName, "dusk.png");
    // No bytes left over means the reads above cover the whole layout; an added field would show
    // up here.
    EXPECT_EQ(reader.GetBytesLeft(), 0u);
}

TEST(LevelTest, StreamKeepsNameColourFlagsAndViewports) {
    SmartPointer<Level> level = new ("Quarrow_LevelTest", __LINE__) Level();
    level->SetName("Cave");
    // The channels differ, so a swap would show, and the fractions are exact in binary, so they
    // can be compared with ==.
    level->SetClearColor(Math::Color(0.5f, 0.25f, 0.125f, 1.0f));
    level->SetClearBackBuffer(true);
    SmartPointer<Viewport> viewport = new ("Quarrow_LevelTest", __LINE__) Viewport(0, 0, 64, 48);
    level->AddViewport(viewport);
    Core::MemoryFile file;
    file.WriteObject(level);

    Core::MemoryFile reader(file.GetData(), file.GetSize());
    SmartPointer<Level> loaded = reader.ReadObjectAs<Level>();
    ASSERT_NE(loaded.Get(), nullptr);
    EXPECT_EQ(loaded->GetName(), "Cave");
    EXPECT_EQ(loaded->GetClearColor().b, 0.125f);
    EXPECT_TRUE(loaded->GetClearBackBuffer());
    ASSERT_EQ(loaded->GetViewportsCount(), 1u);
    EXPECT_EQ(loaded->GetViewport(0)->GetHeight(), 48);
    // A level saved without a script must come back without one.
    EXPECT_EQ(loaded->GetScript(), nullptr);
}

TEST(LevelTest, StreamRerunsTheScriptAndItsSaveAndLoadHooks) {
    // The script counts its runs in built, and its two hooks leave traces in saved and loaded.
    FrameworkTest::ScriptFile file("level_stream.lua", R"(
        built = (built or 0) + 1
        function Save() saved = true end
        function Load() loaded = self:GetName() end
    )");
    SmartPointer<Level> level = new ("Quarrow_LevelTest", __LINE__) Level();
    level->SetName("Vault");
    level->SetScript(file.name);
    // The script has to run before the level is written, because running it is what defines the
    // Save hook.
    level->RunScript();
    Core::MemoryFile stream;
    stream.WriteObject(level);
    auto* script = static_cast<Quarrow::LuaScript*>(level->GetScript());
    // The value is looked up among the globals of the script's own thread, not in the main state.
    lua_getfield(script->GetThread(), LUA_GLOBALSINDEX, "saved");
    EXPECT_TRUE(lua_toboolean(script->GetThread(), -1));
    lua_settop(script->GetThread(), 0);

    Core::MemoryFile reader(stream.GetData(), stream.GetSize());
    SmartPointer<Level> loaded = reader.ReadObjectAs<Level>();
    ASSERT_NE(loaded.Get(), nullptr);
    EXPECT_EQ(loaded->GetScriptName(), file.name);
    auto* loadedScript = static_cast<Quarrow::LuaScript*>(loaded->GetScript());
    ASSERT_NE(loadedScript, nullptr);
    EXPECT_NE(loadedScript, script);
    // The Load hook reads the name through self, so the level's name must be restored before the
    // hook is called.
    EXPECT_EQ(FrameworkTest::ScriptString(loadedScript->GetThread(), "loaded"), "Vault");
    // The loaded script ran once in globals of its own; with globals shared between the two
    // scripts the count would be 2.
    EXPECT_EQ(FrameworkTest::ScriptNumber(loadedScript->GetThread(), "built"), 1);
}

}  // namespace
