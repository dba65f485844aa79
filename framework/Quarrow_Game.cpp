/*
 * Runs the game from its first level to shut-down. Update measures time and hands it to
 * UpdateFrame, which carries out the requests left by the previous frame before any object moves.
 * Level changes therefore only set a pending index, and SwitchLevel tears down and builds at that
 * one point, not in the middle of a level's own update. Network messages arrive through a static
 * callback, which finds the game by the global pointer and passes them to the virtual hooks.
 */
#include "Quarrow_Game.h"

#include <algorithm>
#include <cmath>

#include "Core_Core.h"
#include "Lua_ScriptEngine.h"
#include "PAL_MessageBox.h"
#include "PAL_Platform.h"
#include "PAL_Window.h"
#include "Quarrow_GameObject.h"

namespace Quarrow {

namespace {

// The game constructed last. Static callbacks that get no game pointer reach it through this.
Game* g_game = nullptr;

const ScriptClassRegistration kGameClass(Game::scriptMethods);

// The application message a client sends once it has switched level.
constexpr uint32_t kLevelSwitchedMessage = 16;

}  // namespace

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    // Dots inside a name are fine: "slot..1" passes, while "a/b" and "c:x" are refused.
    return name.find_first_of("/\\:") == std::string::npos;
}

Game::Game(LevelFactory* factory, const Engine::ApplicationSettings& settings, uint32_t startingIndex)
    : Engine::RenderingApplication(settings), resolutionWidth(settings.width), resolutionHeight(settings.height) {
    hud.reset(new GUI::HUD());
    g_game = this;
    levelFactory = factory;
    lastFrameTime = Core::GetTime();
    previousFrameDuration = 0.0;
    sceneGraph = new ("Quarrow_Game", __LINE__) Engine::SceneGraph(GetRenderer());
    // The factory is asked for its count here, so it must not be null. With 5 levels, index 4 is
    // kept and 5 becomes 0.
    startingLevelIndex = startingIndex < levelFactory->GetLevelCount() ? startingIndex : 0;
    currentLevelIndex = startingLevelIndex;
    collisionEngine.reset(new Collision2D::CollisionEngine());
    physicsEngine = new ("Quarrow_Game", __LINE__) Physics2D::PhysicsEngine();
    physicsEngine->SetContactListUpdate(&Game::GenerateContacts);
    physicsEngine->SetContactListUpdateData(this);
    soundEngine.reset(new ::Sound::SoundEngine());
    soundEngine->Init(-1, 30);
    soundEngine->SetDistanceModel(2);
    network.reset(new QwNet());
    nextLevelIndex = 0;
    levelSwitchPending = false;
    // Has to follow SetContactListUpdate above; read earlier, it would not stand for
    // GenerateContacts.
    defaultContactGeneration = physicsEngine->GetContactListUpdate();
}

Game::~Game() {
    // After Shutdown the HUD, level, factory and actor list are already empty, and releasing them
    // again does nothing. The scene graph is let go only here, after the level.
    hud.reset();
    currentLevel = nullptr;
    sceneGraph = nullptr;
    levelFactory = nullptr;
    FreeCollisionAssets();
    // Nothing may reach a game that is gone.
    if (g_game == this)
        g_game = nullptr;
}

Game* Game::GetInstance() { return g_game; }

void Game::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, kScriptName); }

// The default treats every pair of objects alike. Both pointers are written without a test, so the
// caller must supply them.
bool Game::OnPhysicsContact(Core::Object*, Core::Object*, float* restitution, float* friction) {
    *restitution = 0.3f;
    *friction = 0.5f;
    return true;
}

// ---- Accessors --------------------------------------------------------------------

std::string Game::GetDirectory() { return PAL::GetExecutableDirectory(); }

std::string Game::GetExecutableName() { return PAL::GetExecutableName(); }

std::string Game::GetExecutableNameNoExtension() {
    // Only the exact lower-case ending goes: other cases are part of the name.
    const std::string name = GetExecutableName();
    const std::string extension = ".exe";
    // The length is tested first, because for a name of 3 characters the unsigned start 3 - 4
    // would wrap. "Game.exe" is compared from position 4 and gives "Game".
    const bool hasExtension =
        name.size() >= extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0;
    return hasExtension ? name.substr(0, name.size() - extension.size()) : name;
}

void Game::SetTitle(const char* title) { GetWindow()->SetTitle(title); }

const char* Game::GetTitle() const { return GetWindow()->GetTitle(); }

void Game::SetIcon(const char* path) { GetWindow()->SetIcon(path); }

const char* Game::GetIcon() const { return GetWindow()->GetIconPath(); }

void Game::SetFixedTimeStep(double milliseconds) {
    // Infinity and NaN also end up as 0, which means measured time.
    fixedTimeStep = std::isfinite(milliseconds) && milliseconds > 0.0 ? milliseconds : 0.0;
}

void Game::SetMasterVolume(float volume) { soundEngine->SetMasterGain(std::clamp(volume, 0.0f, 10.0f)); }

float Game::GetMasterVolume() const { return soundEngine->GetMasterGain(); }

uint32_t Game::GetLevelsCount() const { return levelFactory ? levelFactory->GetLevelCount() : 0; }

// Takes ownership. Add an actor only once, since FreeCollisionAssets deletes every entry of the
// list.
void Game::AddCollisionAsset(Collision2D::CollisionActor* actor) {
    if (actor)
        collisionAssets.push_back(actor);
}

// Replaces what the vector held. The pointers stay the game's and are good only until
// FreeCollisionAssets.
void Game::GetCollisionAssets(std::vector<Collision2D::CollisionActor*>& actors) const {
    actors.assign(collisionAssets.begin(), collisionAssets.end());
}

void Game::FreeCollisionAssets() {
    for (Collision2D::CollisionActor* actor : collisionAssets)
        Collision2D::DeleteCollisionActor(actor);
    collisionAssets.clear();
}

void Game::AddManagedObject(Core::Object* object, const std::string& name) {
    // The two lists run in parallel: the name at an index belongs to the object at that index, so
    // they must grow and shrink together.
    managedObjects.emplace_back(object);
    managedObjectNames.push_back(name);
}

// ---- Frame ------------------------------------------------------------------------

Level* Game::BuildLevel(uint32_t index) {
    Level* level = levelFactory->CreateLevel(index);
    if (!level) {
        const std::string text = "The level factory built no level for index " + std::to_string(index) + ".";
        Core::ShowMessageBox("Error", text.c_str(), Core::kIconError, Core::kButtonOk);
        // From now on Update returns at once, so no frame work runs on the missing level while the
        // application quits.
        halted = true;
        Quit();
    }
    return level;
}

void Game::Update() {
    if (halted)
        return;
    // The first frame builds and starts the level, and runs no frame work.
    const bool starting = !currentLevel;
    if (starting) {
        currentLevel = BuildLevel(currentLevelIndex);
        if (!currentLevel)
            return;
        OnStart();
        currentLevel->OnStart();
        // Restarts the clock, so the time spent building and starting the level is not counted as
        // a frame.
        lastFrameTime = Core::GetTime();
    }

    if (fixedTimeStep > 0.0) {
        if (!starting)
            UpdateFrame(static_cast<float>(fixedTimeStep / 1000.0));
    } else {
        // On the first Update the duration is still the constructor's 0, which is what skips the
        // frame work below. Later, 16 ms gives 0.016 seconds.
        const float dt = static_cast<float>(previousFrameDuration / 1000.0);
        if (dt != 0.0f)
            UpdateFrame(dt);
    }

    // Measured under a fixed step too, so going back to measured time continues with a real
    // duration.
    const double now = Core::GetTime();
    previousFrameDuration = now - lastFrameTime;
    lastFrameTime = now;
}

void Game::UpdateFrame(float dt) {
    // Requests of the previous frame: replay files, a save, load or replay
    // start, then a level switch.
    WritePendingReplay();
    ReadPendingReplay();
    RunPendingAction();
    // Cleared before the level switch, so an action set while the new level starts is kept for the
    // next frame.
    pendingFileAction = kNoFileAction;
    SwitchLevel();
    // A level that could not be built leaves currentLevel null, and everything below uses it
    // unchecked.
    if (halted)
        return;

    // Input (or the replay's recorded input), then the GUI that reads it.
    if (!playing)
        GetMouse()->Update();
    GetKeyboard()->Update();
    if (playing)
        PlayReplayFrame(dt);
    // PlayReplayFrame takes dt by reference, so from here on the step may be the replay's rather
    // than the measured one.
    hud->Update(dt);
    RecordReplayFrame(dt);

    // Objects move, then physics and collision meet.
    PreUpdate(dt);
    currentLevel->Tick(dt);
    currentLevel->PostUpdateObjects(dt);
    currentLevel->PrePhysicsUpdateObjects(dt);
    physicsEngine->Update(dt);
    collisionEngine->Update(dt);
    // The hook runs between the collision pass and the physics engine's second step, so it sees
    // this frame's hits before that step.
    PostCollisionUpdate(dt);
    physicsEngine->PostCollisionUpdate(dt);

    // The network, then the picture.
    network->ResetPlayerKeyboards(dt);
    network->Update(dt);
    RefreshOnlineSessions();
    currentLevel->UpdateTransforms();
    sceneGraph->UpdateAsCurrent(dt);
    if (!renderingEnabled)
        return;
    if (currentLevel->GetClearBackBuffer())
        sceneGraph->ClearScreen(currentLevel->GetClearColor());
    currentLevel->RenderViewports(dt);
    hud->Render();
}

void Game::RefreshOnlineSessions() {
    // The list is built anew in each frame's work, so pointers into it do not outlast the frame.
    // Broadcasts with another network ID are passed over.
    onlineSessions.clear();
    for (const QwBroadcast& session : network->GetBroadcasts()) {
        if (session.GetNetworkID() == network->GetNetworkID())
            onlineSessions.push_back(session);
    }
}

// ---- Level switching ----------------------------------------------------------------

void Game::GoToLevel(const std::string& name) {
    uint32_t index = 0;
    // An unknown name changes nothing; a request made earlier stays pending.
    if (levelFactory->GetLevelIndex(name, index))
        RequestLevel(index);
}

void Game::RequestLevel(uint32_t index) {
    // The script methods rely on this test: on the last of 5 levels, going to the next asks for
    // index 5 and is ignored.
    if (index >= levelFactory->GetLevelCount())
        return;
    nextLevelIndex = index;
    levelSwitchPending = true;
}

void Game::EndLevel() {
    // The level ends and every engine returns to a clean state.
    hud->Clear();
    if (currentLevel) {
        // The objects end first, then the level, and only then is it unloaded, so both still find
        // the level's contents when they end.
        currentLevel->EndGameObjects();
        currentLevel->OnEnd();
        currentLevel->Unload();
        currentLevel = nullptr;
    }
    collisionEngine->RemoveAllLayers();
    physicsEngine->Reset();
    soundEngine->DestroyAllSources();
    GetKeyboard()->Reset();
    GetMouse()->Reset();
    // The actors belong to the level's sprites, so they are deleted only once the level is
    // released and the engines are cleared.
    FreeCollisionAssets();
    levelFactory->ResetLevelObjects();
    // Each level numbers its objects from 0 in the order its builder makes them.
    GameObject::ResetIdCounter();
}

void Game::SwitchLevel() {
    if (!levelSwitchPending)
        return;
    EndLevel();
    // Read after EndLevel, so a request made while the old level ends still decides which level
    // comes next.
    currentLevelIndex = nextLevelIndex;
    if (network->IsNetworkGame())
        network->ClearBaseNetObjects();

    // The new level, built fresh.
    levelSwitchPending = false;
    currentLevel = BuildLevel(currentLevelIndex);
    if (!currentLevel)
        return;
    // The pending flag is already down, so a switch requested in here is carried out on the next
    // frame.
    currentLevel->OnStart();
    if (network->IsNetworkGame() && !network->IsHost()) {
        if (QwPlayer* player = network->GetLocalPlayer()) {
            const uint32_t id = player->GetID();
            // The ID goes out low byte first whatever the machine's byte order: 258 is sent as 2,
            // 1, 0, 0.
            const uint8_t payload[4] = {static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8),
                                        static_cast<uint8_t>(id >> 16), static_cast<uint8_t>(id >> 24)};
            network->Send(kLevelSwitchedMessage, payload, sizeof payload, nullptr, true);
        }
    }
    // Keeps the loading time out of the next measured step. The rest of this frame still runs with
    // the dt it was given.
    lastFrameTime = Core::GetTime();
}

// ---- Network ----------------------------------------------------------------------

bool Game::DispatchNetMessage(NetMessage* message) {
    Game* game = g_game;
    if (!game || !message)
        return false;
    // The cast holds only for message kinds that carry a player, so call this only in those cases.
    const auto player = [message]() { return static_cast<NetPlayerMessage*>(message)->GetPlayer(); };
    switch (message->GetKind()) {
        case kNetHosted:
            game->OnSessionHosted();
            return true;
        case kNetJoined:
            game->OnSessionJoined();
            return true;
        case kNetJoinRequest:
            // The one kind whose result is the game's own decision; the others report true.
            return game->AcceptPlayer(player());
        case kNetJoinResult: {
            const auto* result = static_cast<NetDataMessage*>(message);
            // The reader gets four bytes, or none when the message has no data.
            PayloadReader reader(result->GetData(), result->GetData() ? 4 : 0);
            int32_t code = 0;
            reader.ReadI32(code);
            // Positive codes reach the hook as 0, while negative ones pass unchanged: 7 becomes 0
            // and -3 stays -3.
            game->OnJoinResult(code > 0 ? 0 : code);
            return true;
        }
        case kNetPlayerJoined:
            game->OnPlayerJoined(player());
            return true;
        case kNetPlayerLeft:
            game->OnPlayerLeft(player());
            return true;
        case kNetText: {
            const auto* text = static_cast<NetTextMessage*>(message);
            game->OnTextMessage(text->GetSender(), text->GetText());
            return true;
        }
        case kNetData: {
            const auto* data = static_cast<NetDataMessage*>(message);
            game->OnDataMessage(data->GetSender(), data->GetUserValue(), data->GetDataSize(), data->GetData());
            return true;
        }
        case kNetSessionEnded: {
            // Asked once, before the hook, so both client steps agree even if the hook changes the
            // network state. Net objects go before the hook, and listening resumes after it.
            const bool client = !game->network->IsHost();
            if (client)
                game->network->RemoveAllNetObjects();
            game->OnSessionEnded();
            if (client)
                game->network->ListenForSessions();
            return true;
        }
        default:
            return true;
    }
}

// ---- Shut-down ----------------------------------------------------------------------

void Game::Shutdown() {
    // Call this once: it uses the network object unchecked and destroys it further down.
    replayFrames.clear();
    hud.reset();
    network->NetworkShutdown();
    // The level ends while the sound, physics and collision engines still exist, so end hooks can
    // use them. The HUD is already gone and GetHUD returns null.
    if (currentLevel) {
        currentLevel->EndGameObjects();
        currentLevel->OnEnd();
        // The game's own end hook runs only if there is a level, after that level's hook but
        // before its unloading.
        OnEnd();
        currentLevel->Unload();
        currentLevel = nullptr;
    }
    FreeCollisionAssets();
    levelFactory = nullptr;
    network.reset();
    soundEngine.reset();
    physicsEngine = nullptr;
    collisionEngine.reset();
    managedObjects.clear();
    managedObjectNames.clear();
}

// ---- Script methods -----------------------------------------------------------------

int Game::ScriptObjectFunction(lua_State* state) { return LuaScript::ObjectFunction(GetScript(), state); }

int Game::ScriptAddManagedObject(lua_State* state) {
    if (lua_gettop(state) < 2)
        return 0;
    // A value that is not a listed object is ignored, whereas a second argument that is neither
    // string nor number raises a Lua error.
    if (Core::Object* object = ScriptEngine::ToListedObject(state, 1))
        AddManagedObject(object, luaL_checkstring(state, 2));
    return 0;
}

int Game::ScriptGoToLevel(lua_State* state) {
    // The exact type is tested because Lua's lua_isnumber also accepts numeric strings: "3" is a
    // level name here, and 3 an index. An index of -1 wraps to 4294967295, which RequestLevel
    // refuses.
    if (lua_type(state, 1) == LUA_TNUMBER)
        RequestLevel(static_cast<uint32_t>(ToScriptInt(state, 1)));
    else if (lua_type(state, 1) == LUA_TSTRING)
        GoToLevel(lua_tostring(state, 1));
    return 0;
}

int Game::ScriptGoToNextLevel(lua_State*) {
    RequestLevel(currentLevelIndex + 1);
    return 0;
}

int Game::ScriptGoToPreviousLevel(lua_State*) {
    // On level 0 the request is left out, as the unsigned index would wrap.
    if (currentLevelIndex > 0)
        RequestLevel(currentLevelIndex - 1);
    return 0;
}

int Game::ScriptGoToLastLevel(lua_State*) {
    const uint32_t count = levelFactory->GetLevelCount();
    if (count > 0)
        RequestLevel(count - 1);
    return 0;
}

int Game::ScriptGoToFirstLevel(lua_State*) {
    RequestLevel(0);
    return 0;
}

int Game::ScriptGoToStartingLevel(lua_State*) {
    RequestLevel(startingLevelIndex);
    return 0;
}

int Game::ScriptRestartLevel(lua_State*) {
    // The same index goes through a full switch, so the level is ended and built anew.
    RequestLevel(currentLevelIndex);
    return 0;
}

int Game::ScriptGetCurrentLevel(lua_State* state) {
    // Without a level the script receives no value.
    if (!currentLevel)
        return 0;
    currentLevel->PushToScript(state);
    return 1;
}

}  // namespace Quarrow
