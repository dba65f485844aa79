#pragma once
// Shared by the fuzz targets that run a whole game: one game for the whole
// run, drawn through SDL's offscreen driver (no X server needed), with sound
// on OpenAL's null backend. Its one level "field" has one layer, one viewport
// and one collision actor; the game runs frames on request.

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "Collision_Actor.h"
#include "PAL_Window.h"
#include "Quarrow_Game.h"
#include "Quarrow_Level.h"
#include "Quarrow_LevelFactory.h"
#include "Quarrow_Viewport.h"

namespace GameFuzz
{
    class FieldFactory : public Quarrow::LevelFactory
    {
    public:
        uint32_t GetLevelCount() override { return 1; }
        Quarrow::Level* CreateLevel(uint32_t) override
        {
            Quarrow::Game::GetInstance()->AddCollisionAsset(new Collision2D::CollisionActor());
            auto* level = new ("GameFuzz", __LINE__) Quarrow::Level();
            level->SetName("field");
            level->AddLayer(new ("GameFuzz", __LINE__) Quarrow::Layer(0.0f));
            level->AddViewport(new ("GameFuzz", __LINE__) Quarrow::Viewport(0, 0, 64, 48));
            return level;
        }
        bool GetLevelIndex(const std::string& name, uint32_t& index) override
        {
            index = 0;
            return name == "field";
        }
    };

    // Called from LLVMFuzzerInitialize, before anything opens a window.
    inline void UseHeadlessDevices()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        setenv("QUARROW_HEADLESS", "1", 0);
    }

    // The running game, made and started on first use; it lives to the end
    // of the process, as a game does.
    inline Quarrow::Game& TheGame()
    {
        static Quarrow::Game* game = []() {
            UseHeadlessDevices();
            Engine::ApplicationSettings settings;
            settings.width = 64;
            settings.height = 48;
            settings.fullScreen = false;
            auto* made = new ("GameFuzz", __LINE__) Quarrow::Game(new ("GameFuzz", __LINE__) FieldFactory(), settings, 0);
            made->AddReference();
            made->GetWindow()->SetVisible(false);
            made->Update();  // builds and starts the level
            return made;
        }();
        return *game;
    }

    // Frames a little apart, so that each has a time step.
    inline void RunFrames(Quarrow::Game& game, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            game.Update();
        }
    }
}
