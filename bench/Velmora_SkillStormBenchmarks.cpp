// One frame of the first stage with 40 live enemies under every attack and
// guard skill object at once (3 meteors, a black hole, 3 tornadoes, a
// shield, two eruption chains, two explosions and flames): the level and
// object passes and the collision pass, rendering off. Each enemy looks up
// six effect names and tests its distance to each object every frame; the
// same enemies alone show what those scans cost. Needs a display (Xvfb) and
// the generated Resources beside the program.

#include <benchmark/benchmark.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "Core_Random.h"
#include "Math_Vector2D.h"
#include "PAL_ScriptedSystemInput.h"
#include "PAL_Window.h"
#include "Quarrow_Layer.h"
#include "Velmora_BSprite.h"
#include "Velmora_BlackHole.h"
#include "Velmora_Enemy.h"
#include "Velmora_Enemy1.h"
#include "Velmora_FBExplosion.h"
#include "Velmora_Flame.h"
#include "Velmora_Identifiers.h"
#include "Velmora_LevelBase.h"
#include "Velmora_Meteor.h"
#include "Velmora_MyLevelFactory.h"
#include "Velmora_Player.h"
#include "Velmora_Shield.h"
#include "Velmora_Tornado.h"
#include "Velmora_Velmora.h"
#include "Velmora_Water.h"

namespace {

constexpr int32_t kStormWidth = 1024;
constexpr int32_t kStormHeight = 768;
constexpr int kStormEnemies = 40;
// The storm is made again this often, before its first objects end.
constexpr int kFramesPerStorm = 24;
constexpr float kShipY = -250.0f;

// The real game on the first stage, stepped frame by frame with a fixed
// 1/60 s step; the ship held low under a still cursor, firing nothing, and
// the wave schedule held back.
class StormStage {
public:
    explicit StormStage(bool withSkills) : withSkills(withSkills) {
        PAL::ClientRectangle client;
        client.width = kStormWidth;
        client.height = kStormHeight;
        input.SetClientRectangle(client);
        input.SetCursorPosition(kStormWidth / 2, kStormHeight / 2 - static_cast<int32_t>(kShipY));
        PAL::SetSystemInput(&input);
        Engine::ApplicationSettings settings = Velmora::Settings();
        settings.fullScreen = false;
        game = new ("Velmora_SkillStormBenchmarks", __LINE__)
            Velmora(new ("Velmora_SkillStormBenchmarks", __LINE__) MyLevelFactory(), settings, MyLevelFactory::kLevel1);
        game->GetWindow()->SetVisible(false);
        game->SetFrameLimit(false);
        game->SetFixedTimeStep(1000.0 / 60.0);
        game->SetRenderingEnabled(false);
        Core::SeedRand(1);
        Frame();
        stage = LevelBase::GetCurrent();
        layer = stage ? stage->ObjectLayer() : nullptr;
        if (!layer)
            return;
        stage->WaveDelay = INT_MAX;
        // Past the ship's fly-in.
        for (int frame = 0; frame < 120 && !stage->ShipControl; ++frame)
            Frame();
        if (Player* ship = stage->Ship.Get())
            ship->FireInterval = INT_MAX;
        PlaceEnemies();
        MakeStorm();
    }
    ~StormStage() {
        storm.clear();
        enemies.clear();
        game->Shutdown();
        game = nullptr;
        PAL::SetSystemInput(nullptr);
    }
    StormStage(const StormStage&) = delete;
    StormStage& operator=(const StormStage&) = delete;

    bool Ready() const { return layer != nullptr && enemies.size() == kStormEnemies; }

    void Frame() {
        game->BeginFrame();
        game->Update();
    }
    // Whether the storm is due to be made again before the next frame.
    bool StormDue() { return ++framesSinceStorm >= kFramesPerStorm; }
    void MakeStorm() {
        framesSinceStorm = 0;
        // The eruptions' successors too.
        for (const std::string* name : {&ID_Meteor, &ID_Blackhole, &ID_Tornado, &ID_Shield, &ID_Water, &ID_FBExplosion,
                                        &ID_Flame}) {
            std::vector<Core::Object*> objects;
            layer->GetGameObjectsByName(*name, objects);
            for (Core::Object* object : objects)
                static_cast<Quarrow::GameObject*>(object)->Quarrow::GameObject::Destroy();
        }
        storm.clear();
        if (!withSkills)
            return;
        const float x = 0.0f;
        const float y = kShipY;
        // Landed meteors, in their damaging frames.
        for (const Math::Vector2D& place : {Math::Vector2D(x - 100, y + 160), Math::Vector2D(x, y + 200),
                                           Math::Vector2D(x + 100, y + 160)}) {
            if (BSprite* meteor = Add("MeteorInstance", place.x, place.y))
                meteor->SetCurrentFrameIndex(Meteor::kLandingFrame, true);
        }
        Add("BlackHoleInstance", x, y + 150);
        const float across = static_cast<float>(std::cos(0.785));
        const float up = static_cast<float>(std::sin(0.785));
        for (const Math::Vector2D& direction : {Math::Vector2D(-across, up), Math::Vector2D(0, 1),
                                               Math::Vector2D(across, up)}) {
            if (auto* tornado = dynamic_cast<Tornado*>(Add("TornadoInstance", x, y + 100)))
                tornado->Direction = direction.GetNormalized();
        }
        Add("ShieldInstance", x, y);
        Add("WaterInstance", x + 50, y);
        Add("WaterInstance", x - 50, y);
        Add("FBExplodeInstance", -200.0f, 150.0f);
        Add("FBExplodeInstance", 200.0f, 150.0f);
        for (int pair = 0; pair < 5; ++pair) {
            Add("FlameInstance", x + 5, y + 40.0f * pair);
            Add("FlameInstance", x - 5, y + 40.0f * pair);
        }
    }

private:
    // Plain enemies with the first kind's look: they answer contacts and
    // effects but neither move, fire, die nor yield to the pull, so the
    // field stays the same from frame to frame.
    void PlaceEnemies() {
        const auto* look = layer->FindGameObject<Enemy1>("Enemy1Instance");
        if (!look)
            return;
        for (int index = 0; index < kStormEnemies; ++index) {
            Core::SmartPointer<Enemy> enemy = new ("Velmora_SkillStormBenchmarks", __LINE__) Enemy(*look);
            enemy->SetName("StormEnemy");
            enemy->SetHP(0.0);
            enemy->Anchored = 1;
            layer->AddGameObject(enemy.Get(), false, nullptr);
            enemy->PlaceAt(-315.0f + 70.0f * static_cast<float>(index % 10), -100.0f + 90.0f * (index / 10));
            enemies.push_back(enemy);
        }
    }
    BSprite* Add(const char* templateName, float x, float y) {
        const auto* original = layer->FindGameObject<BSprite>(templateName);
        if (!original)
            return nullptr;
        Core::SmartPointer<BSprite> object = original->Clone();
        layer->AddGameObject(object.Get(), false, nullptr);
        object->PlaceAt(x, y);
        storm.push_back(object);
        return object.Get();
    }

    bool withSkills;
    PAL::ScriptedSystemInput input;
    Core::SmartPointer<Velmora> game;
    LevelBase* stage = nullptr;
    Quarrow::Layer* layer = nullptr;
    std::vector<Core::SmartPointer<Enemy>> enemies;
    std::vector<Core::SmartPointer<BSprite>> storm;
    int framesSinceStorm = 0;
};

void RunStorm(benchmark::State& state, bool withSkills) {
    StormStage stage(withSkills);
    if (!stage.Ready()) {
        state.SkipWithError("the first stage could not be built");
        return;
    }
    for (auto _ : state) {
        if (stage.StormDue()) {
            state.PauseTiming();
            stage.MakeStorm();
            state.ResumeTiming();
        }
        stage.Frame();
    }
}

void SkillStormFrame(benchmark::State& state) { RunStorm(state, true); }
BENCHMARK(SkillStormFrame)->Unit(benchmark::kMicrosecond);

void SkillStormFrameNoSkills(benchmark::State& state) { RunStorm(state, false); }
BENCHMARK(SkillStormFrameNoSkills)->Unit(benchmark::kMicrosecond);

}  // namespace
