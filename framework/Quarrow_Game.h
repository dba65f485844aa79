#pragma once
// The framework's application. A game derives its own class, overrides the
// hooks, and the application main drives it frame by frame. The game owns
// the HUD, the scene graph and the collision, physics and sound engines and
// the network object; it asks its level factory for levels, runs the frame's
// work in one fixed order and carries the pending level switch.
//
// Frame (Update): the first frame builds and starts the level and runs no
// frame work; every later frame runs UpdateFrame with the time since the end
// of the previous Update, unless that is zero. With a fixed time step every
// later frame runs it with exactly that step instead, so that runs repeat.
//
// Save file layout (Save and Load through Core::File, from the first byte;
// little-endian, u32 4 bytes):
//   collision asset count                  u32; then each actor's stream
//   collision engine                       its stream
//   current level                          object
//   previous frame duration                f64, milliseconds
//   resolution width, height               u32 each
//   current, starting, next level index    u32 each
//   level switch pending, one-way contact, recording   u8 each
//   HUD                                    its stream
//   window title                           string
//   active camera                          object (null for none)
//   next game-object ID                    u32
//   default contact generation             u32, 1 when the game's own is installed
//   contact data is the game               u32, 1 or 0
//   physics engine                         object
// Saves and replays live in "Saves" beside the executable, which nothing
// creates: without it nothing is saved.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Collision_Actor.h"
#include "Collision_Engine.h"
#include "Engine_RenderingApplication.h"
#include "Engine_SceneGraph.h"
#include "Gui_HUD.h"
#include "Physics_Engine.h"
#include "Quarrow_Level.h"
#include "Quarrow_LevelFactory.h"
#include "Quarrow_LuaScript.h"
#include "Quarrow_Network.h"
#include "Quarrow_Replay.h"
#include "Sound_Engine.h"

namespace Quarrow {

// Whether a name read from outside may serve as a file name: not empty, no
// separator or drive, and neither "." nor "..".
bool IsPlainFileName(const std::string& name);

class Game : public Engine::RenderingApplication {
public:
    static constexpr const char* kScriptName = "Game";
    static const ScriptMethodEntry scriptMethods[];

    // A starting index not below the factory's level count starts at 0.
    Game(LevelFactory* levelFactory, const Engine::ApplicationSettings& settings, uint32_t startingLevelIndex);
    ~Game() override;

    ScriptObject* GetScript() override { return nullptr; }
    void PushToScript(lua_State* state) override;

    void Update() override;
    void Shutdown() override;

    // Hooks of the game's own class.
    virtual void OnStart() {}
    virtual void OnEnd() {}
    virtual void PreUpdate(float) {}
    virtual bool OnPhysicsContact(Core::Object* objectA, Core::Object* objectB, float* restitution,
                                  float* friction);
    virtual void PostCollisionUpdate(float) {}
    virtual bool AcceptPlayer(QwPlayer*) { return true; }
    virtual void OnJoinResult(int32_t) {}
    virtual void OnSessionJoined() {}
    virtual void OnSessionHosted() {}
    virtual void OnSessionEnded() {}
    virtual void OnPlayerJoined(QwPlayer*) {}
    virtual void OnPlayerLeft(QwPlayer*) {}
    virtual void OnTextMessage(QwPlayer*, const std::string&) {}
    virtual void OnDataMessage(QwPlayer*, uint32_t, uint32_t, const uint8_t*) {}

    static Game* GetInstance();
    Collision2D::CollisionEngine* GetCollisionEngine() const { return collisionEngine.get(); }
    Physics2D::PhysicsEngine* GetPhysicsEngine() const { return physicsEngine; }
    ::Sound::SoundEngine* GetSoundEngine() const { return soundEngine.get(); }
    QwNet* GetNetworkEngine() const { return network.get(); }
    GUI::HUD* GetHUD() const { return hud.get(); }
    Engine::SceneGraph* GetSceneGraph() const { return sceneGraph; }
    Level* GetCurrentLevel() const { return currentLevel; }
    uint32_t GetCurrentLevelIndex() const { return currentLevelIndex; }
    uint32_t GetStartingLevelIndex() const { return startingLevelIndex; }
    // The factory's level count, known from construction on.
    uint32_t GetLevelsCount() const;
    int32_t GetResolutionWidth() const { return resolutionWidth; }
    int32_t GetResolutionHeight() const { return resolutionHeight; }

    // Milliseconds handed to every frame's work in place of the measured
    // time; 0 (the default), or anything but a positive number, measures
    // the time.
    void SetFixedTimeStep(double milliseconds);
    double GetFixedTimeStep() const { return fixedTimeStep; }
    // Off skips the screen clear, the viewports and the HUD's drawing; the
    // scene graph still updates, so animations keep running.
    void SetRenderingEnabled(bool enabled) { renderingEnabled = enabled; }
    bool IsRenderingEnabled() const { return renderingEnabled; }

    // The executable's directory without a trailing separator.
    static std::string GetDirectory();
    static std::string GetExecutableName();
    // Without a final ".exe" (exactly that, in lower case).
    static std::string GetExecutableNameNoExtension();
    void SetTitle(const char* title);
    const char* GetTitle() const;
    void SetIcon(const char* path);
    const char* GetIcon() const;
    // Clamped to 0..10.
    void SetMasterVolume(float volume);
    float GetMasterVolume() const;

    // The collision actors of the current level's sprites; the game owns them.
    void AddCollisionAsset(Collision2D::CollisionActor* actor);
    void GetCollisionAssets(std::vector<Collision2D::CollisionActor*>& actors) const;
    void FreeCollisionAssets();

    // Level switch requests: each queues the switch only for an index below
    // the level count; the last request before the next frame wins.
    void GoToLevel(const std::string& name);
    void RequestLevel(uint32_t index);
    bool IsLevelSwitchPending() const { return levelSwitchPending; }
    uint32_t GetNextLevelIndex() const { return nextLevelIndex; }

    // ---- Saves and replays ---------------------------------------------------------
    // Requests carried out at the start of the next frame; ignored in a network
    // game, and the last request of a frame wins. A name is a path below
    // "Saves"; one with a ".." component is ignored.
    void RequestSave(const std::string& name);
    void RequestLoad(const std::string& name);
    // The whole state of the game; a game's own class may add to them. Load
    // leaves the file failed when it is cut short or does not hold a save.
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;
    // Empties the world as a level switch does, without building a level.
    void ResetWorld();

    void ReplayRecordingStart(const std::string& name);
    void ReplayRecordingStop();
    void ReplayStart(const std::string& name);
    void ReplayStop();
    bool IsRecording() const { return recording; }
    bool IsPlaying() const { return playing; }
    const std::vector<ReplayFrame>& GetReplayFrames() const { return replayFrames; }
    void WriteReplay(Core::File& file) const;
    bool ReadReplay(Core::File& file);

    // Files of "Saves" sorted by name ignoring case, without folders; the
    // replays' names without their "_replayData" suffix; the saved games
    // (neither "_gameSaved" nor "_replayData" files).
    static std::vector<std::string> ListSaveFolder();
    static std::vector<std::string> ListReplays();
    static std::vector<std::string> ListSavedGames();
    // The same filters over a folder of one's choosing.
    static std::vector<std::string> ListFiles(const std::string& folder);
    static std::vector<std::string> ReplayNames(const std::vector<std::string>& files);
    static std::vector<std::string> SavedGameNames(const std::vector<std::string>& files);

    // Set by a script from OnPhysicsContact, cleared before each question:
    // the partner of that contact then acts as the static body. Saved with
    // the game.
    void SetOneWayContact(bool value) { oneWayContact = value; }
    bool IsOneWayContact() const { return oneWayContact; }

    // LAN games: see the "Game" table's rows of the same names.
    bool NetworkStart(const std::string& networkId);
    bool HostNetworkGame(const std::string& sessionName, const std::string& playerName,
                         const std::string& password, uint32_t maximumPlayers);

    // Objects handed over by "AddManagedObject", held counted until Shutdown.
    void AddManagedObject(Core::Object* object, const std::string& name);

    // The physics engine's contact callback (data: the game): turns the
    // collision pass's hits of every body's object into contacts.
    static void GenerateContacts(Physics2D::PhysicsEngine* engine, void* game);

    // The network layer's application callback; false without a game.
    static bool DispatchNetMessage(NetMessage* message);
    const std::vector<QwBroadcast>& GetOnlineSessions() const { return onlineSessions; }

protected:
    // What the frame's first steps carry out: 1 save, 2 load, 3 write the
    // replay, 4 start the replay.
    enum FileAction : uint32_t {
        kNoFileAction = 0,
        kSaveAction = 1,
        kLoadAction = 2,
        kWriteReplayAction = 3,
        kStartReplayAction = 4,
    };
    void WritePendingReplay();
    void ReadPendingReplay();
    void RunPendingAction();
    void PlayReplayFrame(float& dt);
    void RecordReplayFrame(float dt);

    // The frame's work, in the fixed order.
    void UpdateFrame(float dt);
    // Carries out the pending level switch.
    void SwitchLevel();

private:
    // The factory's level for the index, or null after reporting a factory
    // that built none; frame work stops and the application quits.
    Level* BuildLevel(uint32_t index);
    void RefreshOnlineSessions();
    // The full path of a name below "Saves"; false for a name that would
    // leave it.
    static bool SavePath(const std::string& name, std::string& path);
    // Reads the whole file; false when it does not open.
    static bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);
    // Resets the world and loads the bytes; a refused save leaves the level
    // of the given index built afresh.
    bool LoadWorld(const std::vector<uint8_t>& bytes);
    void RebuildLevelAfterFailedLoad(uint32_t index);
    // Load's steps; false at the first thing the file does not hold.
    bool ReadWorld(Core::File& file);
    // Ends the current level (if any) and returns every engine to a clean state.
    void EndLevel();
    // Every body of the physics engine points at the object of its index.
    void LinkBodiesToObjects();

    int ScriptObjectFunction(lua_State* state);
    int ScriptAddManagedObject(lua_State* state);
    int ScriptGoToLevel(lua_State* state);
    int ScriptGoToNextLevel(lua_State* state);
    int ScriptGoToPreviousLevel(lua_State* state);
    int ScriptGoToLastLevel(lua_State* state);
    int ScriptGoToFirstLevel(lua_State* state);
    int ScriptGoToStartingLevel(lua_State* state);
    int ScriptRestartLevel(lua_State* state);
    int ScriptGetCurrentLevel(lua_State* state);

    std::vector<Core::SmartPointer<Core::Object>> managedObjects;
    std::vector<std::string> managedObjectNames;
    Core::SmartPointer<LevelFactory> levelFactory;
    std::vector<QwBroadcast> onlineSessions;
    Core::SmartPointer<Engine::SceneGraph> sceneGraph;
    std::unique_ptr<Collision2D::CollisionEngine> collisionEngine;
    Core::SmartPointer<Physics2D::PhysicsEngine> physicsEngine;
    std::unique_ptr<::Sound::SoundEngine> soundEngine;
    std::unique_ptr<QwNet> network;
    Core::SmartPointer<Level> currentLevel;
    double lastFrameTime = 0.0;
    double previousFrameDuration = 0.0;
    // Milliseconds; 0 for measured time.
    double fixedTimeStep = 0.0;
    bool renderingEnabled = true;
    int32_t resolutionWidth;
    int32_t resolutionHeight;
    uint32_t currentLevelIndex = 0;
    uint32_t startingLevelIndex = 0;
    uint32_t nextLevelIndex = 0;
    bool levelSwitchPending = false;
    // Set when the factory built no level: no more frame work runs.
    bool halted = false;
    std::vector<Collision2D::CollisionActor*> collisionAssets;
    std::unique_ptr<GUI::HUD> hud;

    // The contact generation installed at construction, which a save names.
    Physics2D::ContactListUpdate defaultContactGeneration = nullptr;
    bool oneWayContact = false;
    uint32_t pendingFileAction = kNoFileAction;
    std::string savePath;
    std::string loadPath;
    bool recording = false;
    bool playing = false;
    std::vector<ReplayFrame> replayFrames;
    // The replay's name while recording; the file's full path once pending.
    std::string replayName;
    uint32_t playbackPosition = 0;
};

}  // namespace Quarrow
