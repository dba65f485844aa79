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
//
// GemeniPhase1Frame does the same for the third stage while its boss and
// clone descend from the corners with their fans, twenty archers and
// circlers shooting beside them.

#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <SDL_image.h>

#include <chrono>
#include <climits>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Core_Random.h"
#include "PAL_Window.h"
#include "Quarrow_Layer.h"
#include "Quarrow_Sprite.h"
#include "LevelTextures.h"
#include "Renderer_ITexture.h"
#include "ScriptedGameInput.h"
#include "Velmora_BossAeries.h"
#include "Velmora_BossGemeni.h"
#include "Velmora_BulletArrow.h"
#include "Velmora_Enemy.h"
#include "Velmora_Enemy1.h"
#include "Velmora_Identifiers.h"
#include "Velmora_LevelBase.h"
#include "Velmora_MyLevelFactory.h"
#include "Velmora_Velmora.h"

namespace {

constexpr int kEnemies = 10;
// Frames played before timing, so that the bullets and shots in flight have
// reached their steady number.
constexpr int kWarmUpFrames = 300;

class BossStage;
// Sets the stage's fight up once it is built, playing what frames it needs.
using StageSetUp = std::function<void(BossStage&)>;

class BossStage {
public:
    // The game builds its levels with the factory given, else the game's own.
    BossStage(uint32_t levelIndex, const StageSetUp& setUp, MyLevelFactory* factory = nullptr) {
        Engine::ApplicationSettings settings = Velmora::Settings();
        settings.fullScreen = false;
        game = new ("Velmora_BossBenchmarks", __LINE__)
            Velmora(factory ? factory : new ("Velmora_BossBenchmarks", __LINE__) MyLevelFactory(), settings, levelIndex);
        game->GetWindow()->SetVisible(false);
        game->SetFrameLimit(false);
        game->SetFixedTimeStep(1000.0 / 60.0);
        game->SetRenderingEnabled(false);
        // The ship low in the middle, under the cursor.
        input.SetCursor(512, 384 - 300);
        for (int frame = 0; frame < 3 && !LevelBase::GetCurrent(); ++frame)
            Frame();
        stage = LevelBase::GetCurrent();
        if (!stage)
            return;
        ArmShip();
        setUp(*this);
    }
    ~BossStage() {
        stage = nullptr;
        game->Shutdown();
        game = nullptr;
    }

    void Frame() {
        game->BeginFrame();
        game->Update();
    }

    Velmora& Game() { return *game; }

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

    size_t Arrows() const {
        std::vector<Core::Object*> objects;
        stage->ObjectLayer()->CollectGameObjects(objects);
        size_t count = 0;
        for (Core::Object* object : objects)
            count += dynamic_cast<BulletArrow*>(object) ? 1 : 0;
        return count;
    }

    LevelBase* stage = nullptr;

    template <class T>
    Core::SmartPointer<T> Add(const std::string& templateName, float x, float y) {
        Quarrow::Layer* layer = stage->ObjectLayer();
        const auto* found = layer->FindGameObject<T>(templateName);
        if (!found)
            return nullptr;
        Core::SmartPointer<T> object = found->Clone();
        layer->AddGameObject(object.Get(), false);
        object->PlaceAt(x, y);
        return object;
    }

private:
    // The ship in control and out of harm's way, and the wave schedule held
    // back.
    void ArmShip() {
        stage->ShipControl = 1;
        stage->WaveDelay = INT_MAX;
        if (Player* ship = stage->Ship.Get()) {
            ship->MaxHP = 1.0e12;
            ship->HP = 1.0e12;
            // A shot every other frame keeps about twenty in flight.
            ship->FireInterval = 1;
            ship->FireCounter = 0;
        }
    }

    VelmoraTest::ScriptedInput input;
    Core::SmartPointer<Velmora> game;
};

// A boss in phase 4 that the shots cannot end, and ten enemies that the shots
// cannot end either.
void SetUpAriesPhase4(BossStage& boss) {
    LevelBase* stage = boss.stage;
    {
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
    for (int frame = 0; frame < kWarmUpFrames; ++frame)
        boss.Frame();
}

void AriesPhase4Frame(benchmark::State& state) {
    Core::SeedRand(1);
    BossStage boss(MyLevelFactory::kLevel1, SetUpAriesPhase4);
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

// Gemeni's descent runs 128 frames from the corners; the timed frames keep
// the pair between these heights, so that its fans and the earlier ones stay
// in flight however long the benchmark runs.
constexpr float kGemeniHighY = 381.0f;
constexpr float kGemeniLowY = -250.0f;
constexpr int kArchers = 10;
constexpr int kCirclers = 10;

// Gemeni at full hit points, phase 1, through its fade-out and into the
// descent until two volleys of fans are out; ten Sagi and ten Scorpio that
// the shots cannot end, already shooting.
void SetUpGemeniPhase1(BossStage& boss) {
    LevelBase* stage = boss.stage;
    stage->BossCardTimer = 0;
    stage->WarningBlinks = 3;
    // The class-wide values as a first fight in the process finds them.
    BossGemeni::TeleportFadeStep = BossGemeni::kDefaultTeleportFadeStep;
    BossGemeni::BlinkStep = BossGemeni::kDefaultBlinkStep;
    BossGemeni::BossCornerX = BossGemeni::kDefaultBossCornerX;
    BossGemeni::CloneCornerX = BossGemeni::kDefaultCloneCornerX;
    for (int i = 0; i < kArchers; ++i) {
        if (auto sagi = boss.Add<Enemy>("SagiInstance", -330.0f + 70.0f * static_cast<float>(i), 400.0f))
            sagi->SetHP(1.0e12);
    }
    for (int i = 0; i < kCirclers; ++i) {
        if (auto scorpio = boss.Add<Enemy>("ScorpioInstance", -300.0f + 65.0f * static_cast<float>(i), 400.0f))
            scorpio->SetHP(1.0e12);
    }
    // Played for a while so that the enemies have reached their places and
    // their arrows their steady number.
    for (int frame = 0; frame < 120; ++frame)
        boss.Frame();
    Core::SmartPointer<BossGemeni> gemeni = boss.Add<BossGemeni>("BossGemeniInstance", 0.0f, 0.0f);
    if (!gemeni)
        return;
    boss.Frame();
    gemeni->EntryFinished = 1;
    gemeni->SetOpacity(1.0f);
    gemeni->WaitCounter = 0;
    gemeni->HP = 6000.0;
    for (int frame = 0; frame < 200 && (!gemeni->CloneBody || gemeni->GetPositionY() > kGemeniHighY - 8.0f * 17.0f); ++frame)
        boss.Frame();
}

void GemeniPhase1Frame(benchmark::State& state) {
    Core::SeedRand(1);
    BossStage boss(MyLevelFactory::kLevel3, SetUpGemeniPhase1);
    std::vector<Core::Object*> found;
    if (boss.stage)
        boss.stage->ObjectLayer()->GetGameObjectsByName(ID_BossGemeni, found);
    BossGemeni* gemeni = found.empty() ? nullptr : dynamic_cast<BossGemeni*>(found[0]);
    if (!gemeni || !gemeni->CloneBody) {
        state.SkipWithError("Gemeni's descent was not reached");
        return;
    }
    size_t fans = 0;
    size_t arrows = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        boss.Frame();
        if (gemeni->GetPositionY() < kGemeniLowY) {
            state.PauseTiming();
            // Back up the screen, the clone 8 below as the descent keeps it.
            const float lift = kGemeniHighY - gemeni->GetPositionY();
            gemeni->SetPositionY(gemeni->GetPositionY() + lift);
            gemeni->CloneBody->SetPositionY(gemeni->GetPositionY() - 8.0f);
            state.ResumeTiming();
        }
        if (++frames % 64 == 0) {
            fans += boss.Named(ID_BulletYellowSmall);
            arrows += boss.Arrows();
        }
    }
    const double samples = static_cast<double>(frames / 64 > 0 ? frames / 64 : 1);
    state.counters["objects"] = static_cast<double>(boss.ObjectCount());
    state.counters["fanBullets"] = static_cast<double>(fans) / samples;
    state.counters["enemies"] = static_cast<double>(boss.Named(ID_Sagi) + boss.Named(ID_SCORPIO));
    state.counters["arrows"] = static_cast<double>(arrows) / samples;
}
BENCHMARK(GemeniPhase1Frame)->Unit(benchmark::kMillisecond);

}  // namespace

// ---- Level builds -------------------------------------------------------------------
//
// Building a level decodes the sheets its templates name. LevelBuild times the
// factory's build of each of the five levels: first, as the game does on any
// switch, with the previous level's textures released; then repeated, with
// the same level's textures still held, so that every sheet is found in the
// cache. Beside them, DecodeLevelPicturesBare decodes the same distinct files
// with SDL2_image and uploads them, nothing else.

// The game's own factory, noting how long its last build took.
class TimedFactory : public MyLevelFactory {
public:
    Quarrow::Level* CreateLevel(uint32_t index) override {
        const auto start = std::chrono::steady_clock::now();
        Quarrow::Level* level = MyLevelFactory::CreateLevel(index);
        lastBuildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return level;
    }
    double lastBuildSeconds = 0.0;
};

void NoSetUp(BossStage&) {}

// The textures of every sprite of the current level, templates included.
std::set<Core::SmartPointer<Renderer::ITexture>> LevelTextures(Velmora& game) {
    const Quarrow::Level* level = game.GetCurrentLevel();
    return level ? VelmoraTest::LevelTextures(*level) : std::set<Core::SmartPointer<Renderer::ITexture>>{};
}

void SwitchTo(BossStage& stage, uint32_t index) {
    stage.Game().RequestLevel(index);
    stage.Frame();
}

void LevelBuild(benchmark::State& state, uint32_t index, bool repeated) {
    Core::SeedRand(1);
    auto* factory = new ("Velmora_BossBenchmarks", __LINE__) TimedFactory();
    BossStage stage(MyLevelFactory::kLevel1, NoSetUp, factory);
    const uint32_t other = index == MyLevelFactory::kLevel1 ? MyLevelFactory::kLevelMainMenu : MyLevelFactory::kLevel1;
    SwitchTo(stage, index);
    size_t textures = 0;
    for (auto _ : state) {
        std::set<Core::SmartPointer<Renderer::ITexture>> held;
        if (repeated)
            held = LevelTextures(stage.Game());
        else
            SwitchTo(stage, other);
        SwitchTo(stage, index);
        state.SetIterationTime(factory->lastBuildSeconds);
        textures = LevelTextures(stage.Game()).size();
    }
    state.counters["textures"] = static_cast<double>(textures);
}

void DecodeLevelPicturesBare(benchmark::State& state, uint32_t index) {
    Core::SeedRand(1);
    BossStage stage(MyLevelFactory::kLevel1, NoSetUp);
    SwitchTo(stage, index);
    std::set<std::string> files;
    for (const auto& texture : LevelTextures(stage.Game()))
        files.insert(texture->GetFileName());
    double pixels = 0.0;
    for (auto _ : state) {
        pixels = 0.0;
        for (const std::string& file : files) {
            SDL_Surface* loaded = IMG_Load(file.c_str());
            if (!loaded) {
                state.SkipWithError(("cannot decode " + file).c_str());
                return;
            }
            // RGBA bytes in memory, as the upload takes them.
            SDL_Surface* rgba = loaded->format->format == SDL_PIXELFORMAT_ABGR8888
                                    ? loaded
                                    : SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
            GLuint name = 0;
            glGenTextures(1, &name);
            glBindTexture(GL_TEXTURE_2D, name);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glBindTexture(GL_TEXTURE_2D, 0);
            glDeleteTextures(1, &name);
            pixels += static_cast<double>(rgba->w) * rgba->h;
            if (rgba != loaded)
                SDL_FreeSurface(rgba);
            SDL_FreeSurface(loaded);
        }
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["megapixels"] = pixels / 1.0e6;
}

// Each level's bare decode, then its first and repeated builds.
const bool kLevelBuildsRegistered = [] {
    for (uint32_t index = 0; index < MyLevelFactory::kLevelCount; ++index) {
        const std::string name = MyLevelFactory::GetLevelName(index);
        benchmark::RegisterBenchmark(("DecodeLevelPicturesBare/" + name).c_str(), DecodeLevelPicturesBare, index)
            ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
        benchmark::RegisterBenchmark(("LevelBuild/" + name + "/first").c_str(), LevelBuild, index, false)
            ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
        benchmark::RegisterBenchmark(("LevelBuild/" + name + "/repeated").c_str(), LevelBuild, index, true)
            ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
    }
    return true;
}();
