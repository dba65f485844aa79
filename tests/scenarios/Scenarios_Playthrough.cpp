// The whole game as a player meets it: the logos in full, the main menu's
// start button, and the three stages won in turn, each Next leading on,
// the last back to the main menu. The full run is labelled long and left
// out of the test script, which runs its short form to the first boss's
// entry instead.

#include <gtest/gtest.h>

#include <memory>

#include "Scenario.h"
#include "ScenarioStages.h"
#include "Velmora_BossAeries.h"
#include "Velmora_BossGemeni.h"
#include "Velmora_BossTaurus.h"

namespace Scenario {
namespace {

// After the boot's checks on the menu, the start button fades to the first
// stage.
std::vector<Step> BootToTheFirstStage(const std::shared_ptr<Marks>& marks) {
    return Join({
        BootSteps(),
        {
            For(1, "the start button").Then(Click(kStartX, kStartY)),
            Until("the first stage", LevelIs("Level1"), kFadeUpdates + 3)
                .Check(CheckStageBuilt("Level1", kFirstStageTemplates, "sound_level1", marks))
                .Checkpoint("stage 1 built"),
        },
        UntilControl(marks),
        {
            For(1, "god mode and the bot").Then(GodModeAndBot(true)),
            Until("the first spawn", FirstSpawn(), 200).Check(CheckFirstSpawn(marks)).Checkpoint("first spawn"),
        },
    });
}

// A later stage reached by Next: its build, fly-in and fight.
template <class Boss>
std::vector<Step> NextStage(const std::string& level, size_t templates, const std::string& music,
                            const BossFightPlan& plan, const std::shared_ptr<Marks>& marks) {
    return Join({
        {For(0, level).Check(CheckStageBuilt(level, templates, music, marks))},
        UntilControl(marks),
        {For(1, "god mode and the bot").Then(GodModeAndBot(true))},
        FightToTheWin<Boss>(plan, marks),
    });
}

Definition Playthrough() {
    auto marks = std::make_shared<Marks>();
    // The fight's steps up to the boss's bar: its arrival, the warning and
    // the entry.
    std::vector<Step> entry = FightToTheWin<BossAeries>(AriesFight(true), marks);
    entry.resize(4);
    // The run without a sound device ends here (CMakeLists.txt).
    std::vector<Step> firstFrames = {
        Until("600 frames of stage 1",
              [marks](const Harness& harness) { return harness.Frame() - marks->stageBuilt >= 600; }, 600)
            .Checkpoint("stage 1 frame 600"),
    };
    return {"Playthrough", Join({BootToTheFirstStage(marks), firstFrames, entry})};
}

Definition PlaythroughLong() {
    auto marks = std::make_shared<Marks>();
    return {"PlaythroughLong",
            Join({
                // Every fourth frame drawn gives the frame cost with drawing.
                {For(0, "drawing").Then([](Harness& harness) { harness.drawEvery = 4; })},
                BootToTheFirstStage(marks),
                FightToTheWin<BossAeries>(AriesFight(true), marks),
                NextStage<BossTaurus>("Level2", kSecondStageTemplates, "sound_level2", TaurusFight(true), marks),
                NextStage<BossGemeni>("Level3", kThirdStageTemplates, "sound_level3", GemeniFight(true), marks),
            })};
}

TEST(Scenario, Playthrough) { Play(Playthrough()); }
TEST(Scenario, PlaythroughLong) { Play(PlaythroughLong()); }

}  // namespace
}  // namespace Scenario
