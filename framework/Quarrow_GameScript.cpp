// The "Game" table: the methods level and object scripts call on the game.

#include "Collision_Actor.h"
#include "Lua_ScriptEngine.h"
#include "Quarrow_Game.h"
#include "Quarrow_ScriptArguments.h"

namespace Quarrow {

namespace {

// Fixed settings of the LAN games the scripts start.
constexpr int32_t kPumpMaximumMs = 5;
// NetworkStart and HostNetworkGame pass the same pump times, rate and ports, so a change here
// reaches clients and hosts alike.
constexpr int32_t kPumpIdleMs = 3;
constexpr uint32_t kSyncRate = 60;
constexpr uint16_t kBroadcastPort = 3000;
constexpr uint16_t kHostStreamPort = 0;
// The scope and the interval are used by the host alone, when it opens its session.
constexpr int32_t kAnnouncementScope = 1;
constexpr float kAnnouncementInterval = 0.25f;

namespace rows {

// Lua copies the text, so a temporary string may be passed. The copy ends at the first zero byte.
// The value returned here and in the rows below is the number of results left on the Lua stack.
int PushString(lua_State* state, const std::string& text) {
    lua_pushstring(state, text.c_str());
    return 1;
}

int PushBool(lua_State* state, bool value) {
    lua_pushboolean(state, value);
    return 1;
}

// A table of the strings indexed 1, 2, ...; nothing for an empty list.
int PushNameTable(lua_State* state, const std::vector<std::string>& names) {
    // Zero results read as nil in the script, so a script has to test for nil before it walks the
    // list.
    if (names.empty())
        return 0;
    // The table is created with room for all names. lua_rawseti then takes the pushed string off
    // the stack and stores it in the table below it, hence the index -2; names[0] lands at 1.
    lua_createtable(state, static_cast<int>(names.size()), 0);
    for (size_t i = 0; i < names.size(); ++i) {
        lua_pushstring(state, names[i].c_str());
        lua_rawseti(state, -2, static_cast<int>(i + 1));
    }
    return 1;
}

// Runs the game operation with the script's first argument as a string;
// nothing without one.
template <void (Game::*Operation)(const std::string&)>
int WithName(Game* game, lua_State* state) {
    // The operation is a template parameter, so each use yields a plain function with an address
    // of its own that can stand in the method table. luaL_checkstring accepts a number as well and
    // raises a Lua error for other types, in which case the operation is not called.
    if (HasArguments(state, 1))
        (game->*Operation)(luaL_checkstring(state, 1));
    return 0;
}

// For operations without arguments; whatever the script passes is ignored.
template <void (Game::*Operation)()>
int Run(Game* game, lua_State*) {
    (game->*Operation)();
    return 0;
}

// A call without an argument leaves the title alone instead of raising an error, the pattern most
// setters here follow.
int SetTitle(Game* game, lua_State* state) {
    if (HasArguments(state, 1))
        game->SetTitle(luaL_checkstring(state, 1));
    return 0;
}

int GetTitle(Game* game, lua_State* state) { return PushString(state, game->GetTitle()); }

int SetIcon(Game* game, lua_State* state) {
    if (HasArguments(state, 1))
        game->SetIcon(luaL_checkstring(state, 1));
    return 0;
}

int GetIcon(Game* game, lua_State* state) { return PushString(state, game->GetIcon()); }
// This row and the next two call static functions of Game, so the instance stays unnamed.
int GetDirectory(Game*, lua_State* state) { return PushString(state, Game::GetDirectory()); }
int GetExecutableName(Game*, lua_State* state) { return PushString(state, Game::GetExecutableName()); }
int GetExecutableNameNoExtension(Game*, lua_State* state) {
    return PushString(state, Game::GetExecutableNameNoExtension());
}
int GetCurrentLevelIndex(Game* game, lua_State* state) { return PushNumber(state, game->GetCurrentLevelIndex()); }
int GetLevelsCount(Game* game, lua_State* state) { return PushNumber(state, game->GetLevelsCount()); }

// PushToScript leaves one value on the stack, which the returned 1 hands to the script.
int GetCollisionEngine(Game* game, lua_State* state) {
    game->GetCollisionEngine()->PushToScript(state);
    return 1;
}

int GetPhysicsEngine(Game* game, lua_State* state) {
    game->GetPhysicsEngine()->PushToScript(state);
    return 1;
}

int GetNetworkEngine(Game* game, lua_State* state) {
    game->GetNetworkEngine()->PushToScript(state);
    return 1;
}

// The sound engine and the scene graph are not for scripts.
int GetNothing(Game*, lua_State*) { return 0; }

int SetMasterVolume(Game* game, lua_State* state) {
    if (HasArguments(state, 1))
        game->SetMasterVolume(CheckFloat(state, 1));
    return 0;
}

int GetMasterVolume(Game* game, lua_State* state) { return PushNumber(state, game->GetMasterVolume()); }
int GetResolutionWidth(Game* game, lua_State* state) { return PushNumber(state, game->GetResolutionWidth()); }
int GetResolutionHeight(Game* game, lua_State* state) { return PushNumber(state, game->GetResolutionHeight()); }

// The argument is checked by the conversion itself: a null result adds nothing, so no separate
// count of arguments is needed.
int AddCollisionAssets(Game* game, lua_State* state) {
    if (auto* actor = ToScriptObject<Collision2D::CollisionActor>(state, 1))
        game->AddCollisionAsset(actor);
    return 0;
}

// Unlike PushNameTable this returns a table even when there are no actors, so scripts can take its
// length without a test for nil.
int GetCollisionAssets(Game* game, lua_State* state) {
    std::vector<Collision2D::CollisionActor*> actors;
    game->GetCollisionAssets(actors);
    lua_createtable(state, static_cast<int>(actors.size()), 0);
    for (size_t i = 0; i < actors.size(); ++i) {
        actors[i]->PushToScript(state);
        lua_rawseti(state, -2, static_cast<int>(i + 1));
    }
    return 1;
}

// The success of Game::NetworkStart is not passed on; the script gets no result.
int NetworkStart(Game* game, lua_State* state) {
    if (HasArguments(state, 1))
        game->NetworkStart(luaL_checkstring(state, 1));
    return 0;
}

int NetworkShutdown(Game* game, lua_State* state) {
    return PushBool(state, game->GetNetworkEngine()->NetworkShutdown());
}

// With fewer than four arguments the script receives nil, which it can tell apart from the false
// of an attempt that failed. The order is session, player, password, maximum number of players.
int HostNetworkGame(Game* game, lua_State* state) {
    if (!HasArguments(state, 4))
        return 0;
    const std::string session = luaL_checkstring(state, 1);
    const std::string player = luaL_checkstring(state, 2);
    const std::string password = luaL_checkstring(state, 3);
    const int32_t maximum = ToScriptInt(state, 4);
    return PushBool(state, game->HostNetworkGame(session, player, password, static_cast<uint32_t>(maximum)));
}

// The second argument is a session object, as returned by GetOnlineSession, and not an address.
int JoinNetworkGame(Game* game, lua_State* state) {
    if (!HasArguments(state, 3))
        return 0;
    const std::string player = luaL_checkstring(state, 1);
    const QwBroadcast* session = QwBroadcast::FromScript(state, 2);
    const std::string password = luaL_checkstring(state, 3);
    // The null test comes first, so a missing session gives false and its address is never asked
    // for.
    const bool joined = session && game->GetNetworkEngine()->JoinNetworkGame(player, session->GetAddress(), password);
    return PushBool(state, joined);
}

int IsNetworkGame(Game* game, lua_State* state) { return PushBool(state, game->GetNetworkEngine()->IsNetworkGame()); }
int IsServer(Game* game, lua_State* state) { return PushBool(state, game->GetNetworkEngine()->IsServer()); }

// Reads the same list as GetOnlineSession, so valid indices run from 0 to this count minus 1.
int GetOnlineSessionsCount(Game* game, lua_State* state) {
    return PushNumber(state, static_cast<double>(game->GetOnlineSessions().size()));
}

int GetOnlineSession(Game* game, lua_State* state) {
    if (!HasArguments(state, 1))
        return 0;
    const int32_t index = ToScriptInt(state, 1);
    const std::vector<QwBroadcast>& sessions = game->GetOnlineSessions();
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. With 2 sessions, 0 and 1 are accepted, while -1 and 2 give nil.
    if (index < 0 || static_cast<size_t>(index) >= sessions.size())
        return 0;
    // The list is held by const reference, so a local copy is what gets pushed.
    QwBroadcast session = sessions[static_cast<size_t>(index)];
    session.PushToScript(state);
    return 1;
}

int SetDesiredFrameRate(Game* game, lua_State* state) {
    if (HasArguments(state, 1))
        game->SetFrameRate(luaL_checknumber(state, 1));
    return 0;
}

// In Lua only nil and false count as false, so LockFrameRate(0) switches the limit on. The other
// switches read with lua_toboolean behave the same way.
int LockFrameRate(Game* game, lua_State* state) {
    if (HasArguments(state, 1))
        game->SetFrameLimit(lua_toboolean(state, 1) != 0);
    return 0;
}

int IsFrameRateLocked(Game* game, lua_State* state) { return PushBool(state, game->IsFrameLimited()); }
// Gives the rate that was asked for, while GetCurrentFrameRate below gives the measured one.
int GetDesiredFrameRate(Game* game, lua_State* state) { return PushNumber(state, game->GetFrameRate()); }
int GetCurrentFrameRate(Game* game, lua_State* state) { return PushNumber(state, game->GetMeasuredFrameRate()); }

int GetKeyboard(Game* game, lua_State* state) {
    game->GetKeyboard()->PushToScript(state);
    return 1;
}

int GetMouse(Game* game, lua_State* state) {
    game->GetMouse()->PushToScript(state);
    return 1;
}

int SetVSync(Game* game, lua_State* state) {
    if (HasArguments(state, 1))
        game->SetVSync(lua_toboolean(state, 1) != 0);
    return 0;
}

int IsVSync(Game* game, lua_State* state) { return PushBool(state, game->GetVSync()); }

// Despite its name this sets the state given by the argument; AutoToggleFullScreen is the one that
// flips it.
int ToggleFullScreen(Game* game, lua_State* state) {
    if (HasArguments(state, 1))
        game->SetFullScreen(lua_toboolean(state, 1) != 0);
    return 0;
}

int IsFullScreen(Game* game, lua_State* state) { return PushBool(state, game->IsFullScreen()); }

int AutoToggleFullScreen(Game* game, lua_State*) {
    game->ToggleFullScreen();
    return 0;
}

int Exit(Game* game, lua_State*) {
    game->Quit();
    return 0;
}

// The names come without the "_replayData" ending, so they can go straight to ReplayStart. Without
// replays the result is nil.
int GetReplayFiles(Game*, lua_State* state) { return PushNameTable(state, Game::ListReplays()); }
// Files belonging to recordings are left out, and the rest can be passed to Load as they are.
int GetSavedGames(Game*, lua_State* state) { return PushNameTable(state, Game::ListSavedGames()); }

int SetOneWayCollision(Game* game, lua_State* state) {
    if (HasArguments(state, 1))
        game->SetOneWayContact(lua_toboolean(state, 1) != 0);
    return 0;
}

}  // namespace rows

// Turns a row function into a lua_CFunction at compile time. The function has to take the game and
// the Lua state and return its number of results, or the table will not compile.
template <int (*Function)(Game*, lua_State*)>
constexpr lua_CFunction Row = &ScriptFunction<Game, Function>;

}  // namespace

// ---- LAN games ----------------------------------------------------------------------

bool Game::NetworkStart(const std::string& networkId) {
    // A session that is still running is ended first. The result is ignored, because having
    // nothing to shut down is no obstacle to starting a client.
    network->NetworkShutdown();
    if (!network->NetworkStart(false, &Game::DispatchNetMessage, "", "", kPumpMaximumMs, kPumpIdleMs, kSyncRate,
                               kBroadcastPort, kHostStreamPort))
        return false;
    // The id is set only once the engine runs; on failure the function has already returned.
    network->SetNetworkID(networkId);
    return true;
}

// Works in three steps: shut down the client, start again with the host flag set, then open the
// session. The steps cannot be reordered, and a failure in the second or third leaves the earlier
// client shut down, so a script has to call NetworkStart again before another try.
bool Game::HostNetworkGame(const std::string& sessionName, const std::string& playerName,
                           const std::string& password, uint32_t maximumPlayers) {
    // Only a client started by "NetworkStart" may turn host.
    if (!network->NetworkShutdown())
        return false;
    if (!network->NetworkStart(true, &Game::DispatchNetMessage, sessionName, password, kPumpMaximumMs, kPumpIdleMs,
                               kSyncRate, kBroadcastPort, kHostStreamPort))
        return false;
    // The session name and password went in with the start above; only the player, the limit and
    // the announcement settings are left for this call.
    return network->HostNetworkGame(playerName, maximumPlayers, kAnnouncementScope, kAnnouncementInterval);
}

// The first row carries the script name of the class with no function, and the row of null
// pointers ends the table, so new methods go between them. The strings are what scripts call, so
// renaming one breaks the scripts using it. ScriptMethod rows call members of Game, and Row wraps
// the free functions above. Save, Load and the replay rows only queue file work for later.
// GetSoundEngine and GetSceneGraph stay callable but return nil.
const ScriptMethodEntry Game::scriptMethods[] = {
    {kScriptName, nullptr},
    {"ObjectFunction", &ScriptMethod<Game, &Game::ScriptObjectFunction>},
    {"SetTitle", Row<&rows::SetTitle>},
    {"GetTitle", Row<&rows::GetTitle>},
    {"SetIcon", Row<&rows::SetIcon>},
    {"GetIcon", Row<&rows::GetIcon>},
    {"GetDirectory", Row<&rows::GetDirectory>},
    {"GetExecutableName", Row<&rows::GetExecutableName>},
    {"GetExecutableNameNoExtension", Row<&rows::GetExecutableNameNoExtension>},
    {"GetCurrentLevel", &ScriptMethod<Game, &Game::ScriptGetCurrentLevel>},
    {"GetCurrentLevelIndex", Row<&rows::GetCurrentLevelIndex>},
    {"GetLevelsCount", Row<&rows::GetLevelsCount>},
    {"GoToLevel", &ScriptMethod<Game, &Game::ScriptGoToLevel>},
    {"GoToNextLevel", &ScriptMethod<Game, &Game::ScriptGoToNextLevel>},
    {"GoToPreviousLevel", &ScriptMethod<Game, &Game::ScriptGoToPreviousLevel>},
    {"GoToLastLevel", &ScriptMethod<Game, &Game::ScriptGoToLastLevel>},
    {"GoToFirstLevel", &ScriptMethod<Game, &Game::ScriptGoToFirstLevel>},
    {"GoToStartingLevel", &ScriptMethod<Game, &Game::ScriptGoToStartingLevel>},
    {"RestartLevel", &ScriptMethod<Game, &Game::ScriptRestartLevel>},
    {"Save", Row<&rows::WithName<&Game::RequestSave>>},
    {"Load", Row<&rows::WithName<&Game::RequestLoad>>},
    {"GetCollisionEngine", Row<&rows::GetCollisionEngine>},
    {"GetPhysicsEngine", Row<&rows::GetPhysicsEngine>},
    {"GetSoundEngine", Row<&rows::GetNothing>},
    {"GetNetworkEngine", Row<&rows::GetNetworkEngine>},
    {"GetSceneGraph", Row<&rows::GetNothing>},
    {"SetMasterVolume", Row<&rows::SetMasterVolume>},
    {"GetMasterVolume", Row<&rows::GetMasterVolume>},
    {"GetResolutionWidth", Row<&rows::GetResolutionWidth>},
    {"GetResolutionHeight", Row<&rows::GetResolutionHeight>},
    {"AddCollisionAssets", Row<&rows::AddCollisionAssets>},
    {"GetCollisionAssets", Row<&rows::GetCollisionAssets>},
    {"NetworkStart", Row<&rows::NetworkStart>},
    {"NetworkShutdown", Row<&rows::NetworkShutdown>},
    {"HostNetworkGame", Row<&rows::HostNetworkGame>},
    {"JoinNetworkGame", Row<&rows::JoinNetworkGame>},
    {"IsNetworkGame", Row<&rows::IsNetworkGame>},
    {"IsServer", Row<&rows::IsServer>},
    {"GetOnlineSessionsCount", Row<&rows::GetOnlineSessionsCount>},
    {"GetOnlineSession", Row<&rows::GetOnlineSession>},
    {"ReplayRecordingStart", Row<&rows::WithName<&Game::ReplayRecordingStart>>},
    {"ReplayRecordingStop", Row<&rows::Run<&Game::ReplayRecordingStop>>},
    {"ReplayStart", Row<&rows::WithName<&Game::ReplayStart>>},
    {"ReplayStop", Row<&rows::Run<&Game::ReplayStop>>},
    {"SetDesiredFrameRate", Row<&rows::SetDesiredFrameRate>},
    {"LockFrameRate", Row<&rows::LockFrameRate>},
    {"IsFrameRateLocked", Row<&rows::IsFrameRateLocked>},
    {"GetDesiredFrameRate", Row<&rows::GetDesiredFrameRate>},
    {"GetCurrentFrameRate", Row<&rows::GetCurrentFrameRate>},
    {"GetKeyboard", Row<&rows::GetKeyboard>},
    {"GetMouse", Row<&rows::GetMouse>},
    {"SetVSync", Row<&rows::SetVSync>},
    {"IsVSync", Row<&rows::IsVSync>},
    {"ToggleFullScreen", Row<&rows::ToggleFullScreen>},
    {"IsFullScreen", Row<&rows::IsFullScreen>},
    {"AutoToggleFullScreen", Row<&rows::AutoToggleFullScreen>},
    {"Exit", Row<&rows::Exit>},
    {"GetReplayFiles", Row<&rows::GetReplayFiles>},
    {"GetSavedGames", Row<&rows::GetSavedGames>},
    {"SetOneWayCollision", Row<&rows::SetOneWayCollision>},
    {"AddManagedObject", &ScriptMethod<Game, &Game::ScriptAddManagedObject>},
    {nullptr, nullptr},
};

}  // namespace Quarrow
