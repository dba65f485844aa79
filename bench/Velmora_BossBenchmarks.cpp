// One frame of the first stage while its boss is in phase 4, the busiest of
// its fight: the ship firing, the boss's walls and aimed stream, ten enemies
// sweeping and aiming at the ship, about sixty enemy bullets and twenty of
// the ship's shots in flight. The frame runs the level's and objects' passes
// and the collision pass, drawing off. The stage is built from the game's
// own factory; without the generated sheets beside this program its sprites
// have no pictures, which a frame that draws nothing does not read.
//
// Beside it stands LevelFrameMovingObjects (Quarrow_LevelBenchmarks.cpp) at
// the stage's object count, reported here as "objects".

#include <benchmark/benchmark.h>

#include <climits>
#include <vector>

#include "Core_Random.h"
#include "PAL_ScriptedSystemInput.h"
#include "PAL_Window.h"
#include "Quarrow_Layer.h"
#include "Velmora_BossAeries.h"
#include "Velmora_Enemy1.h"
#include "Velmora_LevelBase.h"
#include "Velmora_MyLevelFactory.h"
#include "Velmora_Velmora.h"

namespace {

constexpr int kEnemies = 10;
// Frames played before timing, so that the bullets and shots in flight have
// reached their steady number.
constexpr int kWarmUpFrames = 300;

class BossStage {
public:
    BossStage() {
        PAL::ClientRectangle client;
        client.width = 1024;
        client.height = 768;
        input.SetClientRectangle(client);
        PAL::SetSystemInput(&input);
        Engine::ApplicationSettings settings = Velmora::Settings();
        settings.fullScreen = false;
        game = new ("Velmora_BossBenchmarks", __LINE__)
            Velmora(new ("Velmora_BossBenchmarks", __LINE__) MyLevelFactory(), settings, MyLevelFactory::kLevel1);
        game->GetWindow()->SetVisible(false);
        game->SetFrameLimit(false);
        game->SetFixedTimeStep(1000.0 / 60.0);
        game->SetRenderingEnabled(false);
        // The ship low in the middle, under the cursor.
        input.SetCursorPosition(512, 768 - 1 - (384 - 300));
        for (int frame = 0; frame < 3 && !LevelBase::GetCurrent(); ++frame)
            Frame();
        stage = LevelBase::GetCurrent();
        if (!stage)
            return;
        Populate();
        for (int frame = 0; frame < kWarmUpFrames; ++frame)
            Frame();
    }
    ~BossStage() {
        stage = nullptr;
        game->Shutdown();
        game = nullptr;
        PAL::SetSystemInput(nullptr);
    }

    void Frame() {
        game->BeginFrame();
        game->Update();
    }

    size_t ObjectCount() const {
        size_t count = 0;
        const Quarrow::Level* level = game->GetCurrentLevel();
        for (size_t index = 0; level && index < level->GetLayersCount(); ++index) {
            std::vector<Core::Object*> objects;
            level->GetLayer(index)->CollectGameObjects(objects);
            count += objects.size();
        }
        return count;
    }
    size_t Named(const std::string& name) const {
        std::vector<Core::Object*> objects;
        stage->ObjectLayer()->GetGameObjectsByName(name, objects);
        return objects.size();
    }

    LevelBase* stage = nullptr;

private:
    // The ship in control and out of harm's way, the wave schedule held back,
    // a boss in phase 4 that the shots cannot end, and ten enemies that the
    // shots cannot end either.
    void Populate() {
        stage->ShipControl = 1;
        stage->WaveDelay = INT_MAX;
        if (Player* ship = stage->Ship.Get()) {
            ship->MaxHP = 1.0e12;
            ship->HP = 1.0e12;
            // A shot every other frame keeps about twenty in flight.
            ship->FireInterval = 1;
            ship->FireCounter = 0;
        }
        Quarrow::Layer* layer = stage->ObjectLayer();
        if (const auto* bossTemplate = layer->FindGameObject<BossAeries>("BossAeriesInstance")) {
            Core::SmartPointer<BossAeries> boss = bossTemplate->Clone();
            layer->AddGameObject(boss.Get(), false);
            boss->PlaceAt(0.0f, BossAeries::kEntryLineY);
            boss->EntryFinished = 1;
            boss->HP = 900.0;
            boss->Invulnerable = 1;
        }
        if (const auto* enemyTemplate = layer->FindGameObject<Enemy1>("Enemy1Instance")) {
            for (int i = 0; i < kEnemies; ++i) {
                Core::SmartPointer<Enemy1> enemy = enemyTemplate->Clone();
                enemy->SetHP(0.5);
                layer->AddGameObject(enemy.Get(), false);
                enemy->PlaceAt(-300.0f + 60.0f * static_cast<float>(i), 120.0f - 15.0f * static_cast<float>(i % 3));
            }
        }
    }

    PAL::ScriptedSystemInput input;
    Core::SmartPointer<Velmora> game;
};

void AriesPhase4Frame(benchmark::State& state) {
    Core::SeedRand(1);
    BossStage boss;
    if (!boss.stage) {
        state.SkipWithError("the first stage was not built");
        return;
    }
    for (auto _ : state)
        boss.Frame();
    state.counters["objects"] = static_cast<double>(boss.ObjectCount());
    state.counters["enemyBullets"] = static_cast<double>(boss.Named("ID_BulletRedSmall") + boss.Named("ID_BulletRedBig") +
                                                         boss.Named("ID_BulletYellowSmall"));
    state.counters["shots"] = static_cast<double>(boss.Named("ID_PlayerBullet"));
    state.counters["enemies"] = static_cast<double>(boss.Named("ID_Enemy1"));
}
// The CPU time reported is the main thread's, where the frame runs.
BENCHMARK(AriesPhase4Frame)->Unit(benchmark::kMillisecond);

}  // namespace
