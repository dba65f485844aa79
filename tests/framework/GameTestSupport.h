#pragma once
// A test game over a three-level factory whose levels, layers, viewports and
// the physics engine's contact step write every call into one log, so that tests can check the
// order of the frame's work.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Collision_Actor.h"
#include "FrameworkTestSupport.h"
#include "PAL_ScriptedSystemInput.h"
#include "Physics_Engine.h"
#include "Quarrow_Game.h"

namespace GameTest {

using Log = std::vector<std::string>;

class RecordingLayer : public Quarrow::Layer {
public:
    explicit RecordingLayer(Log& log) : log(log) {}
    void UpdateHook(float) override { log.push_back("layer.Update"); }
    void Release() override { log.push_back("layer.Release"); }
    Log& log;
};

class RecordingViewport : public Quarrow::Viewport {
public:
    explicit RecordingViewport(Log& log) : Viewport(0, 0, 64, 48), log(log) {}
    void Render(float dt) override {
        log.push_back("viewport.Render");
        Viewport::Render(dt);
    }
    Log& log;
};

class RecordingLevel : public Quarrow::Level {
public:
    RecordingLevel(Log& log, uint32_t index) : log(log), index(index) {}
    void OnStart() override { log.push_back("level" + std::to_string(index) + ".OnStart"); }
    void OnEnd() override { log.push_back("level" + std::to_string(index) + ".OnEnd"); }
    void Update(float) override { log.push_back("level.Update"); }
    Log& log;
    uint32_t index;
};

// Levels "first", "second" and "third"; each comes with one layer, one
// viewport and one collision asset. An index listed in nullIndex gets no
// level.
class TestFactory : public Quarrow::LevelFactory {
public:
    explicit TestFactory(Log& log) : log(log) {}
    uint32_t GetLevelCount() override { return 3; }
    Quarrow::Level* CreateLevel(uint32_t index) override {
        log.push_back("factory.CreateLevel" + std::to_string(index));
        if (index == nullIndex)
            return nullptr;
        Quarrow::Game::GetInstance()->AddCollisionAsset(new Collision2D::CollisionActor());
        auto* level = new ("GameTestSupport", __LINE__) RecordingLevel(log, index);
        level->SetName(kNames[index]);
        level->AddLayer(new ("GameTestSupport", __LINE__) RecordingLayer(log));
        level->AddViewport(new ("GameTestSupport", __LINE__) RecordingViewport(log));
        return level;
    }
    void ResetLevelObjects() override { log.push_back("factory.ResetLevelObjects"); }
    bool GetLevelIndex(const std::string& name, uint32_t& index) override {
        for (uint32_t i = 0; i < 3; ++i) {
            if (name == kNames[i]) {
                index = i;
                return true;
            }
        }
        return false;
    }

    static constexpr const char* kNames[3] = {"first", "second", "third"};
    Log& log;
    uint32_t nullIndex = 99;
};

class TestGame : public Quarrow::Game {
public:
    TestGame(TestFactory* factory, Log& log, uint32_t startingIndex)
        : Game(factory, Settings(), startingIndex), log(log) {
        // The physics engine asks for its contacts in its position pass.
        GetPhysicsEngine()->SetContactListUpdate([](Physics2D::PhysicsEngine*, void* data) {
            static_cast<TestGame*>(data)->log.push_back("physics.PostCollisionUpdate");
        });
        GetPhysicsEngine()->SetContactListUpdateData(this);
        // Hidden windows keep their pixels whatever other tests' windows cover.
        GetWindow()->SetVisible(false);
    }
    static Engine::ApplicationSettings Settings() {
        Engine::ApplicationSettings settings;
        settings.width = 64;
        settings.height = 48;
        settings.fullScreen = false;
        return settings;
    }

    void OnStart() override { log.push_back("game.OnStart"); }
    void OnEnd() override { log.push_back("game.OnEnd"); }
    void PreUpdate(float dt) override {
        log.push_back("game.PreUpdate");
        lastDt = dt;
    }
    void PostCollisionUpdate(float) override { log.push_back("game.PostCollisionUpdate"); }
    void OnJoinResult(int32_t code) override { joinResults.push_back(code); }

    Log& log;
    float lastDt = -1.0f;
    std::vector<int32_t> joinResults;
};

// Builds a test game on scripted input; the game is shut down and dropped
// with the fixture.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override { PAL::SetSystemInput(&input); }
    void TearDown() override {
        Drop();
        PAL::SetSystemInput(nullptr);
    }

    void Build(uint32_t startingIndex = 0) {
        factory = new ("GameTestSupport", __LINE__) TestFactory(log);
        game = new ("GameTestSupport", __LINE__) TestGame(factory, log, startingIndex);
    }
    void Drop() {
        if (game && !shutDown)
            game->Shutdown();
        shutDown = false;
        game = nullptr;
        factory = nullptr;
    }
    // The entries logged from the given position on.
    Log Since(size_t start) const { return Log(log.begin() + static_cast<long>(start), log.end()); }

    PAL::ScriptedSystemInput input;
    Log log;
    TestFactory* factory = nullptr;
    Core::SmartPointer<TestGame> game;
    bool shutDown = false;
};

}  // namespace GameTest
