#pragma once
// The framework's application. A game derives its own class, overrides the
// hooks, and the application main drives it frame by frame. The game owns
// the HUD, the scene graph and the collision, physics and sound engines and
// the network object; it asks its level factory for levels, runs the frame's
// work in one fixed order and carries the pending level switch.
//
// Frame (Update): the first frame builds and starts the level and runs no
// frame work; every later frame runs UpdateFrame with the time since the end
// of the previous Update, unless that is zero.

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
    Sound::SoundEngine* GetSoundEngine() const { return soundEngine.get(); }
    QwNet* GetNetworkEngine() const { return network.get(); }
    GUI::HUD* GetHUD() const { return hud.get(); }
    Engine::SceneGraph* GetSceneGraph() const { return sceneGraph; }
    Level* GetCurrentLevel() const { return currentLevel; }
    uint32_t GetCurrentLevelIndex() const { return currentLevelIndex; }
    uint32_t GetStartingLevelIndex() const { return startingLevelIndex; }
    int32_t GetResolutionWidth() const { return resolutionWidth; }
    int32_t GetResolutionHeight() const { return resolutionHeight; }

    // The executable's directory without a trailing separator.
    static std::string GetDirectory();
    static std::string GetExecutableName();
    // There is no ".exe" to remove here: the name as it is.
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

    // Objects handed over by "AddManagedObject", held counted until Shutdown.
    void AddManagedObject(Core::Object* object, const std::string& name);

    // The network layer's application callback; false without a game.
    static bool DispatchNetMessage(NetMessage* message);
    const std::vector<QwBroadcast>& GetOnlineSessions() const { return onlineSessions; }

protected:
    // The frame's work, in the fixed order.
    void UpdateFrame(float dt);
    // Carries out the pending level switch.
    void SwitchLevel();

private:
    // The factory's level for the index, or null after reporting a factory
    // that built none; frame work stops and the application quits.
    Level* BuildLevel(uint32_t index);
    void RefreshOnlineSessions();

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
    std::unique_ptr<Sound::SoundEngine> soundEngine;
    std::unique_ptr<QwNet> network;
    Core::SmartPointer<Level> currentLevel;
    double lastFrameTime = 0.0;
    double previousFrameDuration = 0.0;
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
};

}  // namespace Quarrow
