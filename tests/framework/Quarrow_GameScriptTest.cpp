// The "Game" table: its rows in order, and the answers of the rows that do
// more than forward.

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "NetTestSupport.h"

namespace {

using GameTest::GameFixture;

class GameScriptFixture : public GameFixture {
protected:
    // Runs the code with the global "game" and answers the values it
    // returns, as strings ("nil" for nothing, type names for userdata).
    std::vector<std::string> Results(const std::string& code) {
        // The script state is shared with the engine and outlives a single call, so this helper
        // has to undo what it puts there: the global "game" and the stack slots. Other globals a
        // chunk sets, such as "first" and "second" in the session test below, stay for the next
        // call.
        lua_State* state = Quarrow::ScriptEngine::GetMainState();
        game->PushToScript(state);
        lua_setglobal(state, "game");
        // The stack height before the chunk is the base for its answers: whatever lies above it
        // afterwards was returned. With a height of 2 and three returned values, the loop reads
        // slots 3 to 5.
        const int top = lua_gettop(state);
        std::vector<std::string> results;
        // luaL_dostring keeps every returned value on the stack, or just an error message when the
        // chunk fails. A failure also yields an empty list, but it is already recorded as a test
        // failure, so it can't pass for a call that returned nothing.
        if (luaL_dostring(state, code.c_str()) != 0) {
            ADD_FAILURE() << lua_tostring(state, -1);
        } else {
            for (int i = top + 1; i <= lua_gettop(state); ++i) {
                // Booleans come first because lua_tostring gives null for them, and a std::string
                // must not be built from null. lua_tostring turns a number into a string in its
                // own slot, which is harmless here since the slots are dropped below. A nil
                // reaches the last branch and reads "nil".
                if (lua_type(state, i) == LUA_TBOOLEAN)
                    results.push_back(lua_toboolean(state, i) ? "true" : "false");
                else if (lua_isnumber(state, i) || lua_isstring(state, i))
                    results.push_back(lua_tostring(state, i));
                else
                    results.push_back(luaL_typename(state, i));
            }
        }
        // Drops the answers or the error message alike, so both paths leave the stack as they
        // found it.
        lua_settop(state, top);
        // Without this the global would still name the game after a test has dropped it.
        lua_pushnil(state);
        lua_setglobal(state, "game");
        return results;
    }
    using Strings = std::vector<std::string>;
};

TEST(GameScriptTable, RowsComeInTheirFixedOrder) {
    const std::vector<std::string> expected = {
        "ObjectFunction", "SetTitle", "GetTitle", "SetIcon", "GetIcon", "GetDirectory", "GetExecutableName",
        "GetExecutableNameNoExtension", "GetCurrentLevel", "GetCurrentLevelIndex", "GetLevelsCount", "GoToLevel",
        "GoToNextLevel", "GoToPreviousLevel", "GoToLastLevel", "GoToFirstLevel", "GoToStartingLevel",
        "RestartLevel", "Save", "Load", "GetCollisionEngine", "GetPhysicsEngine", "GetSoundEngine",
        "GetNetworkEngine", "GetSceneGraph", "SetMasterVolume", "GetMasterVolume", "GetResolutionWidth",
        "GetResolutionHeight", "AddCollisionAssets", "GetCollisionAssets", "NetworkStart", "NetworkShutdown",
        "HostNetworkGame", "JoinNetworkGame", "IsNetworkGame", "IsServer", "GetOnlineSessionsCount",
        "GetOnlineSession", "ReplayRecordingStart", "ReplayRecordingStop", "ReplayStart", "ReplayStop",
        "SetDesiredFrameRate", "LockFrameRate", "IsFrameRateLocked", "GetDesiredFrameRate", "GetCurrentFrameRate",
        "GetKeyboard", "GetMouse", "SetVSync", "IsVSync", "ToggleFullScreen", "IsFullScreen",
        "AutoToggleFullScreen", "Exit", "GetReplayFiles", "GetSavedGames", "SetOneWayCollision",
        "AddManagedObject"};
    std::vector<std::string> rows;
    // Entry 0 carries the name of the table itself, so the rows start at entry 1 and run up to the
    // entry without a name.
    EXPECT_STREQ(Quarrow::Game::scriptMethods[0].name, "Game");
    for (const ScriptMethodEntry* entry = Quarrow::Game::scriptMethods + 1; entry->name; ++entry) {
        rows.push_back(entry->name);
        EXPECT_NE(entry->function, nullptr) << entry->name;
    }
    // Comparing whole lists makes a moved, added, removed or renamed row fail, not just a missing
    // one.
    EXPECT_EQ(rows, expected);
}

TEST_F(GameScriptFixture, RowsAnswerAsTheGameDoes) {
    Build();
    // Before the first frame: the count is known, the level is not.
    EXPECT_EQ(Results("return game:GetLevelsCount()"), Strings{"3"});
    // An empty list means that the call returned no value at all, which differs from a returned
    // nil: that would read {"nil"}.
    EXPECT_EQ(Results("return game:GetCurrentLevel()"), Strings{});
    game->Update();
    EXPECT_EQ(Results("return game:GetCurrentLevel()"), Strings{"userdata"});

    // The cases share one game and run from top to bottom, so each sees what the ones before it
    // set. 50 is cut to the highest volume, 10, and the second case still reads 10 because a call
    // without an argument changes nothing. Moving the cases can change their answers.
    const struct {
        const char* code;
        // Holds one string for each returned value. {"0"} for the session count together with
        // GetOnlineSession(0) means that the second call added nothing: the last call in a return
        // list contributes as many values as it has, here none.
        Strings expected;
    } cases[] = {
        {"game:SetMasterVolume(50); return game:GetMasterVolume()", {"10"}},
        {"game:SetMasterVolume(); return game:GetMasterVolume()", {"10"}},
        {"return game:GetSoundEngine()", {}},
        {"return game:GetSceneGraph()", {}},
        {"return game:HostNetworkGame('session', 'player', '', 4)", {"false"}},
        {"return game:HostNetworkGame('session', 'player', '')", {}},
        {"return game:NetworkShutdown()", {"false"}},
        {"return game:IsNetworkGame(), game:IsServer()", {"false", "false"}},
        {"return game:GetOnlineSessionsCount(), game:GetOnlineSession(0)", {"0"}},
        {"return game:GetResolutionWidth(), game:GetResolutionHeight()", {"64", "48"}},
        {"game:SetTitle('Scripted'); return game:GetTitle()", {"Scripted"}},
        {"return #game:GetCollisionAssets()", {"1"}},
        {"return game:GetCurrentLevelIndex()", {"0"}},
        {"game:LockFrameRate(true); return game:IsFrameRateLocked()", {"true"}},
        {"game:SetDesiredFrameRate(40); return game:GetDesiredFrameRate()", {"40"}},
        {"return game:GetKeyboard() ~= nil, game:GetMouse() ~= nil", {"true", "true"}},
        {"return game:GetPhysicsEngine() ~= nil, game:GetCollisionEngine() ~= nil", {"true", "true"}},
        {"return game:ObjectFunction('anything', 1)", {}},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Results(test.code), test.expected) << test.code;

    Results("game:SetOneWayCollision(true)");
    EXPECT_TRUE(game->IsOneWayContact());
    // ReplayStop comes after the recording has started and must not end it, as the next check
    // shows.
    Results("game:ReplayRecordingStart('x_never_saved'); game:ReplayStop()");
    EXPECT_TRUE(game->IsRecording());
    // No answer is compared, but Results still reports a script error, so Save without an argument
    // has to run through without raising one.
    Results("game:Save()");
}

TEST_F(GameScriptFixture, EverySessionCopyIsAScriptsOwnAndTheCollectorFreesIt) {
    Build();
    lua_State* state = Quarrow::ScriptEngine::GetMainState();
    // Copies left as garbage by earlier scripts are freed first. Otherwise they would be part of
    // the count below and could vanish in the middle of the test.
    lua_gc(state, LUA_GCCOLLECT, 0);
    const uint32_t before = Quarrow::QwBroadcast::GetLiveScriptCopies();
    Quarrow::Announcement announcement;
    announcement.sessionName = "Session";
    announcement.networkID = "Velmora";
    announcement.maximumPlayers = 8;
    announcement.currentPlayers = 2;
    announcement.passwordProtected = 1;
    Quarrow::QwBroadcast session(announcement);
    // Pushing the same session twice has to give two separate userdata. lua_rawequal compares them
    // by identity, without asking a metamethod that might call equal contents the same.
    session.PushToScript(state);
    session.PushToScript(state);
    EXPECT_FALSE(lua_rawequal(state, -1, -2));
    Quarrow::QwBroadcast* copy = Quarrow::QwBroadcast::FromScript(state, -1);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &session);
    EXPECT_EQ(copy->GetHostName(), "Session");
    // Takes the upper copy off the stack into a global, while the lower one stays on the stack.
    // Each is therefore still reachable when the live copies are counted as two more than before.
    lua_setglobal(state, "session");
    FrameworkTest::RunCode(state,
                           "name, id, most, players, locked = session:GetHostName(), session:GetNetworkID(), "
                           "session:GetSessionMaxPlayers(), session:GetSessionPlayersNumber(), "
                           "session:IsPasswordProtected()");
    EXPECT_EQ(FrameworkTest::ScriptString(state, "name"), "Session");
    EXPECT_EQ(FrameworkTest::ScriptString(state, "id"), "Velmora");
    EXPECT_EQ(FrameworkTest::ScriptNumber(state, "most"), 8.0);
    EXPECT_EQ(FrameworkTest::ScriptNumber(state, "players"), 2.0);
    EXPECT_EQ(Quarrow::QwBroadcast::GetLiveScriptCopies(), before + 2);
    // Lets go of the first copy, and the next line of the second. Only then may the full
    // collection bring the count back to where it started.
    lua_pop(state, 1);
    FrameworkTest::RunCode(state, "session = nil; name = nil; id = nil");
    lua_gc(state, LUA_GCCOLLECT, 0);
    EXPECT_EQ(Quarrow::QwBroadcast::GetLiveScriptCopies(), before);
}

// The game's own LAN settings on the loopback network: "NetworkStart" listens
// on the fixed announcement port, the sessions of the game's network ID are
// listed in the order heard, each "GetOnlineSession" call gives a copy of its
// own, and the started client may turn host.
TEST_F(GameScriptFixture, NetworkStartListsItsSessionsAndEachCallCopiesOne) {
    NetTest::UseLoopback();
    Build();
    game->Update();
    // Port 3000 is the same for every run on the machine. The process ID in the network ID and the
    // session names keeps runs at the same time from listing each other's sessions.
    const std::string pid = std::to_string(getpid());
    const std::string id = "velmora_script_" + pid;
    // A started network is not yet a network game: the session exists, as checked below, but the
    // game has neither hosted nor joined.
    EXPECT_EQ(Results("game:NetworkStart('" + id + "'); return game:IsNetworkGame()"), Strings{"false"});
    Quarrow::QwNet* net = game->GetNetworkEngine();
    ASSERT_NE(net->GetSession(), nullptr);
    EXPECT_EQ(net->GetNetworkID(), id);

    // Hosts on 127.0.0.1 announce on port 3000, one after the other; a session
    // of another game is heard but not listed.
    std::vector<std::unique_ptr<NetTest::RawPeer>> beacons;
    const auto announce = [&beacons](const std::string& name, const std::string& networkId, uint16_t port) {
        Quarrow::Announcement announcement;
        announcement.address = Network::NetAddress("127.0.0.1", port);
        announcement.maximumPlayers = 4;
        announcement.currentPlayers = 1;
        announcement.sessionName = name;
        announcement.networkID = networkId;
        std::vector<uint8_t> bytes;
        announcement.Write(bytes);
        // The peer is kept in the vector so that it lives on after the lambda returns and the
        // earlier hosts stay around while later ones start. Growing the vector moves the pointers,
        // not the peers.
        beacons.push_back(std::make_unique<NetTest::RawPeer>());
        return beacons.back()->session->StartBroadcast(3000, 1, 10, 0, bytes.data(),
                                                       static_cast<uint32_t>(bytes.size()), 0);
    };
    const auto frames = [this]() { game->Update(); };
    // The foreign host starts first. Were it listed, it would take index 0 and push the others up,
    // and index 2 would no longer hold the third name.
    ASSERT_TRUE(announce("other_" + pid, "another_game_" + pid, 4000));
    const std::string names[3] = {"zero_" + pid, "one_" + pid, "two_" + pid};
    // Each host must be listed before the next one starts. Starting all three at once would leave
    // the order in which they are heard, and so their indexes, to chance.
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(announce(names[i], id, static_cast<uint16_t>(4001 + i)));
        ASSERT_TRUE(NetTest::Until([this, i]() { return game->GetOnlineSessions().size() == i + 1; }, frames)) << i;
    }
    EXPECT_EQ(Results("return game:GetOnlineSessionsCount()"), Strings{"3"});

    lua_State* state = Quarrow::ScriptEngine::GetMainState();
    lua_gc(state, LUA_GCCOLLECT, 0);
    const uint32_t live = Quarrow::QwBroadcast::GetLiveScriptCopies();
    // 2.6 is cut to index 2; rounding it to 3 would find nothing. The brackets around the last
    // call force exactly one value, so a call that returns nothing shows up as "nil" instead of
    // shortening the list.
    EXPECT_EQ(Results("first = game:GetOnlineSession(2.6); second = game:GetOnlineSession(2.6); "
                      "return rawequal(first, second), first:GetHostName(), second:GetHostName(), "
                      "(game:GetOnlineSession(3))"),
              (Strings{"false", names[2], names[2], "nil"}));
    // Just the two sessions found were copied; the request past the end made no copy.
    EXPECT_EQ(Quarrow::QwBroadcast::GetLiveScriptCopies(), live + 2);

    // Turned host, the game is a server; the copies outlive the list.
    EXPECT_EQ(Results("return game:HostNetworkGame('host_" + pid + "', 'me', '', 4)"), Strings{"true"});
    EXPECT_EQ(Results("return game:IsNetworkGame(), game:IsServer()"), (Strings{"true", "true"}));
    // There is a network game to shut down this time, so the answer is true, while the game
    // without a network above answers false.
    EXPECT_EQ(Results("return game:NetworkShutdown()"), Strings{"true"});
    game->Update();
    EXPECT_EQ(Results("return game:GetOnlineSessionsCount()"), Strings{"0"});
    // The list is empty by now, so the name can only come from the script's own copy.
    EXPECT_EQ(Results("return first:GetHostName()"), Strings{names[2]});
    Results("first = nil; second = nil");
    lua_gc(state, LUA_GCCOLLECT, 0);
    EXPECT_EQ(Quarrow::QwBroadcast::GetLiveScriptCopies(), live);
}

}  // namespace
