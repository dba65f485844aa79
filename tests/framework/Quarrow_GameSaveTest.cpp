// Saves, loads and replays of the game: the frame's request steps, the save
// file's fields, refused files, recorded input played back, and the listings
// of the "Saves" folder.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "Collision_Actor.h"
#include "Collision_DynamicObject.h"
#include "Collision_Engine.h"
#include "Core_File.h"
#include "GameTestSupport.h"
#include "Input_Keyboard.h"
#include "NetTestSupport.h"
#include "Physics_Engine.h"
#include "Quarrow_Replay.h"
#include "Quarrow_Sprite.h"
#include "Quarrow_SpriteAnimation.h"
#include "SaveTestSupport.h"

namespace {

using FrameworkTest::RunCode;
using GameTest::Log;
using SaveTest::SaveFolder;

// Moves the object "mover" of the first layer 100 units a second to the
// right while the right arrow is held, and notes its position and the time
// step of every frame.
class MoverGame : public GameTest::TestGame {
public:
    using TestGame::TestGame;
    // The move comes before the noting, so an entry holds the position after that frame's own
    // step. The distance depends on dt: a step of 0.016 moves the object 1.6 units, so equal
    // positions in two runs need equal steps as well as equal keys.
    void PreUpdate(float dt) override {
        TestGame::PreUpdate(dt);
        Quarrow::GameObject* mover = FindMover();
        // A frame without a "mover" adds to neither list, which keeps entry i of positions and
        // entry i of steps in the same frame.
        if (!mover)
            return;
        if (GetKeyboard()->IsPressed(Input::kKeyRight))
            mover->SetPositionX(mover->GetPositionX() + 100.0f * dt);
        positions.push_back(mover->GetPositionX());
        steps.push_back(dt);
    }
    // Searches by name on each call instead of keeping a pointer, because a load replaces the
    // level's objects and a kept pointer would still refer to the old one. Returns null when the
    // first layer has no such object.
    Quarrow::GameObject* FindMover() const {
        std::vector<Core::Object*> found;
        GetCurrentLevel()->GetLayer(0)->GetGameObjectsByName("mover", found);
        return found.empty() ? nullptr : static_cast<Quarrow::GameObject*>(found[0]);
    }
    // Tests clear both lists right after starting a recording or playback, so that index 0 is its
    // first frame.
    std::vector<float> positions;
    std::vector<float> steps;
};

std::vector<uint8_t> Bytes(Core::MemoryFile& file) { return {file.GetData(), file.GetData() + file.GetSize()}; }

class SaveFixture : public GameTest::GameFixture {
protected:
    // Takes the place of Build() in tests that need the moving object. The factory has to exist
    // first, as the game is constructed with it.
    void BuildMover() {
        factory = new ("Quarrow_GameSaveTest", __LINE__) GameTest::TestFactory(log);
        game = new ("Quarrow_GameSaveTest", __LINE__) MoverGame(factory, log, 0);
    }
    // The cast is unchecked, so this may only be called after BuildMover().
    MoverGame* Mover() { return static_cast<MoverGame*>(game.Get()); }

    // The pause puts at least a millisecond of real time between two updates, so frames do not
    // follow each other with next to no time step.
    void Frame() {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        game->Update();
    }
    // Runs Lua code that sees the game as the global "game". The global is set to nil afterwards,
    // so the main state, which the tests share, does not go on naming a game that its test has
    // finished with.
    void Script(const std::string& code) {
        lua_State* state = Quarrow::ScriptEngine::GetMainState();
        game->PushToScript(state);
        lua_setglobal(state, "game");
        RunCode(state, code.c_str());
        lua_pushnil(state);
        lua_setglobal(state, "game");
    }
    // The object goes into the first layer of the current level, but counts as live only after a
    // later frame. Tests therefore call Frame() before they compare ids, or leave it out on
    // purpose to save an object that still waits.
    Quarrow::GameObject* AddObject(const std::string& name) {
        auto* object = new ("Quarrow_GameSaveTest", __LINE__) Quarrow::GameObject();
        object->SetName(name);
        game->GetCurrentLevel()->GetLayer(0)->AddGameObject(object);
        return object;
    }
    // The ids come in the layer's own order, so comparing two of these lists checks the order of
    // the objects as well as their ids.
    std::vector<uint32_t> LiveIds() const {
        std::vector<Core::Object*> objects;
        game->GetCurrentLevel()->GetLayer(0)->CollectGameObjects(objects);
        std::vector<uint32_t> ids;
        for (Core::Object* object : objects)
            ids.push_back(static_cast<Quarrow::GameObject*>(object)->GetID());
        return ids;
    }
    // Looks for a whole entry, not a part of one, and only from index start on. An equal entry
    // from an earlier step of the test does not count.
    bool LoggedSince(size_t start, const std::string& entry) const {
        const Log since = Since(start);
        return std::find(since.begin(), since.end(), entry) != since.end();
    }
    // A running game with three objects of the first level.
    void BuildWithObjects() {
        Build();
        game->Update();
        for (const char* name : {"a", "b", "c"})
            AddObject(name);
        // This frame makes the three added objects live, so the tests begin with exactly three
        // ids.
        Frame();
    }

    SaveFolder saves;
};

TEST_F(SaveFixture, ScriptedSaveAndLaterLoadBringBackObjectsIdsAndCounterWithoutStarting) {
    BuildWithObjects();
    const std::vector<uint32_t> ids = LiveIds();
    ASSERT_EQ(ids.size(), 3u);
    // Kept next to the ids because the two belong together: with the ids restored but not the
    // counter, objects made after a load would be numbered differently from objects made after the
    // save.
    const uint32_t counter = Quarrow::GameObject::GetIdCounter();
    const std::string slot = saves.Unique("slot1");
    Script("game:Save('" + slot + "')");
    Frame();
    ASSERT_TRUE(SaveFolder::Exists(slot));

    // The extra object and the level switch move the world away from the saved state. Without them
    // the checks after the load would also hold if nothing had been loaded.
    AddObject("d");
    Frame();
    game->GoToLevel("second");
    Frame();
    ASSERT_EQ(game->GetCurrentLevelIndex(), 1u);

    const size_t start = log.size();
    Script("game:Load('" + slot + "')");
    Frame();
    EXPECT_EQ(game->GetCurrentLevelIndex(), 0u);
    EXPECT_EQ(game->GetCurrentLevel()->GetName(), "first");
    EXPECT_EQ(LiveIds(), ids);
    EXPECT_EQ(Quarrow::GameObject::GetIdCounter(), counter);
    // The old level ended; nothing was built or started.
    EXPECT_TRUE(LoggedSince(start, "level1.OnEnd"));
    // This entry is what a refused file leaves in the log, when the first level is built afresh.
    // Its absence shows that the level came out of the save.
    EXPECT_FALSE(LoggedSince(start, "factory.CreateLevel0"));
    for (const std::string& entry : Since(start))
        EXPECT_EQ(entry.find("OnStart"), std::string::npos) << entry;
    std::vector<Collision2D::CollisionActor*> assets;
    game->GetCollisionAssets(assets);
    // The saved assets replace those the game holds. If they were appended, the list would have 2
    // entries here.
    EXPECT_EQ(assets.size(), 1u);
    EXPECT_NE(game->GetPhysicsEngine(), nullptr);
}

TEST_F(SaveFixture, SaveFileHoldsItsFieldsInOrderAndCarriesAPendingSwitch) {
    BuildWithObjects();
    game->SetTitle("Saved title");
    const std::string slot = saves.Unique("fields");
    // Both requests fall into one frame, and the save is carried out before the switch. The file
    // therefore still has level 0 as current, with 2 as next and the pending flag set, although
    // the game itself is on level 2 when the frame ends.
    game->GoToLevel("third");
    game->RequestSave(slot);
    const uint32_t counter = Quarrow::GameObject::GetIdCounter();
    Frame();
    ASSERT_EQ(game->GetCurrentLevelIndex(), 2u);

    const std::vector<uint8_t> bytes = SaveFolder::Read(slot);
    // The fields carry no names or tags, so they must be read in exactly the order they were
    // written. One field too many or too few shifts all that follow, which the check for zero
    // bytes left at the end would also show.
    Core::MemoryFile file(bytes.data(), bytes.size());
    uint32_t assetCount = 0;
    file >> assetCount;
    EXPECT_EQ(assetCount, 1u);
    Collision2D::CollisionActor actor;
    EXPECT_TRUE(actor.Load(file));
    Collision2D::CollisionEngine engine;
    EXPECT_TRUE(engine.Load(file));
    Core::SmartPointer<Quarrow::Level> level;
    file >> level;
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetName(), "first");
    EXPECT_EQ(level->GetLayer(0)->GetGameObjectsCount(), 3u);
    double duration = 0.0;
    // The 9s match none of the expected values 0, 1 and 2, so a field that was not filled in
    // cannot pass by chance.
    uint32_t width = 0, height = 0, current = 9, starting = 9, next = 9;
    uint8_t pending = 9, oneWay = 9, recording = 9;
    file >> duration >> width >> height >> current >> starting >> next >> pending >> oneWay >> recording;
    EXPECT_GT(duration, 0.0);
    EXPECT_EQ(width, 64u);
    EXPECT_EQ(height, 48u);
    EXPECT_EQ(current, 0u);
    EXPECT_EQ(starting, 0u);
    EXPECT_EQ(next, 2u);
    EXPECT_EQ(pending, 1);
    EXPECT_EQ(oneWay, 0);
    EXPECT_EQ(recording, 0);
    // The HUD section is read into the game's own HUD, which is emptied first so that it holds
    // nothing but what the file brings.
    game->GetHUD()->Clear();
    EXPECT_TRUE(game->GetHUD()->Load(file));
    std::string title;
    file >> title;
    EXPECT_EQ(title, "Saved title");
    // An object slot is present in the file even when there is no object. Null means an empty slot
    // here and not a failed read, as HasFailed() is checked further down.
    EXPECT_EQ(file.ReadObject(), nullptr);
    uint32_t idCounter = 0, defaultGeneration = 9, dataIsGame = 9;
    // The contact step's data pointer is saved only as a flag saying that it was the game, since
    // an address would mean nothing after a load. The last check of this test sees that the flag
    // is turned back into the live game's address.
    file >> idCounter >> defaultGeneration >> dataIsGame;
    EXPECT_EQ(idCounter, counter);
    // The test game installs a contact step of its own, with itself as data.
    EXPECT_EQ(defaultGeneration, 0u);
    EXPECT_EQ(dataIsGame, 1u);
    Core::SmartPointer<Physics2D::PhysicsEngine> physics;
    file >> physics;
    EXPECT_NE(physics, nullptr);
    EXPECT_FALSE(file.HasFailed());
    EXPECT_EQ(file.GetBytesLeft(), 0u);

    // Loading it switches level in the same frame's switch step.
    game->GoToLevel("second");
    Frame();
    game->RequestLoad(slot);
    Frame();
    EXPECT_EQ(game->GetCurrentLevelIndex(), 2u);
    EXPECT_FALSE(game->IsLevelSwitchPending());
    EXPECT_EQ(game->GetPhysicsEngine()->GetContactListUpdateData(), game.Get());
}

TEST_F(SaveFixture, RequestsOfAFrameAndNamesThatWouldLeaveTheFolder) {
    BuildWithObjects();
    // Two saves in a frame write the second name only.
    const std::string first = saves.Unique("first");
    const std::string second = saves.Unique("second");
    Script("game:Save('" + first + "'); game:Save('" + second + "')");
    Frame();
    EXPECT_FALSE(SaveFolder::Exists(first));
    EXPECT_TRUE(SaveFolder::Exists(second));

    // Save then load in one frame only loads.
    const std::string skipped = saves.Unique("skipped");
    size_t start = log.size();
    Script("game:Save('" + skipped + "'); game:Load('" + second + "')");
    Frame();
    EXPECT_FALSE(SaveFolder::Exists(skipped));
    // The end of the first level is the trace of a load that was carried out, which shows that the
    // second request was served and not dropped together with the save.
    EXPECT_TRUE(LoggedSince(start, "level0.OnEnd"));

    // Missing files, missing folders and names with ".." change nothing.
    const std::string pid = std::to_string(getpid());
    // The pointer is compared rather than the name, because a level rebuilt from scratch would
    // also be called "first". Unlike a damaged file, a missing or refused name must not even cause
    // a rebuild.
    Quarrow::Level* level = game->GetCurrentLevel();
    // The fourth name goes down into "tmp", back up, and then up once more, so it ends outside the
    // folder although it does not begin with "..".
    for (const std::string& name : {"missing_" + pid, "nofolder_" + pid + "/slot", "../" + second,
                                     "tmp/../../" + second, std::string("..")}) {
        start = log.size();
        game->RequestLoad(name);
        Frame();
        EXPECT_EQ(game->GetCurrentLevel(), level) << name;
        EXPECT_FALSE(LoggedSince(start, "level0.OnEnd")) << name;
    }
    const std::string outside = "escape_" + pid;
    // The second name uses backslashes, so both kinds of separator are covered. Either name would
    // put the file directly into the game's directory, where stat() looks for it; a result other
    // than 0 means nothing is there.
    for (const std::string& name : {"../" + outside, "tmp\\..\\..\\" + outside}) {
        game->RequestSave(name);
        Frame();
        struct stat info;
        EXPECT_NE(stat((Quarrow::Game::GetDirectory() + "/" + outside).c_str(), &info), 0) << name;
    }
    // A refused replay name is turned down within the call itself, so IsPlaying() is false before
    // any frame has run.
    game->ReplayStart("../" + second);
    EXPECT_FALSE(game->IsPlaying());
    game->ReplayRecordingStart("../" + outside);
    Frame();
    game->ReplayRecordingStop();
    Frame();
    // A recording produces two files from one name, a save and the input data, so both suffixes
    // have to be looked for outside the folder.
    for (const char* suffix : {"_gameSaved", "_replayData"}) {
        struct stat info;
        EXPECT_NE(stat((Quarrow::Game::GetDirectory() + "/" + outside + suffix).c_str(), &info), 0) << suffix;
    }
    // A save does not create folders that are missing: after the frame not even the folder itself
    // exists.
    game->RequestSave("nofolder_" + pid + "/slot");
    Frame();
    EXPECT_FALSE(SaveFolder::Exists("nofolder_" + pid));

    // An absolute-looking name stays below the folder.
    const std::string absolute = saves.Unique("tmp/absolute");
    // The leading slash does not lead to the root of the file system. The file is found under the
    // same name without the slash.
    game->RequestSave("/" + absolute);
    Frame();
    EXPECT_TRUE(SaveFolder::Exists(absolute));
}

// Every refused file leaves a clean first level, built afresh, that runs on.
TEST_F(SaveFixture, RefusedSavesLeaveACleanRunningLevel) {
    BuildWithObjects();
    const std::string good = saves.Unique("good");
    game->RequestSave(good);
    Frame();
    const std::vector<uint8_t> save = SaveFolder::Read(good);
    // A failed or nearly empty read would leave hardly any cut cases below, and the test would
    // pass without testing much.
    ASSERT_GT(save.size(), 100u);

    std::vector<std::pair<std::string, std::vector<uint8_t>>> cases;
    // Tries each length from 0 to 160, where the short fields at the start lie close together,
    // then 183, 206 and so on in steps of 23 to keep the run short. The full length is left out,
    // since that file is valid.
    for (size_t length = 0; length < save.size(); length += length < 160 ? 1 : 23)
        cases.push_back({"cut at " + std::to_string(length), std::vector<uint8_t>(save.begin(), save.begin() + length)});
    {
        // A well-formed file of the wrong kind: a count of 3 and three idle frames of 14 bytes, 4
        // + 3 * 14 = 46 bytes in all.
        Core::MemoryFile replay;
        Quarrow::WriteReplayFrames(replay, std::vector<Quarrow::ReplayFrame>(3), 3);
        cases.push_back({"replay", std::vector<uint8_t>(replay.GetData(), replay.GetData() + replay.GetSize())});
    }
    {
        std::vector<uint8_t> noise(600);
        // The fixed seed gives the same bytes on each run, so a failure can be repeated. The bytes
        // are taken from bit 16 upwards because the low bits of such a generator repeat after a
        // short period.
        uint32_t seed = 12345;
        for (uint8_t& byte : noise) {
            seed = seed * 1103515245u + 12345u;
            byte = static_cast<uint8_t>(seed >> 16);
        }
        cases.push_back({"random bytes", noise});
    }
    {
        // The start is valid, with no assets and an empty collision engine, so that reading gets
        // as far as the level. There it meets a layer instead. The whole good save follows, so the
        // refusal has to come from the wrong class and not from running out of bytes.
        Core::MemoryFile wrongClass;
        wrongClass << static_cast<uint32_t>(0);
        Collision2D::CollisionEngine().Save(wrongClass);
        Core::SmartPointer<Quarrow::Layer> layer = new ("Quarrow_GameSaveTest", __LINE__) Quarrow::Layer(0.0f);
        wrongClass.WriteObject(layer.Get());
        wrongClass.Write(save.data(), save.size());
        cases.push_back({"layer for level",
                         std::vector<uint8_t>(wrongClass.GetData(), wrongClass.GetData() + wrongClass.GetSize())});
    }

    const std::string hostile = saves.Unique("hostile");
    // All cases run in the same game, one after the other, so each one also shows that the
    // recovery from the case before left the game able to load again.
    for (const auto& test : cases) {
        SaveFolder::Write(hostile, test.second);
        const size_t start = log.size();
        game->RequestLoad(hostile);
        Frame();
        ASSERT_NE(game->GetCurrentLevel(), nullptr) << test.first;
        EXPECT_EQ(game->GetCurrentLevel()->GetName(), "first") << test.first;
        EXPECT_TRUE(LoggedSince(start, "factory.CreateLevel0")) << test.first;
        EXPECT_TRUE(LoggedSince(start, "level0.OnStart")) << test.first;
        ASSERT_NE(game->GetPhysicsEngine(), nullptr) << test.first;
        // A freshly built first level has no objects, while the saved one had three. Any other
        // count means that parts of the refused file were kept.
        EXPECT_EQ(game->GetCurrentLevel()->GetLayer(0)->GetGameObjectsCount(), 0u) << test.first;
        EXPECT_FALSE(game->IsLevelSwitchPending()) << test.first;
        EXPECT_EQ(game->GetResolutionWidth(), 64) << test.first;
        // The rebuilt level must also get through an ordinary frame after the one that built it.
        Frame();
        EXPECT_TRUE(LoggedSince(start, "viewport.Render")) << test.first;
    }
}

// A network game has no saves: while this game hosts on the loopback network,
// saves, loads and replay starts change nothing; once it stops, the same load
// works.
TEST_F(SaveFixture, SavesLoadsAndReplayStartsAreIgnoredInANetworkGame) {
    NetTest::UseLoopback();
    BuildWithObjects();
    const std::string slot = saves.Unique("before_net");
    game->RequestSave(slot);
    Frame();
    ASSERT_TRUE(SaveFolder::Exists(slot));
    const std::string replay = saves.Unique("net_replay");
    // The game appends the suffix to the replay's name by itself, so the file has to be registered
    // under its full name.
    saves.Adopt(replay + "_replayData");
    {
        Core::MemoryFile file;
        Quarrow::WriteReplayFrames(file, std::vector<Quarrow::ReplayFrame>(3), 3);
        SaveFolder::Write(replay + "_replayData", Bytes(file));
    }

    Quarrow::QwNet* net = game->GetNetworkEngine();
    // Takes the port from the process id so that tests running side by side seldom pick the same
    // one. Process 45123 gives 20000 + 5123 = 25123; the highest possible value, 39999, still fits
    // 16 bits.
    const uint16_t beaconPort = static_cast<uint16_t>(20000 + getpid() % 20000);
    ASSERT_TRUE(net->NetworkStart(true, &Quarrow::Game::DispatchNetMessage, "arena", "", 5, 3, 60, beaconPort, 0));
    ASSERT_TRUE(net->HostNetworkGame("host", 4, 1, 0.25f));
    ASSERT_TRUE(net->IsNetworkGame());
    // Added after the save, so a load that went through by mistake would show up as three ids
    // instead of four.
    AddObject("d");
    Frame();
    const std::vector<uint32_t> ids = LiveIds();
    Quarrow::Level* level = game->GetCurrentLevel();

    const std::string refused = saves.Unique("in_net");
    size_t start = log.size();
    game->RequestSave(refused);
    Frame();
    EXPECT_FALSE(SaveFolder::Exists(refused));
    game->RequestLoad(slot);
    Frame();
    {
        // Playback writes the folder's one starting save: none may appear.
        SaveTest::ReplayLock lock;
        // The file may already be there for other reasons, so the test compares with the state
        // before instead of expecting it to be absent. The lock keeps other playbacks from
        // changing it in between.
        const bool startSaveBefore = SaveFolder::Exists("gameSaved_OnReplayStart");
        game->ReplayStart(replay);
        EXPECT_FALSE(game->IsPlaying());
        Frame();
        EXPECT_FALSE(game->IsPlaying());
        EXPECT_EQ(SaveFolder::Exists("gameSaved_OnReplayStart"), startSaveBefore);
    }
    EXPECT_EQ(game->GetCurrentLevel(), level);
    EXPECT_EQ(LiveIds(), ids);
    // The start index is still the one from before the refused save, so this covers the load and
    // the replay start together.
    EXPECT_FALSE(LoggedSince(start, "level0.OnEnd"));
    EXPECT_TRUE(net->IsNetworkGame());

    // Out of the network game, the same load is carried out.
    ASSERT_TRUE(net->NetworkShutdown());
    start = log.size();
    game->RequestLoad(slot);
    Frame();
    EXPECT_TRUE(LoggedSince(start, "level0.OnEnd"));
    // The object "d" was added after the save, so it is gone again and three remain.
    EXPECT_EQ(LiveIds().size(), 3u);
}

// Loaded bodies come without owners: each must find its own object again by
// its physics id, whether the object was live or added in the saving frame
// (the bodies here are made in the other order than the objects), and a step
// must move the loaded objects with their bodies.
TEST_F(SaveFixture, LoadedBodiesFindTheirObjectsAndMoveThem) {
    Build();
    game->Update();
    Core::SmartPointer<Quarrow::SpriteAnimation> look =
        new ("Quarrow_GameSaveTest", __LINE__) Quarrow::SpriteAnimation("none.png", 1, 1, {0.1f});
    Quarrow::Sprite* sprites[2];
    // The two bodies move along different axes, so a body matched to the wrong object would push
    // it in a direction the last checks notice.
    const Math::Vector2D velocities[2] = {Math::Vector2D(60.0f, 0.0f), Math::Vector2D(0.0f, -60.0f)};
    // Counts down so that "b" gets its body first, and with it physics id 1, while "a" is added to
    // the layer first. Matching bodies to objects by position in their lists would then mix up the
    // two.
    for (int i = 1; i >= 0; --i) {
        sprites[i] = new ("Quarrow_GameSaveTest", __LINE__) Quarrow::Sprite({look});
        sprites[i]->SetName(i == 0 ? "a" : "b");
        sprites[i]->SetPositionXY(10.0f * static_cast<float>(i), 20.0f);
        ASSERT_TRUE(sprites[i]->AddPhysicalProperties(Physics2D::MassProperties(1.0f, 50.0f, Math::Point2D()), 0));
        ASSERT_TRUE(game->GetPhysicsEngine()->SetRigidBodyVelocity(sprites[i]->GetPhysicsId(), velocities[i]));
    }
    ASSERT_EQ(sprites[1]->GetPhysicsId(), 1u);
    // "a" is live when the save is made, "b" waits for its start.
    game->GetCurrentLevel()->GetLayer(0)->AddGameObject(sprites[0]);
    Frame();
    // There is no frame between this and the save request, so "b" is written while it still waits
    // to become live.
    game->GetCurrentLevel()->GetLayer(0)->AddGameObject(sprites[1]);
    const std::string slot = saves.Unique("bodies");
    game->RequestSave(slot);
    Frame();
    ASSERT_TRUE(SaveFolder::Exists(slot));
    game->GoToLevel("second");
    Frame();

    game->RequestLoad(slot);
    Frame();
    Physics2D::PhysicsEngine* physics = game->GetPhysicsEngine();
    Quarrow::GameObject* loaded[2];
    Math::Point2D before[2];
    for (int i = 0; i < 2; ++i) {
        std::vector<Core::Object*> found;
        game->GetCurrentLevel()->GetLayer(0)->GetGameObjectsByName(i == 0 ? "a" : "b", found);
        ASSERT_EQ(found.size(), 1u) << i;
        loaded[i] = static_cast<Quarrow::GameObject*>(found[0]);
        EXPECT_NE(loaded[i], sprites[i]) << i;
        const Physics2D::RigidBody* body = physics->GetRigidBody(loaded[i]->GetPhysicsId());
        ASSERT_NE(body, nullptr) << i;
        // The user data is the link from the body to its owner. It is an address, so it cannot be
        // carried by the file and has to be set anew from the physics id of the loaded object.
        EXPECT_EQ(body->GetUserData(), loaded[i]) << i;
        before[i] = loaded[i]->GetPosition();
    }

    // The next frame's step carries each object along with its body.
    Frame();
    for (int i = 0; i < 2; ++i) {
        const Math::Point2D& body = physics->GetRigidBody(loaded[i]->GetPhysicsId())->GetPosition();
        // The comparison is exact because the object takes over the body's position and does not
        // compute one of its own.
        EXPECT_EQ(loaded[i]->GetPositionX(), body.x) << i;
        EXPECT_EQ(loaded[i]->GetPositionY(), body.y) << i;
    }
    EXPECT_GT(loaded[0]->GetPositionX(), before[0].x);
    EXPECT_LT(loaded[1]->GetPositionY(), before[1].y);
}

// Notes, in every frame before the collision pass (that is, right after a
// save or a load), the current level's stream and the partner each sprite's
// rectangle hits point to.
class HitGame : public GameTest::TestGame {
public:
    using TestGame::TestGame;
    void PreUpdate(float dt) override {
        TestGame::PreUpdate(dt);
        Core::MemoryFile file;
        file.WriteObject(GetCurrentLevel());
        levelStream.assign(file.GetData(), file.GetData() + file.GetSize());
        // Emptied each frame, so after Frame() the list describes that frame alone and does not
        // add up over several.
        partners.clear();
        std::vector<Core::Object*> objects;
        GetCurrentLevel()->GetGameObjects(objects);
        for (Core::Object* object : objects) {
            // Objects that are not sprites give null here and are skipped, as are sprites without
            // query results: the loop condition tests the pointer first.
            const auto* sprite = dynamic_cast<Quarrow::Sprite*>(object);
            const Collision2D::CollisionResults* results = sprite ? sprite->GetCollisionQuery().GetResults() : nullptr;
            for (int32_t i = 0; results && i < results->rectangleHits.GetCurrentNumber(); ++i)
                partners.push_back({sprite, results->rectangleHits.GetEntry(i).gameObject});
        }
    }
    std::vector<uint8_t> levelStream;
    std::vector<std::pair<const Quarrow::GameObject*, const Quarrow::GameObject*>> partners;
};

// Two overlapping sprites hit each other: the level's stream ends with each
// one's partner, the load points the hits at the loaded sprites and writes
// the same stream again, and a save cut inside those partners is refused.
TEST_F(SaveFixture, SpritesKeepTheirCollisionPartnersAcrossASave) {
    factory = new ("Quarrow_GameSaveTest", __LINE__) GameTest::TestFactory(log);
    game = new ("Quarrow_GameSaveTest", __LINE__) HitGame(factory, log, 0);
    auto* hits = static_cast<HitGame*>(game.Get());
    game->Update();
    auto* actor = new Collision2D::CollisionActor();
    auto* animation = new Collision2D::CollisionAnimation();
    auto* frame = new Collision2D::CollisionFrame();
    frame->SetBoundingRectangle(Collision2D::QwRect(5, -5, 5, -5), true);
    animation->AddCollisionFrame(frame);
    actor->AddCollisionAnimation(animation);
    game->AddCollisionAsset(actor);
    std::vector<Collision2D::CollisionActor*> assets;
    game->GetCollisionAssets(assets);
    // A layer with a collision layer of its own, unlike the factory's.
    auto* layer = new ("Quarrow_GameSaveTest", __LINE__) Quarrow::Layer(0.0f);
    layer->SetCollisionProperties(Math::Point2D(-64.0f, -64.0f), 4, 4, 32);
    game->GetCurrentLevel()->AddLayer(layer);
    Core::SmartPointer<Quarrow::SpriteAnimation> look =
        new ("Quarrow_GameSaveTest", __LINE__) Quarrow::SpriteAnimation("none.png", 1, 1, {0.1f});
    Quarrow::Sprite* sprites[2];
    for (Quarrow::Sprite*& sprite : sprites) {
        sprite = new ("Quarrow_GameSaveTest", __LINE__) Quarrow::Sprite({look});
        sprite->SetName(sprite == sprites[0] ? "a" : "b");
        auto* object = new Collision2D::DynamicObject();
        object->AddCollisionData(actor, 0, 0);
        object->SetCanCollid(0, true);
        sprite->AddCollision(object, layer->GetCollisionId());
        // The new actor was added last, so its index is one less than the number of assets.
        sprite->SetCollisionActorIndex(static_cast<int32_t>(assets.size() - 1));
        layer->AddGameObject(sprite);
    }
    // Rectangles are tested while the objects move: they pass through each other.
    for (float step : {0.0f, 1.0f, 2.0f}) {
        sprites[0]->SetPositionXY(step, 0.0f);
        sprites[1]->SetPositionXY(2.0f - step, 0.0f);
        Frame();
    }

    const std::string slot = saves.Unique("hits");
    game->RequestSave(slot);
    Frame();
    // One hit for each sprite. The ids of the two partners are then joined in the order of the
    // sprites, which is the order in which the level's stream must end.
    ASSERT_EQ(hits->partners.size(), 2u);
    std::vector<uint8_t> partnerIds;
    for (const auto& hit : hits->partners) {
        ASSERT_NE(hit.second, nullptr);
        EXPECT_NE(hit.second, hit.first);
        const std::vector<uint8_t> id = NetTest::U32(hit.second->GetID());
        partnerIds.insert(partnerIds.end(), id.begin(), id.end());
    }
    // Noted in the saving frame right after the save was written, so these are the bytes the file
    // should hold for the level. The search further down relies on that.
    const std::vector<uint8_t> saved = hits->levelStream;
    ASSERT_GT(saved.size(), partnerIds.size());
    EXPECT_TRUE(std::equal(partnerIds.begin(), partnerIds.end(), saved.end() - static_cast<long>(partnerIds.size())));

    game->GoToLevel("second");
    Frame();
    game->RequestLoad(slot);
    Frame();
    // Comparing the streams checks the whole level at once: whatever the load lost or changed
    // would make the second writing differ from the first.
    EXPECT_EQ(hits->levelStream, saved);
    std::vector<Core::Object*> loaded;
    game->GetCurrentLevel()->GetGameObjects(loaded);
    ASSERT_EQ(loaded.size(), 2u);
    ASSERT_EQ(hits->partners.size(), 2u);
    const auto object = [&loaded](size_t i) { return static_cast<const Quarrow::GameObject*>(loaded[i]); };
    // Both lists follow the level's object order, so entry 0 belongs to the first loaded object.
    // Comparing addresses shows that the hits lead to the loaded sprites and not to those from
    // before the save.
    EXPECT_EQ(hits->partners[0], std::make_pair(object(0), object(1)));
    EXPECT_EQ(hits->partners[1], std::make_pair(object(1), object(0)));

    // The partners lie at the end of the level inside the save file.
    const std::vector<uint8_t> file = SaveFolder::Read(slot);
    const auto level = std::search(file.begin(), file.end(), saved.begin(), saved.end());
    ASSERT_NE(level, file.end());
    const size_t blockEnd = static_cast<size_t>(level - file.begin()) + saved.size();
    const std::string cut = saves.Unique("hits_cut");
    // The two ids take 8 bytes, so the lengths run from one byte of them kept to seven. Everything
    // before the partners is complete, which means the refusal can only come from this last block.
    for (size_t length = blockEnd - partnerIds.size() + 1; length < blockEnd; ++length) {
        SaveFolder::Write(cut, std::vector<uint8_t>(file.begin(), file.begin() + static_cast<long>(length)));
        game->RequestLoad(cut);
        Frame();
        EXPECT_EQ(game->GetCurrentLevel()->GetName(), "first") << length;
        // The saved level had the extra layer added above. A single layer shows that the factory's
        // fresh level is in place.
        EXPECT_EQ(game->GetCurrentLevel()->GetLayersCount(), 1u) << length;
        EXPECT_EQ(game->GetCurrentLevel()->GetLayer(0)->GetGameObjectsCount(), 0u) << length;
    }
}

// ---- Replay files ----------------------------------------------------------------------

TEST(ReplayFile, FramesRoundTripAndAnIdleFrameTakesFourteenBytes) {
    std::vector<Quarrow::ReplayFrame> frames(3);
    frames[0].timeStep = 0.016f;
    frames[0].mouseHeader.x = -7;
    frames[0].mouseHeader.y = 12;
    frames[1].keyboardPresent = true;
    frames[1].keys = {34, 255};
    frames[1].keyStates = {{1, 1, 1, 1, 0}, {0, 0, 0, 0, 1}};
    frames[1].mousePresent = true;
    frames[1].buttons = {2};
    frames[1].buttonStates = {{1, 0, 1, 0, 0}};
    Core::MemoryFile idle;
    // The last argument limits how many frames are written, so only the first of the three goes
    // into this file. Its 14 bytes are two flags of one byte, two mouse coordinates and a time
    // step of four bytes each; absent devices take no more than their flag.
    Quarrow::WriteReplayFrames(idle, frames, 1);
    EXPECT_EQ(idle.GetSize(), 4u + 14u);

    Core::MemoryFile file;
    Quarrow::WriteReplayFrames(file, frames, 3);
    // Starts with one frame already in the list, because reading appends: 1 + 3 gives 4, and frame
    // i of the file is found at i + 1.
    std::vector<Quarrow::ReplayFrame> read(1);
    ASSERT_TRUE(Quarrow::ReadReplayFrames(file, read));
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[1].timeStep, 0.016f);
    EXPECT_EQ(read[1].mouseHeader.x, -7);
    EXPECT_EQ(read[1].mouseHeader.y, 12);
    EXPECT_EQ(read[2].keys, frames[1].keys);
    EXPECT_EQ(read[2].keyStates, frames[1].keyStates);
    EXPECT_EQ(read[2].buttons, frames[1].buttons);
    EXPECT_EQ(read[2].buttonStates, frames[1].buttonStates);
    EXPECT_FALSE(read[3].keyboardPresent);
}

TEST(ReplayFile, MalformedFilesAreRefusedWhole) {
    // Writes one record by hand, so that its counts can contradict each other: keyboard flag, key
    // count, key codes, state count, five bytes per state, then the same for a single mouse
    // button, and at last the two coordinates and the time step.
    const auto record = [](Core::MemoryFile& file, uint32_t keys, uint32_t states, uint8_t button) {
        file << static_cast<uint8_t>(1) << keys;
        for (uint32_t i = 0; i < keys; ++i)
            file << static_cast<uint8_t>(i);
        file << states;
        for (uint32_t i = 0; i < states * 5; ++i)
            file << static_cast<uint8_t>(1);
        file << static_cast<uint8_t>(1) << static_cast<uint32_t>(1) << button << static_cast<uint32_t>(1);
        for (int i = 0; i < 5; ++i)
            file << static_cast<uint8_t>(0);
        file << int32_t{3} << int32_t{4} << 0.02f;
    };
    // The count is what the file claims to contain; exactly one record follows in each case. The
    // cut is the number of bytes taken off the end, so 5 removes the time step and the last byte
    // of the second coordinate.
    struct Case {
        const char* name;
        uint32_t count, keys, states;
        uint8_t button;
        size_t cut;
    } cases[] = {
        {"valid", 1, 2, 2, 2, 0},          {"key and state counts differ", 1, 2, 3, 0, 0},
        {"button index 3", 1, 1, 1, 3, 0}, {"count beyond the file", 0xFFFFFFFFu, 1, 1, 0, 0},
        {"cut record", 1, 2, 2, 0, 5},     {"second record missing", 2, 1, 1, 0, 0},
    };
    for (const Case& test : cases) {
        Core::MemoryFile file;
        file << test.count;
        record(file, test.keys, test.states, test.button);
        std::vector<uint8_t> bytes = Bytes(file);
        bytes.resize(bytes.size() - test.cut);
        Core::MemoryFile input(bytes.data(), bytes.size());
        // The two frames already in the list must survive a refusal unchanged in number: a valid
        // file gives 3, any other leaves 2, with nothing half read.
        std::vector<Quarrow::ReplayFrame> frames(2);
        const bool valid = std::string(test.name) == "valid";
        EXPECT_EQ(Quarrow::ReadReplayFrames(input, frames), valid) << test.name;
        EXPECT_EQ(frames.size(), valid ? 3u : 2u) << test.name;
    }
}

// ---- Replays in the game ----------------------------------------------------------------
// One test, under the replay lock: every playback writes the one
// "gameSaved_OnReplayStart" file.

TEST_F(SaveFixture, RecordedInputPlaysBackWithItsStepsAndTheWorldComesBack) {
    // Declared after the lock, the shared file goes before the lock does.
    SaveTest::ReplayLock lock;
    SaveFolder shared;
    shared.Adopt("gameSaved_OnReplayStart");
    BuildMover();
    game->Update();
    AddObject("mover");
    Frame();
    const uint8_t right = Input::VirtualKeyFromKeyCode(Input::kKeyRight);
    const std::string run = saves.Unique("run");
    saves.Adopt(run + "_gameSaved");
    saves.Adopt(run + "_replayData");

    game->ReplayRecordingStart(run);
    Mover()->positions.clear();
    Mover()->steps.clear();
    for (int i = 0; i < 100; ++i) {
        // Releases the key in each fourth frame, so the recording holds presses and releases and
        // not just one key held down throughout.
        input.SetKey(right, i % 4 != 3);
        Frame();
    }
    input.SetKey(right, false);
    game->ReplayRecordingStop();
    Frame();
    EXPECT_FALSE(game->IsRecording());
    const std::vector<uint8_t> data = SaveFolder::Read(run + "_replayData");
    ASSERT_GE(data.size(), 4u);
    // The count is stored with its lowest byte first. The 100 frames give 99 records, which belong
    // to the first 99 noted frames, so the last frame's entries are left out of the comparison
    // below.
    EXPECT_EQ(data[0] | data[1] << 8 | data[2] << 16 | data[3] << 24, 99);
    const std::vector<float> recordedPositions(Mover()->positions.begin(), Mover()->positions.begin() + 99);
    const std::vector<float> recordedSteps(Mover()->steps.begin(), Mover()->steps.begin() + 99);
    // Guards against a run in which nothing moved, where equal positions would prove nothing. The
    // key is down in 75 of the 99 frames, which gives about 7.5 units even with steps of 1 ms.
    ASSERT_GT(recordedPositions.back(), 1.0f);

    // The world moves on, then the playback runs the 99 frames.
    input.SetKey(right, true);
    Frame();
    Frame();
    input.SetKey(right, false);
    Frame();
    // This is the position the playback has to restore. The frames just run have taken it past the
    // end of the recording, so the two cannot be confused.
    const float before = Mover()->FindMover()->GetPositionX();
    game->ReplayStart(run);
    Mover()->positions.clear();
    Mover()->steps.clear();
    for (int i = 0; i < 99; ++i) {
        // Checked before each frame, so the playback must last through all 99 and be over right
        // after the last one.
        EXPECT_TRUE(game->IsPlaying()) << i;
        Frame();
    }
    EXPECT_FALSE(game->IsPlaying());
    // Exact equality is possible because a playback starts from the recording's own save and takes
    // the time steps from the records instead of the clock.
    EXPECT_EQ(Mover()->positions, recordedPositions);
    EXPECT_EQ(Mover()->steps, recordedSteps);
    // The world from before the playback comes back one frame after the playback has ended, so the
    // position is compared only after this frame.
    Frame();
    EXPECT_EQ(Mover()->FindMover()->GetPositionX(), before);

    // Escape ends the playback in its frame without using a record.
    game->ReplayStart(run);
    Frame();
    ASSERT_TRUE(game->IsPlaying());
    const float played = Mover()->FindMover()->GetPositionX();
    input.SetKey(Input::VirtualKeyFromKeyCode(Input::kKeyEscape), true);
    Frame();
    EXPECT_FALSE(game->IsPlaying());
    // In the frame with Escape the mover stays where the last record left it. The old world
    // returns in the frame after that.
    EXPECT_EQ(Mover()->FindMover()->GetPositionX(), played);
    input.SetKey(Input::VirtualKeyFromKeyCode(Input::kKeyEscape), false);
    Frame();
    EXPECT_EQ(Mover()->FindMover()->GetPositionX(), before);

    // No recording starts during a playback.
    game->ReplayStart(run);
    Frame();
    game->ReplayRecordingStart(saves.Unique("ignored"));
    EXPECT_FALSE(game->IsRecording());
    game->ReplayStop();
    Frame();

    // A playback started while recording drops the frames; the recording
    // ends once the playback has started.
    const std::string second = saves.Unique("second");
    saves.Adopt(second + "_gameSaved");
    game->ReplayRecordingStart(second);
    Frame();
    Frame();
    ASSERT_FALSE(game->GetReplayFrames().empty());
    game->ReplayStart(run);
    // The frames are dropped within the call, while the recording flag stays set until the next
    // frame.
    EXPECT_TRUE(game->GetReplayFrames().empty());
    EXPECT_TRUE(game->IsRecording());
    Frame();
    EXPECT_FALSE(game->IsRecording());
    EXPECT_TRUE(game->IsPlaying());
    game->ReplayStop();
    Frame();

    // A recording stopped before its first frame writes no frames.
    const std::string empty = saves.Unique("empty");
    saves.Adopt(empty + "_gameSaved");
    saves.Adopt(empty + "_replayData");
    game->ReplayRecordingStart(empty);
    game->ReplayRecordingStop();
    Frame();
    // The file is written even without frames and then consists of the four-byte count alone.
    EXPECT_EQ(SaveFolder::Read(empty + "_replayData"), (std::vector<uint8_t>{0, 0, 0, 0}));

    // Playback of no frames stops at once and brings the world back.
    game->RequestSave(empty + "_gameSaved");
    Frame();
    game->ReplayStart(empty);
    Frame();
    EXPECT_FALSE(game->IsPlaying());

    // A missing or malformed "_replayData" ends the playback before anything
    // is saved or loaded; a missing "_gameSaved" after the starting save.
    const std::string orphan = saves.Unique("orphan");
    saves.Adopt(orphan + "_replayData");
    SaveFolder::Write(orphan + "_replayData", SaveFolder::Read(run + "_replayData"));
    const std::string bad = saves.Unique("bad");
    saves.Adopt(bad + "_replayData");
    saves.Adopt(bad + "_gameSaved");
    SaveFolder::Write(bad + "_gameSaved", SaveFolder::Read(run + "_gameSaved"));
    // Laid out like the records above: one record, keyboard present, one key with code 7, then a
    // state count of 2. The counts differ, so the file is refused before the states are reached.
    SaveFolder::Write(bad + "_replayData", {1, 0, 0, 0, 1, 1, 0, 0, 0, 7, 2, 0, 0, 0});
    struct Case {
        std::string name;
        bool startSaveWritten;
    } cases[] = {{"absent_" + std::to_string(getpid()), false}, {bad, false}, {orphan, true}};
    for (const Case& test : cases) {
        // Removed before each case, so that finding the file afterwards means this very case wrote
        // it.
        std::remove(SaveFolder::PathOf("gameSaved_OnReplayStart").c_str());
        Frame();
        const size_t start = log.size();
        game->ReplayStart(test.name);
        Frame();
        EXPECT_FALSE(game->IsPlaying()) << test.name;
        EXPECT_EQ(SaveFolder::Exists("gameSaved_OnReplayStart"), test.startSaveWritten) << test.name;
        // Not even the orphan, whose starting save is written, may end the running level, because
        // there is nothing to load in its place.
        EXPECT_FALSE(LoggedSince(start, "level0.OnEnd")) << test.name;
    }
}

// ---- Listings -------------------------------------------------------------------------------

TEST(SaveListing, ReplaysAndSavedGamesOfAFolderSortedWithoutFolders) {
    // Must be a writable array, since mkdtemp() replaces the six X characters in place with the
    // name it has chosen.
    char pattern[] = "/tmp/quarrow_saves_XXXXXX";
    const std::string folder = mkdtemp(pattern);
    // An empty folder and one that does not exist both give an empty list and not an error.
    EXPECT_TRUE(Quarrow::Game::ListFiles(folder).empty());
    EXPECT_TRUE(Quarrow::Game::ListFiles(folder + "/missing").empty());

    const std::vector<std::string> files = {"slot",          "A_replayData", "b_REPLAYDATA", "c_replaydata_Replaydata",
                                            "x_gameSaved",   "gameSaved_OnReplayStart"};
    for (const std::string& name : files)
        std::fclose(std::fopen((folder + "/" + name).c_str(), "wb"));
    // A folder whose name looks like a replay; it must not appear in the listing.
    mkdir((folder + "/sub_replayData").c_str(), 0755);

    const std::vector<std::string> listed = Quarrow::Game::ListFiles(folder);
    // The order is by character code, so capital letters come before small ones: "A" is 65 and "b"
    // is 98.
    EXPECT_EQ(listed, (std::vector<std::string>{"A_replayData", "b_REPLAYDATA", "c_replaydata_Replaydata",
                                                "gameSaved_OnReplayStart", "slot", "x_gameSaved"}));
    // The suffix is recognised in any mix of capitals and small letters and is cut off once, at
    // the end only: "c_replaydata_Replaydata" keeps its first part.
    EXPECT_EQ(Quarrow::Game::ReplayNames(listed), (std::vector<std::string>{"A", "b", "c_replaydata"}));
    // Leaves out the input data and the save that belongs to a recording, "x_gameSaved". The
    // playback's starting save stays in, because it has that word at the front and not as a
    // suffix.
    EXPECT_EQ(Quarrow::Game::SavedGameNames(listed), (std::vector<std::string>{"gameSaved_OnReplayStart", "slot"}));

    // The files go first, then the inner folder, since rmdir() removes only empty folders.
    for (const std::string& name : files)
        std::remove((folder + "/" + name).c_str());
    rmdir((folder + "/sub_replayData").c_str());
    rmdir(folder.c_str());
}

}  // namespace
