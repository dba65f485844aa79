// The second and third stages lost on an enemy bullet, in one process: the
// second from the menu's digit 2, lost and replayed twice, then lost and left
// for the menu by the lose screen's Menu button; the third from digit 3,
// lost and replayed twice. Every rebuild starts with the objects of the
// stage's first build, so replays in a row keep the counts bounded.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Input_Keyboard.h"
#include "Scenario.h"
#include "ScenarioLooks.h"
#include "ScenarioStages.h"
#include "Velmora_Identifiers.h"
#include "Velmora_LevelBase.h"
#include "Velmora_Player.h"
#include "Velmora_PlayerDeath.h"
#include "Velmora_TextScore.h"

namespace Scenario {

std::vector<Step> ShipDiesOnABullet(const std::string& suffix, Condition firstSpawn) {
    // Frames from the first spawn to the ship's HP written to 1; the
    // enemies' shots are in flight by then.
    constexpr int kLoseAfterSpawn = 60;
    return {
        Until("the first spawn" + suffix, std::move(firstSpawn), 400),
        For(kLoseAfterSpawn, "enemy shots in flight" + suffix).Then([](Harness& harness) {
            harness.Ship()->HP = 1.0;
            harness.chaseBullets = true;
        }),
        Until("the ship's death" + suffix, [](const Harness& harness) { return !harness.Live<PlayerDeath>().empty(); },
              600)
            .Check([](Harness& harness) {
                harness.chaseBullets = false;
                EXPECT_EQ(harness.Stage()->Playing, 0);
                EXPECT_EQ(harness.Live<PlayerDeath>().size(), 1u);
            })
            .Checkpoint("ship dies" + suffix),
    };
}

namespace {

// A stage's name, music and template count, and the level switches seen
// when a button of its lose screen was pressed.
struct LoseStage {
    std::string level;
    std::string music;
    size_t templates = 0;
    std::shared_ptr<Marks> marks = std::make_shared<Marks>();
    std::shared_ptr<int> switchesAtPress = std::make_shared<int>(0);
};

// Both later stages open with Sagi.
Condition FirstSagi() {
    return [](const Harness& harness) { return harness.Count(ID_Sagi) > 0; };
}

enum class LoseButton { kReplay, kMenu };

// One life lost and a lose-screen button pressed. The first round waits
// for the screen's numbers; later rounds press as the screen appears.
std::vector<Step> LoseRound(const LoseStage& stage, int round, LoseButton button) {
    const std::string suffix = " " + stage.level + " " + std::to_string(round);
    const auto press = [stage, button](Harness& harness) {
        *stage.switchesAtPress = harness.LevelSwitches();
        if (button == LoseButton::kReplay)
            harness.Click(kReplayX, kReplayY);
        else
            ClickOn("UI_ScoreLoseBtnMenu")(harness);
    };
    const auto screenUp = [](const Harness& harness) {
        const TextScore* score = harness.Score();
        return score && score->LoseScreen && score->LoseScreen->GetVisible();
    };
    std::vector<Step> steps = Join({ShipDiesOnABullet(suffix, FirstSagi()), {
        round == 1 ? Until("the lose screen's numbers" + suffix,
                           [](const Harness& harness) { return ResultShown(harness, false); }, 1500)
                         .Screenshot("lose screen" + suffix, ResultScreenLook("LOSE_SCREEN.png"))
                         .Checkpoint("lose screen" + suffix)
                         .Then(press)
                   : Until("the lose screen" + suffix, screenUp, 1500).Checkpoint("lose screen" + suffix).Then(press),
    }});
    if (button == LoseButton::kReplay) {
        steps.push_back(Until("the stage again" + suffix,
                              [stage](const Harness& harness) {
                                  return harness.LevelSwitches() == *stage.switchesAtPress + 1;
                              },
                              kFadeUpdates + 3)
                            .Check([stage](Harness& harness) {
                                EXPECT_EQ(harness.LevelName(), stage.level);
                                EXPECT_EQ(harness.Score()->Score, 0);
                                EXPECT_EQ(harness.Score()->SkillUses, 0);
                                EXPECT_EQ(harness.TemplateCount(), stage.templates);
                                EXPECT_EQ(harness.ActorCount(), size_t(MyLevelFactory::kActorCount));
                                EXPECT_EQ(harness.MusicPlaying(), std::vector<std::string>{stage.music});
                                EXPECT_EQ(harness.LiveCount(), stage.marks->builtLiveCount);
                            })
                            .Checkpoint("replayed" + suffix));
    }
    return steps;
}

// The main menu after the lose screen's Menu, then a digit to the stage.
std::vector<Step> FromMenuToStage(int digit, const LoseStage& stage) {
    return Join({
        {
            Until("the main menu", LevelIs("LevelMainMenu"), kFadeUpdates + 3)
                .Check([](Harness& harness) {
                    EXPECT_EQ(harness.TemplateCount(), 23u);
                    EXPECT_EQ(harness.MusicPlaying(), std::vector<std::string>{"sound_menu"});
                })
                .Checkpoint("main menu"),
            For(30, "the menu out of black").Then(Tap(Input::kKey0 + digit)),
            Until(stage.level, LevelIs(stage.level), kFadeUpdates + 3)
                .Check(CheckStageBuilt(stage.level, stage.templates, stage.music, stage.marks))
                .Checkpoint(stage.level + " built"),
        },
        UntilControl(stage.marks),
    });
}

Definition LaterStagesLose() {
    const LoseStage second{"Level2", "sound_level2", kSecondStageTemplates};
    const LoseStage third{"Level3", "sound_level3", kThirdStageTemplates};
    return {"LaterStagesLose", Join({
                                   ToStageByDigit(2, second.level, second.templates, second.music, second.marks),
                                   LoseRound(second, 1, LoseButton::kReplay),
                                   LoseRound(second, 2, LoseButton::kReplay),
                                   LoseRound(second, 3, LoseButton::kMenu),
                                   FromMenuToStage(3, third),
                                   LoseRound(third, 1, LoseButton::kReplay),
                                   LoseRound(third, 2, LoseButton::kReplay),
                               })};
}

TEST(Scenario, LaterStagesLose) { Play(LaterStagesLose()); }

}  // namespace
}  // namespace Scenario
