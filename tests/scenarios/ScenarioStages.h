#pragma once
// Steps the stage scenarios share: the way from the start-up level into a
// stage, the ship's fly-in, and a boss fight to the win screen and its Next
// button, driven by god mode, the bot and the boss's hit points written as
// each phase is seen.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Input_Keyboard.h"
#include "Scenario.h"
#include "ScenarioLooks.h"
#include "Velmora_BossDeath.h"
#include "Velmora_Enemy.h"
#include "Velmora_LevelBase.h"
#include "Velmora_MyLevelFactory.h"
#include "Velmora_TextScore.h"

namespace Scenario {

// The level change fade: the switch is asked for on the 63rd update after
// the one that sees the request, and built on the next frame.
constexpr int kFadeUpdates = 63;
// Space skips the logos on this frame.
constexpr int kSkipFrame = 10;
// Frames from a stage's build to the first with the ship in control.
constexpr int kFlyInFrames = 54;
// The wave schedule ticks from the 61st frame in control; tick t falls on
// control frame 60 + t.
constexpr int kWaveDelay = 60;
// The boss warning hides on this frame of the boss.
constexpr int kWarningFrames = 122;
// A phase is watched this long before the boss's HP moves it on.
constexpr int kPhaseFrames = 150;
// Client points of the result screens' buttons (bottom-up).
constexpr int32_t kNextX = 847;
constexpr int32_t kNextY = 84;
constexpr int32_t kReplayX = 187;
constexpr int32_t kReplayY = 82;
// The main menu's start button.
constexpr int32_t kStartX = 512;
constexpr int32_t kStartY = 225;

// Frames of the run that later steps compare with.
struct Marks {
    int stageBuilt = 0;
    // Live objects of layer 1 on the frame the stage was built.
    size_t builtLiveCount = 0;
    int control = 0;
    int boss = 0;
    int playingEnded = 0;
};

inline std::vector<Step> Join(std::vector<std::vector<Step>> parts) {
    std::vector<Step> steps;
    for (std::vector<Step>& part : parts)
        for (Step& step : part)
            steps.push_back(std::move(step));
    return steps;
}

// Space on frame 10 skips the logos to the main menu.
inline std::vector<Step> ToTheMenu() {
    return {
        AtFrame(kSkipFrame - 1, "the first logo").Then(Tap(Input::kKeySpace)),
        Until("the main menu", LevelIs("LevelMainMenu"), kFadeUpdates + 2),
    };
}

// A stage built: its class, templates, actors, music and play state.
inline Action CheckStageBuilt(const std::string& level, size_t templates, const std::string& music,
                              const std::shared_ptr<Marks>& marks) {
    return [level, templates, music, marks](Harness& harness) {
        marks->stageBuilt = harness.Frame();
        marks->builtLiveCount = harness.LiveCount();
        EXPECT_EQ(harness.LevelClass(), level);
        EXPECT_EQ(harness.TemplateCount(), templates);
        EXPECT_EQ(harness.ActorCount(), size_t(MyLevelFactory::kActorCount));
        // Without a sound device the music is there, silent.
        if (harness.HasSoundDevice()) {
            EXPECT_EQ(harness.MusicPlaying(), std::vector<std::string>{music});
        } else {
            EXPECT_GE(harness.SoundVolume(music), 0.0f) << music;
        }
        ASSERT_NE(harness.Stage(), nullptr);
        EXPECT_EQ(harness.Stage()->Playing, 1);
        EXPECT_EQ(harness.Stage()->ShipControl, 0);
        ASSERT_NE(harness.Score(), nullptr);
        EXPECT_EQ(harness.Score()->Score, 0);
    };
}

inline std::vector<Step> UntilControl(const std::shared_ptr<Marks>& marks) {
    return {
        Until("the ship in control", [](const Harness& harness) { return harness.Stage()->ShipControl == 1; }, 100)
            .Check([marks](Harness& harness) {
                marks->control = harness.Frame();
                // Control comes with the 55th update, which already counts
                // the waves' delay down once.
                EXPECT_EQ(harness.Frame() - marks->stageBuilt, kFlyInFrames);
                EXPECT_EQ(harness.Stage()->WaveDelay, kWaveDelay - 1);
            }),
    };
}

// The start button at client (512, 225) fades to the first stage.
inline std::vector<Step> ToTheFirstStage(const std::shared_ptr<Marks>& marks, size_t templates) {
    return Join({
        ToTheMenu(),
        {
            For(30, "the menu out of black").Then(Click(kStartX, kStartY)),
            Until("the first stage", LevelIs("Level1"), kFadeUpdates + 2)
                .Check([marks, templates](Harness& harness) {
                    // The menu built 63 updates after Space, the click 30
                    // frames on, the stage 63 updates after it.
                    EXPECT_EQ(harness.Frame(), kSkipFrame + kFadeUpdates + 30 + 1 + kFadeUpdates);
                    CheckStageBuilt("Level1", templates, "sound_level1", marks)(harness);
                })
                .Checkpoint("stage built"),
        },
        UntilControl(marks),
    });
}

// A digit in the main menu fades to a later stage.
inline std::vector<Step> ToStageByDigit(int digit, const std::string& level, size_t templates,
                                        const std::string& music, const std::shared_ptr<Marks>& marks) {
    return Join({
        ToTheMenu(),
        {
            For(30, "the menu out of black").Then(Tap(Input::kKey0 + digit)),
            Until("stage " + std::to_string(digit), LevelIs(level), kFadeUpdates + 2)
                .Check([marks, level, templates, music](Harness& harness) {
                    EXPECT_EQ(harness.Frame(), kSkipFrame + kFadeUpdates + 30 + 1 + kFadeUpdates);
                    CheckStageBuilt(level, templates, music, marks)(harness);
                })
                .Checkpoint("stage built"),
        },
        UntilControl(marks),
    });
}

inline Action GodModeAndBot(bool on) {
    return [on](Harness& harness) {
        harness.godMode = on;
        harness.bot = on;
    };
}

inline bool ResultShown(const Harness& harness, bool won) {
    const TextScore* score = harness.Score();
    if (!score)
        return false;
    const Quarrow::Sprite* screen = won ? score->WinScreen : score->LoseScreen;
    return screen && screen->GetVisible() && (won ? score->WinPending : score->LosePending) == 0 &&
           score->GetVisible();
}

// What a boss fight expects beyond what every fight shows.
struct BossFightPlan {
    // The wave tick that clones the boss.
    int bossTick = 0;
    std::string bossMusic;
    // Run after every frame of the waves before the boss.
    Action waveWatch;
    // Frames of the boss's entry until its bar shows; 0: not checked.
    int entryFrames = 0;
    // Per phase: how long it is watched, a watch run after each of its
    // frames, and a check at its end.
    std::array<int, 4> phaseFrames = {kPhaseFrames, kPhaseFrames, kPhaseFrames, kPhaseFrames};
    std::array<Action, 4> phaseWatch;
    std::array<Action, 4> phaseCheck;
    // Whether the phases' screenshots look for the ship under the cursor;
    // a boss's own shapes may cover the ship in the corners the bot takes.
    bool shipLook = false;
    // Checked on the frame the boss's death sprite appears.
    Action deathCheck;
    // Whether Next waits for the win screen's numbers (about 990 frames),
    // and how many frames after the end of play they come; 0: not checked.
    // The buttons take clicks from the screen's first frame.
    bool waitForNumbers = true;
    int winNumbersFrames = 0;
    std::string nextLevel;
    std::string nextMusic;
    // Whether the run goes on into the next level, or ends once Next has
    // asked for it: a stage build costs many seconds under the sanitizers,
    // and the later stages have scenarios of their own.
    bool buildNext = false;
};

// The HP that calls for the phase after this one: each quarter lost moves
// one on, and the last phase is left with a single point.
inline double NextPhaseHP(const Enemy& boss, int phase) {
    return phase < 4 ? std::floor(boss.MaxHP * (4 - phase) / 4.0) - 1.0 : 1.0;
}

template <class Boss>
std::vector<Step> FightToTheWin(const BossFightPlan& plan, const std::shared_ptr<Marks>& marks) {
    const auto boss = [](const Harness& harness) { return dynamic_cast<Boss*>(harness.Boss()); };
    std::vector<Step> steps = {
        Until("the boss", [](const Harness& harness) { return harness.Boss() != nullptr; }, plan.bossTick + 100)
            .During(plan.waveWatch)
            .Check([marks, plan](Harness& harness) {
                marks->boss = harness.Frame();
                EXPECT_EQ(harness.Frame() - marks->control, kWaveDelay - 1 + plan.bossTick);
                EXPECT_EQ(harness.MusicPlaying(), std::vector<std::string>{plan.bossMusic});
                EXPECT_FALSE(harness.Sprite("UI_BossHPBar")->GetVisible());
            })
            .Checkpoint("boss arrives"),
        // The stage sees the boss from the frame after its spawn.
        Until("the warning shows",
              [](const Harness& harness) { return harness.Sprite("UI_BossIncomingText")->GetVisible(); }, 2)
            .Screenshot("boss warning"),
        Until("the warning hides",
              [](const Harness& harness) { return !harness.Sprite("UI_BossIncomingText")->GetVisible(); }, 200)
            .Check([marks](Harness& harness) { EXPECT_EQ(harness.Frame() - marks->boss, kWarningFrames); }),
        Until("the boss bar shows", [](const Harness& harness) { return harness.Sprite("UI_BossHPBar")->GetVisible(); },
              600)
            .Check([marks, plan, boss](Harness& harness) {
                if (plan.entryFrames) {
                    EXPECT_EQ(harness.Frame() - marks->boss, plan.entryFrames);
                }
                ASSERT_NE(boss(harness), nullptr);
                EXPECT_EQ(boss(harness)->EntryFinished, 1);
            })
            .Screenshot("boss in")
            .Checkpoint("boss in"),
    };
    for (int phase = 1; phase <= 4; ++phase) {
        const std::string name = "phase " + std::to_string(phase);
        const auto seen = [boss, phase](const Harness& harness) {
            const Boss* found = boss(harness);
            return found && found->EntryFinished && static_cast<int>(found->CurrentPhase()) == phase;
        };
        steps.push_back(Until(name + " seen", seen, 600));
        const Action check = plan.phaseCheck[phase - 1];
        steps.push_back(For(plan.phaseFrames[phase - 1], name + " watched")
                            .During(plan.phaseWatch[phase - 1])
                            .Check([boss, phase, check](Harness& harness) {
                                ASSERT_NE(boss(harness), nullptr);
                                EXPECT_EQ(static_cast<int>(boss(harness)->CurrentPhase()), phase);
                                if (check)
                                    check(harness);
                            })
                            .Screenshot(name, plan.shipLook ? ShipUnderCursor() : Look())
                            .Checkpoint(name)
                            .Then([boss, phase](Harness& harness) {
                                if (const Boss* found = boss(harness))
                                    harness.WriteBossHP(NextPhaseHP(*found, phase));
                            }));
    }
    const std::vector<Step> end = {
        Until("the boss's death", [](const Harness& harness) { return !harness.Live<BossDeath>().empty(); }, 900)
            .During(plan.phaseWatch[3])
            .Check([plan](Harness& harness) {
                EXPECT_EQ(harness.Boss(), nullptr);
                EXPECT_EQ(harness.Stage()->Playing, 1);
                if (plan.deathCheck)
                    plan.deathCheck(harness);
            })
            .Checkpoint("boss dies"),
        Until("the stage ends", [](const Harness& harness) { return harness.Stage()->Playing == 0; }, 600)
            .Check([marks](Harness& harness) {
                marks->playingEnded = harness.Frame();
                // The death sprite lingers 90 frames after its last frame.
                const std::vector<BossDeath*> deaths = harness.Live<BossDeath>();
                EXPECT_TRUE(deaths.empty() || deaths.front()->LingerCounter >= BossDeath::kLingerFrames);
            })
            .Checkpoint("stage won"),
        Until(plan.waitForNumbers ? "the win screen's numbers" : "the win screen",
              [plan](const Harness& harness) {
                  const TextScore* score = harness.Score();
                  return plan.waitForNumbers ? ResultShown(harness, true)
                                             : score && score->WinScreen && score->WinScreen->GetVisible();
              },
              1500)
            .Check([marks, plan](Harness& harness) {
                EXPECT_GE(harness.Score()->Score, 10000);
                if (plan.winNumbersFrames) {
                    EXPECT_NEAR(harness.Frame() - marks->playingEnded, plan.winNumbersFrames, 60);
                }
            })
            .Screenshot("win screen", plan.waitForNumbers ? ResultScreenLook("WIN_SCREEN.png") : Look())
            .Checkpoint("win screen")
            .Then([](Harness& harness) {
                GodModeAndBot(false)(harness);
                harness.Click(kNextX, kNextY);
            }),
        plan.buildNext ? Until("the next level", LevelIs(plan.nextLevel), kFadeUpdates + 3)
                             .Check([plan](Harness& harness) {
                                 EXPECT_EQ(harness.ActorCount(), size_t(MyLevelFactory::kActorCount));
                                 EXPECT_EQ(harness.MusicPlaying(), std::vector<std::string>{plan.nextMusic});
                             })
                             .Checkpoint("next level built")
                       : Until("the next level asked for",
                               [](const Harness& harness) { return harness.Game().IsLevelSwitchPending(); },
                               kFadeUpdates + 2)
                             .Check([plan](Harness& harness) {
                                 uint32_t index = 0;
                                 ASSERT_TRUE(harness.Factory().GetLevelIndex(plan.nextLevel, index));
                                 EXPECT_EQ(harness.Game().GetNextLevelIndex(), index);
                             })
                             .Checkpoint("next level asked for"),
    };
    for (const Step& step : end)
        steps.push_back(step);
    return steps;
}

// The start-up level's logos in turn, to the main menu and its look.
std::vector<Step> BootSteps();
// The first wave's first enemy, as the first stage spawns it.
Condition FirstSpawn();
// A lose path's start: the first spawn awaited, then at a fixed frame after
// it, with the enemies' shots in flight, the ship's HP written to 1 and the
// ship steered onto the nearest enemy bullet until it dies.
std::vector<Step> ShipDiesOnABullet(const std::string& suffix, Condition firstSpawn);
Action CheckFirstSpawn(const std::shared_ptr<Marks>& marks);
// The three bosses' fights, each going on to the next level or only asking for it.
BossFightPlan AriesFight(bool buildNext);
BossFightPlan TaurusFight(bool buildNext);
BossFightPlan GemeniFight(bool buildNext);

constexpr size_t kFirstStageTemplates = 65;
constexpr size_t kSecondStageTemplates = 80;
constexpr size_t kThirdStageTemplates = 92;

}  // namespace Scenario
