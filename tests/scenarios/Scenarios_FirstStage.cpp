// The first stage from the main menu's start button: won with god mode, the
// bot and the boss's hit points written at each phase; lost on an enemy
// bullet and replayed three times; paused and left for the menu.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>

#include "Input_Keyboard.h"
#include "ScenarioLooks.h"
#include "Scenario.h"
#include "Velmora_Aries_death.h"
#include "Velmora_BossAeries.h"
#include "Velmora_Bullet.h"
#include "Velmora_Enemy.h"
#include "Velmora_Identifiers.h"
#include "Velmora_LevelBase.h"
#include "Velmora_MyLevelFactory.h"
#include "Velmora_Player.h"
#include "Velmora_PlayerDeath.h"
#include "Velmora_Spawn.h"
#include "Velmora_TextScore.h"
#include "Velmora_UI_PauseMenu.h"

namespace Scenario {
namespace {

constexpr int kFadeUpdates = 63;
constexpr size_t kFirstStageTemplates = 65;
// Frames from the stage's build to the first with the ship in control.
constexpr int kFlyInFrames = 54;
// The wave schedule ticks from the 61st frame in control; tick t falls on
// control frame 60 + t.
constexpr int kWaveDelay = 60;
constexpr int kFirstSpawnTick = 31;
constexpr int kBossTick = 3650;
// The boss warning hides on this frame of the boss; the bar shows once its
// entry move is over.
constexpr int kWarningFrames = 122;
constexpr int kBossEntryFrames = 137;
// A phase is watched this long before the boss's HP moves it on.
constexpr int kPhaseFrames = 150;
// Client points of the result screens' buttons (bottom-up).
constexpr int32_t kNextX = 847;
constexpr int32_t kNextY = 84;
constexpr int32_t kReplayX = 187;
constexpr int32_t kReplayY = 82;

// Frames of the run that later steps compare with.
struct Marks {
    int stageBuilt = 0;
    // Live objects of layer 1 on the frame the stage was built.
    size_t builtLiveCount = 0;
    int control = 0;
    int boss = 0;
    int bossDeath = 0;
    int playingEnded = 0;
};

// The frames shared by the stage scenarios: Space skips the logos, the
// start button at client (512, 225) fades to the first stage.
std::vector<Step> ToTheFirstStage(const std::shared_ptr<Marks>& marks) {
    return {
        AtFrame(9, "the first logo").Then(Tap(Input::kKeySpace)),
        Until("the main menu", LevelIs("LevelMainMenu"), 100),
        For(30, "the menu out of black").Then(Click(512, 225)),
        Until("the first stage", LevelIs("Level1"), kFadeUpdates + 2)
            .Check([marks](Harness& harness) {
                marks->stageBuilt = harness.Frame();
                marks->builtLiveCount = harness.LiveCount();
                // Space seen on frame 10, the menu built 63 updates later,
                // the click 30 frames on, the stage 63 updates after it.
                EXPECT_EQ(harness.Frame(), 10 + kFadeUpdates + 30 + 1 + kFadeUpdates);
                EXPECT_EQ(harness.LevelClass(), "Level1");
                EXPECT_EQ(harness.TemplateCount(), kFirstStageTemplates);
                EXPECT_EQ(harness.ActorCount(), size_t(MyLevelFactory::kActorCount));
                EXPECT_EQ(harness.MusicPlaying(), std::vector<std::string>{"sound_level1"});
                ASSERT_NE(harness.Stage(), nullptr);
                EXPECT_EQ(harness.Stage()->Playing, 1);
                EXPECT_EQ(harness.Stage()->ShipControl, 0);
            })
            .Checkpoint("stage built"),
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

Condition FirstSpawn() {
    return [](const Harness& harness) { return harness.Count(ID_LeoNormal2) > 0; };
}

Action CheckFirstSpawn(const std::shared_ptr<Marks>& marks) {
    return [marks](Harness& harness) {
        EXPECT_EQ(harness.Frame() - marks->control, kWaveDelay - 1 + kFirstSpawnTick);
        // Placed at its record's point, it took its first step in the frame
        // that spawned it.
        ASSERT_NE(harness.Stage()->Wave, nullptr);
        ASSERT_EQ(harness.Stage()->Wave->GetIndex(), 1);
        const Spawn& record = harness.Stage()->Wave->GetRecords().front();
        EXPECT_EQ(record.enemyName, ID_LeoNormal2);
        EXPECT_EQ(record.x, -380.0f);
        EXPECT_EQ(record.y, 300.0f);
        const auto* leo = harness.ObjectLayer()->FindGameObject<Enemy>(ID_LeoNormal2);
        ASSERT_NE(leo, nullptr);
        EXPECT_NEAR(leo->GetPositionX(), -380.0f, 4.0f);
        EXPECT_NEAR(leo->GetPositionY(), 300.0f, 4.0f);
    };
}

BossAeries* Aries(const Harness& harness) { return dynamic_cast<BossAeries*>(harness.Boss()); }

Condition PhaseSeen(BossAeries::Phase phase) {
    return [phase](const Harness& harness) {
        const BossAeries* aries = Aries(harness);
        return aries && aries->EntryFinished && aries->CurrentPhase() == phase;
    };
}

// Watches a phase for a while, with a screenshot, then writes the HP that
// calls for the next one.
std::vector<Step> Phase(BossAeries::Phase phase, double nextHp) {
    const std::string name = "phase " + std::to_string(static_cast<int>(phase));
    return {
        Until(name + " seen", PhaseSeen(phase), 60),
        For(kPhaseFrames, name + " watched")
            .Check([phase](Harness& harness) {
                ASSERT_NE(Aries(harness), nullptr);
                EXPECT_EQ(Aries(harness)->CurrentPhase(), phase);
            })
            .Screenshot(name, ShipUnderCursor())
            .Checkpoint(name)
            .Then([nextHp](Harness& harness) { harness.WriteBossHP(nextHp); }),
    };
}

std::vector<Step> Join(std::vector<std::vector<Step>> parts) {
    std::vector<Step> steps;
    for (std::vector<Step>& part : parts)
        for (Step& step : part)
            steps.push_back(std::move(step));
    return steps;
}

bool ResultShown(const Harness& harness, bool won) {
    const TextScore* score = harness.Score();
    if (!score)
        return false;
    const Quarrow::Sprite* screen = won ? score->WinScreen : score->LoseScreen;
    return screen && screen->GetVisible() && (won ? score->WinPending : score->LosePending) == 0 &&
           score->GetVisible();
}

Definition FirstStageWin() {
    auto marks = std::make_shared<Marks>();
    return {"FirstStageWin",
            Join({
                ToTheFirstStage(marks),
                {
                    For(1, "god mode and the bot")
                        .Then([](Harness& harness) {
                            harness.godMode = true;
                            harness.bot = true;
                        }),
                    For(20, "the ship under the bot").Screenshot("stage start", ShipUnderCursor()),
                    Until("the first spawn", FirstSpawn(), 200)
                        .Check(CheckFirstSpawn(marks))
                        .Checkpoint("first spawn"),
                    Until("the boss", [](const Harness& harness) { return harness.Boss() != nullptr; }, kBossTick + 100)
                        .Check([marks](Harness& harness) {
                            marks->boss = harness.Frame();
                            EXPECT_EQ(harness.Frame() - marks->control, kWaveDelay - 1 + kBossTick);
                            EXPECT_EQ(harness.MusicPlaying(), std::vector<std::string>{"sound_level1boss"});
                            EXPECT_FALSE(harness.Sprite("UI_BossHPBar")->GetVisible());
                        })
                        .Checkpoint("boss arrives"),
                    // The stage sees the boss from the frame after its spawn.
                    Until("the warning shows",
                          [](const Harness& harness) { return harness.Sprite("UI_BossIncomingText")->GetVisible(); },
                          2)
                        .Screenshot("boss warning"),
                    Until("the warning hides",
                          [](const Harness& harness) { return !harness.Sprite("UI_BossIncomingText")->GetVisible(); },
                          200)
                        .Check([marks](Harness& harness) { EXPECT_EQ(harness.Frame() - marks->boss, kWarningFrames); }),
                    Until("the boss bar shows",
                          [](const Harness& harness) { return harness.Sprite("UI_BossHPBar")->GetVisible(); }, 200)
                        .Check([marks](Harness& harness) {
                            EXPECT_EQ(harness.Frame() - marks->boss, kBossEntryFrames);
                            ASSERT_NE(Aries(harness), nullptr);
                            EXPECT_EQ(Aries(harness)->EntryFinished, 1);
                        })
                        .Screenshot("boss in")
                        .Checkpoint("boss in"),
                },
                Phase(BossAeries::Phase::TerroristDrops, 2999.0),
                Phase(BossAeries::Phase::AimedStream, 1999.0),
                Phase(BossAeries::Phase::Walls, 999.0),
                Phase(BossAeries::Phase::WallsAndStream, 1.0),
                {
                    Until("the boss's death", [](const Harness& harness) { return !harness.Live<Aries_death>().empty(); },
                          600)
                        .Check([marks](Harness& harness) {
                            marks->bossDeath = harness.Frame();
                            EXPECT_EQ(harness.Boss(), nullptr);
                            EXPECT_EQ(harness.Stage()->Playing, 1);
                        })
                        .Checkpoint("boss dies"),
                    Until("the stage ends", [](const Harness& harness) { return harness.Stage()->Playing == 0; }, 600)
                        .Check([marks](Harness& harness) {
                            marks->playingEnded = harness.Frame();
                            const std::vector<Aries_death*> deaths = harness.Live<Aries_death>();
                            EXPECT_TRUE(deaths.empty() ||
                                        deaths.front()->LingerCounter >= BossDeath::kLingerFrames);
                        })
                        .Checkpoint("stage won"),
                    Until("the win screen's numbers", [](const Harness& harness) { return ResultShown(harness, true); },
                          1500)
                        .Check([marks](Harness& harness) {
                            EXPECT_GE(harness.Score()->Score, 10000);
                            EXPECT_NEAR(harness.Frame() - marks->playingEnded, 990, 60);
                        })
                        .Screenshot("win screen", ResultScreenLook("WIN_SCREEN.png"))
                        .Checkpoint("win screen")
                        .Then([](Harness& harness) {
                            harness.godMode = false;
                            harness.bot = false;
                            harness.Click(kNextX, kNextY);
                        }),
                    Until("the second stage", LevelIs("Level2"), kFadeUpdates + 3)
                        .Check([](Harness& harness) {
                            EXPECT_EQ(harness.ActorCount(), size_t(MyLevelFactory::kActorCount));
                            EXPECT_EQ(harness.MusicPlaying(), std::vector<std::string>{"sound_level2"});
                            EXPECT_EQ(harness.Score()->Score, 0);
                        })
                        .Checkpoint("second stage built"),
                },
            })};
}

// At a fixed frame after the first spawn the ship's HP is written to 1 and
// the ship steered onto the nearest enemy bullet; the lose screen's Replay
// builds the stage again, three times in a row.
constexpr int kLoseAfterSpawn = 60;

std::vector<Step> LoseAndReplay(int round, const std::shared_ptr<Marks>& marks) {
    const std::string suffix = " " + std::to_string(round);
    return {
        Until("the first spawn" + suffix, FirstSpawn(), 400),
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
        Until("the lose screen's numbers" + suffix, [](const Harness& harness) { return ResultShown(harness, false); },
              1500)
            .Screenshot(round == 1 ? "lose screen" : "", ResultScreenLook("LOSE_SCREEN.png"))
            .Checkpoint("lose screen" + suffix)
            .Then(Click(kReplayX, kReplayY)),
        Until("the stage again" + suffix,
              [round](const Harness& harness) { return harness.LevelSwitches() == 2 + round; }, kFadeUpdates + 3)
            .Check([marks](Harness& harness) {
                EXPECT_EQ(harness.LevelName(), "Level1");
                EXPECT_EQ(harness.Score()->Score, 0);
                EXPECT_EQ(harness.TemplateCount(), kFirstStageTemplates);
                EXPECT_EQ(harness.ActorCount(), size_t(MyLevelFactory::kActorCount));
                // Every rebuild starts with the objects of the first build.
                EXPECT_EQ(harness.LiveCount(), marks->builtLiveCount);
            })
            .Checkpoint("replayed" + suffix),
    };
}

Definition FirstStageLose() {
    auto marks = std::make_shared<Marks>();
    return {"FirstStageLose", Join({
                                  ToTheFirstStage(marks),
                                  LoseAndReplay(1, marks),
                                  LoseAndReplay(2, marks),
                                  LoseAndReplay(3, marks),
                              })};
}

// Positions of the live enemies and bullets by object ID.
using Positions = std::map<uint32_t, std::pair<float, float>>;

Positions EnemiesAndBullets(const Harness& harness) {
    Positions positions;
    for (const Enemy* enemy : harness.Live<Enemy>())
        positions[enemy->GetID()] = {enemy->GetPositionX(), enemy->GetPositionY()};
    for (const Bullet* bullet : harness.Live<Bullet>())
        positions[bullet->GetID()] = {bullet->GetPositionX(), bullet->GetPositionY()};
    return positions;
}

Definition PauseToMenu() {
    auto marks = std::make_shared<Marks>();
    auto paused = std::make_shared<Positions>();
    return {"PauseToMenu",
            Join({
                ToTheFirstStage(marks),
                {
                    For(1, "the bot").Then([](Harness& harness) { harness.bot = true; }),
                    Until("the first spawn", FirstSpawn(), 200),
                    For(90, "enemy shots in flight").Then(Tap(Input::kKeyEscape)),
                    For(2, "paused")
                        .Check([paused](Harness& harness) {
                            harness.bot = false;
                            EXPECT_EQ(BSprite::Paused, 1);
                            EXPECT_EQ(LevelBase::Paused, 1);
                            EXPECT_EQ(harness.MasterVolume(), UI_PauseMenu::kPausedVolume);
                            EXPECT_TRUE(harness.Sprite("UI_PauseMenu")->GetVisible());
                            *paused = EnemiesAndBullets(harness);
                            EXPECT_FALSE(paused->empty());
                        })
                        .Screenshot("pause menu")
                        .Checkpoint("paused"),
                    For(120, "everything in place")
                        .Check([paused](Harness& harness) {
                            EXPECT_EQ(EnemiesAndBullets(harness), *paused);
                            EXPECT_EQ(harness.MasterVolume(), UI_PauseMenu::kPausedVolume);
                        })
                        .Checkpoint("still paused")
                        .Then(ClickOn("PauseBtnMenu")),
                    Until("the main menu", LevelIs("LevelMainMenu"), kFadeUpdates + 3)
                        .Check([](Harness& harness) {
                            // Left from the pause, the volume stays halved.
                            EXPECT_EQ(harness.MasterVolume(), UI_PauseMenu::kPausedVolume);
                        })
                        .Checkpoint("main menu"),
                    For(30, "the menu out of black").Then(Click(512, 225)),
                    Until("the first stage again", LevelIs("Level1"), kFadeUpdates + 3)
                        .Check([](Harness&) {
                            EXPECT_EQ(BSprite::Paused, 0);
                            EXPECT_EQ(LevelBase::Paused, 0);
                        }),
                    For(2, "the stage restores the volume")
                        .Check([](Harness& harness) {
                            EXPECT_EQ(harness.MasterVolume(), UI_PauseMenu::kPlayingVolume);
                        })
                        .Checkpoint("stage again"),
                },
            })};
}

TEST(Scenario, FirstStageWin) { Play(FirstStageWin()); }
TEST(Scenario, FirstStageLose) { Play(FirstStageLose()); }
TEST(Scenario, PauseToMenu) { Play(PauseToMenu()); }

}  // namespace
}  // namespace Scenario
