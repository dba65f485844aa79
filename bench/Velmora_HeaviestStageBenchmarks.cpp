// The heaviest stage's densest stretch, played as the scenarios play it: the
// ship kept alive (its HP written to 100 before each frame) and steered under
// the nearest enemy its shots can reach, 300 below the centre. The stage is
// stepped to the stretch outside the timing, then 600 frames are timed, one
// frame per iteration, on the main thread's CPU clock:
//   HeaviestStageFrames/logic  the level's and objects' passes and the
//                              collision pass, drawing off, against a 2 ms
//                              budget per frame;
//   HeaviestStageFrames/drawn  the whole frame with drawing through Mesa's
//                              llvmpipe (LP_NUM_THREADS=0 draws on this
//                              thread), beside the 16.7 ms frame budget.
// Counters: the budget, the stretch's median and worst frame, the share of
// the budget the median takes, and the live objects at the end.
//
// The stage and stretch are those the scenario harness names: its long
// playthrough (ctest -L long) reports Level3 as the heaviest stage (median
// 0.35 ms per undrawn frame against Level2's 0.27 ms and Level1's 0.19 ms),
// and the third stage's scenario its densest 600 frames, 103 live objects on
// average, from frame 5083 after the stage's build: the last waves before
// Gemeni, whose tick falls about 7,700 frames in.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <limits>
#include <vector>

#include "Core_Random.h"
#include "PAL_Window.h"
#include "Quarrow_Layer.h"
#include "Velmora_BSprite.h"
#include "Velmora_Enemy.h"
#include "Velmora_LevelBase.h"
#include "Velmora_MyLevelFactory.h"
#include "Velmora_Player.h"
#include "Velmora_Velmora.h"
#include "ScriptedGameInput.h"
#include "ThreadCpuClock.h"

namespace {

constexpr uint32_t kHeaviestLevel = MyLevelFactory::kLevel3;
constexpr int kDenseStretchStart = 5083;
constexpr int kTimedFrames = 600;
constexpr double kLogicBudgetMs = 2.0;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;
// The scenarios' bot keeps the ship this far below the centre, and the
// stage's lower limit of the ship's target lies this far above the mirror
// of its upper one.
constexpr int32_t kBotY = -300;
constexpr int32_t kLowerBoundLift = 25;

// The game started at the stage, played by the scenarios' god mode and bot.
class BotPlayedStage {
public:
    BotPlayedStage() {
        Core::SeedRand(1);
        Engine::ApplicationSettings settings = Velmora::Settings();
        settings.fullScreen = false;
        game = new ("Velmora_HeaviestStageBenchmarks", __LINE__)
            Velmora(new ("Velmora_HeaviestStageBenchmarks", __LINE__) MyLevelFactory(), settings, kHeaviestLevel);
        game->GetWindow()->SetVisible(false);
        game->SetFrameLimit(false);
        game->SetFixedTimeStep(1000.0 / 60.0);
        game->SetRenderingEnabled(false);
    }
    ~BotPlayedStage() {
        game->Shutdown();
        game = nullptr;
    }

    void Frame() {
        if (LevelBase* stage = LevelBase::GetCurrent()) {
            if (Player* ship = stage->Ship.Get(); ship && !ship->IsDestroyRequested()) {
                ship->HP = 100.0;
                Steer(*stage, *ship);
            }
        }
        game->BeginFrame();
        game->Update();
        if (drawing)
            game->EndFrame();
        ++frame;
    }

    // Drawing from the next frame on, or not.
    void SetDrawing(bool on) {
        drawing = on;
        game->SetRenderingEnabled(on);
    }

    // Frames since the frame that built the stage.
    int FramesSinceBuild() const { return frame - 1; }

    size_t LiveObjects() const {
        const LevelBase* stage = LevelBase::GetCurrent();
        if (!stage)
            return 0;
        std::vector<Core::Object*> objects;
        stage->ObjectLayer()->CollectGameObjects(objects);
        return static_cast<size_t>(std::count_if(objects.begin(), objects.end(), [](const Core::Object* object) {
            const auto* sprite = dynamic_cast<const BSprite*>(object);
            return !(sprite && sprite->IsTemplate);
        }));
    }

private:
    // The cursor under the nearest enemy above the ship that its shots can
    // hurt, clamped as the stage clamps the ship's target.
    void Steer(const LevelBase& stage, const Player& ship) {
        std::vector<Core::Object*> objects;
        stage.ObjectLayer()->CollectGameObjects(objects);
        const Enemy* nearest = nullptr;
        float nearestDistance = std::numeric_limits<float>::max();
        for (const Core::Object* object : objects) {
            const auto* enemy = dynamic_cast<const Enemy*>(object);
            if (!enemy || enemy->IsTemplate || enemy->IsDestroyRequested() || enemy->IsDestroyed() ||
                enemy->GetPositionY() <= ship.GetPositionY() || enemy->MaxHP <= 0.0)
                continue;
            const float dx = enemy->GetPositionX() - ship.GetPositionX();
            const float dy = enemy->GetPositionY() - ship.GetPositionY();
            if (dx * dx + dy * dy < nearestDistance) {
                nearestDistance = dx * dx + dy * dy;
                nearest = enemy;
            }
        }
        const int32_t x = std::clamp(nearest ? static_cast<int32_t>(nearest->GetPositionX()) : 0, -stage.ShipBoundX,
                                     stage.ShipBoundX);
        const int32_t y = std::clamp(kBotY, kLowerBoundLift - stage.ShipBoundY, stage.ShipBoundY);
        input.SetCursor(stage.ScreenWidth / 2 + x, stage.ScreenHeight / 2 + y);
    }

    VelmoraTest::ScriptedInput input;
    Core::SmartPointer<Velmora> game;
    bool drawing = false;
    int frame = 0;
};

void HeaviestStageFrames(benchmark::State& state, bool drawing) {
    BotPlayedStage stage;
    // The frame that builds the stage, then the way to the stretch.
    stage.Frame();
    if (!LevelBase::GetCurrent()) {
        state.SkipWithError("the stage was not built");
        return;
    }
    // The stretch's first frame is the next.
    while (stage.FramesSinceBuild() + 1 < kDenseStretchStart)
        stage.Frame();
    stage.SetDrawing(drawing);
    std::vector<double> costs;
    costs.reserve(kTimedFrames);
    for (auto _ : state) {
        const double start = TestSupport::ThreadCpuMilliseconds();
        stage.Frame();
        costs.push_back(TestSupport::ThreadCpuMilliseconds() - start);
    }
    std::sort(costs.begin(), costs.end());
    const double budget = drawing ? kFrameBudgetMs : kLogicBudgetMs;
    const double median = costs[costs.size() / 2];
    state.counters["budget_ms"] = budget;
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = costs.back();
    state.counters["budgetShare"] = median / budget;
    state.counters["objects"] = static_cast<double>(stage.LiveObjects());
}

BENCHMARK_CAPTURE(HeaviestStageFrames, logic, false)->Unit(benchmark::kMillisecond)->Iterations(kTimedFrames);
BENCHMARK_CAPTURE(HeaviestStageFrames, drawn, true)->Unit(benchmark::kMillisecond)->Iterations(kTimedFrames);

}  // namespace
