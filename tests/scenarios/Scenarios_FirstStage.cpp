// The first stage from the main menu's start button: won with god mode, the
// bot and the boss's hit points written at each phase; lost on an enemy
// bullet and replayed three times; paused and left for the menu.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>

#include "Input_Keyboard.h"
#include "Scenario.h"
#include "ScenarioLooks.h"
#include "ScenarioStages.h"
#include "Velmora_BossAeries.h"
#include "Velmora_Bullet.h"
#include "Velmora_Enemy.h"
#include "Velmora_Identifiers.h"
#include "Velmora_LevelBase.h"
#include "Velmora_Player.h"
#include "Velmora_PlayerDeath.h"
#include "Velmora_Spawn.h"
#include "Velmora_TextScore.h"
#include "Velmora_UI_PauseMenu.h"

namespace Scenario {
namespace {

// Ticks count from the end of the wave delay, so this one falls 60 - 1 + 31 = 90 frames after the
// frame marked as control.
constexpr int kFirstSpawnTick = 31;
// By the same sum the boss is due 3709 frames after control.
constexpr int kAriesTick = 3650;
// Aries moves in for this many frames before its bar shows.
constexpr int kAriesEntryFrames = 137;
// The win screen's numbers come this long after play ends.
constexpr int kWinNumbersFrames = 990;

}  // namespace

// Holds as long as at least one such enemy is live, so only the first frame on which an Until sees
// it is the spawn frame.
Condition FirstSpawn() {
    return [](const Harness& harness) { return harness.Count(ID_LeoNormal2) > 0; };
}

// Needs marks->control, which UntilControl writes, and must run on the very frame FirstSpawn first
// holds; a frame later the count below would be off by one.
Action CheckFirstSpawn(const std::shared_ptr<Marks>& marks) {
    return [marks](Harness& harness) {
        EXPECT_EQ(harness.Frame() - marks->control, kWaveDelay - 1 + kFirstSpawnTick);
        // Placed at its record's point, it took its first step in the frame
        // that spawned it.
        ASSERT_NE(harness.Stage()->Wave, nullptr);
        // The asserts leave the check at once, so the record and the enemy below are not touched
        // when the wave is not as expected.
        ASSERT_EQ(harness.Stage()->Wave->GetIndex(), 1);
        const Spawn& record = harness.Stage()->Wave->GetRecords().front();
        EXPECT_EQ(record.enemyName, ID_LeoNormal2);
        EXPECT_EQ(record.x, -380.0f);
        EXPECT_EQ(record.y, 300.0f);
        const auto* leo = harness.ObjectLayer()->FindGameObject<Enemy>(ID_LeoNormal2);
        ASSERT_NE(leo, nullptr);
        // The tolerance leaves room for that first step: x may lie from -384 to -376.
        EXPECT_NEAR(leo->GetPositionX(), -380.0f, 4.0f);
        EXPECT_NEAR(leo->GetPositionY(), 300.0f, 4.0f);
    };
}

// What is not set here keeps the plan's defaults: four phases of 150 frames each, no watches or
// extra checks, and a win screen awaited until its numbers are in.
BossFightPlan AriesFight(bool buildNext) {
    BossFightPlan plan;
    plan.buildNext = buildNext;
    plan.bossTick = kAriesTick;
    plan.bossMusic = "sound_level1boss";
    // Checked exactly, counted from the boss's arrival. The warning hides on frame 122, so it is
    // gone 15 frames before the bar shows.
    plan.entryFrames = kAriesEntryFrames;
    plan.shipLook = true;
    // Checked within 60 frames either way, so 930 to 1050 after play ends pass.
    plan.winNumbersFrames = kWinNumbersFrames;
    // Used on both paths: as the level to wait for, or as the index the pending switch must name.
    // The music below is checked only when the next level is built.
    plan.nextLevel = "Level2";
    plan.nextMusic = "sound_level2";
    return plan;
}

namespace {

// The marks are shared by pointer because the steps run after this function has returned: the
// early ones write frames that the later ones subtract. The 21 frames spent on the bot and the
// screenshot leave 69 until the spawn due at 90, well inside the limit of 200. FightToTheWin turns
// god mode and the bot off again before it clicks Next.
Definition FirstStageWin() {
    auto marks = std::make_shared<Marks>();
    return {"FirstStageWin", Join({
                                 ToTheFirstStage(marks, kFirstStageTemplates),
                                 {
                                     For(1, "god mode and the bot").Then(GodModeAndBot(true)),
                                     For(20, "the ship under the bot").Screenshot("stage start", ShipUnderCursor()),
                                     Until("the first spawn", FirstSpawn(), 200)
                                         .Check(CheckFirstSpawn(marks))
                                         .Checkpoint("first spawn"),
                                 },
                                 FightToTheWin<BossAeries>(AriesFight(false), marks),
                             })};
}

// The ship dies on an enemy bullet; the lose screen's Replay builds the
// stage again, three times in a row.
std::vector<Step> LoseAndReplay(int round, const std::shared_ptr<Marks>& marks) {
    // Keeps the rounds' step and checkpoint names apart.
    const std::string suffix = " " + std::to_string(round);
    return Join({ShipDiesOnABullet(suffix, FirstSpawn()), {
        // The first time the screen's numbers are awaited; later the
        // button is pressed as the screen appears, as it takes clicks at once.
        round == 1 ? Until("the lose screen's numbers", [](const Harness& harness) { return ResultShown(harness, false); },
                           1500)
                         .Screenshot("lose screen", ResultScreenLook("LOSE_SCREEN.png"))
                         .Checkpoint("lose screen")
                         .Then(Click(kReplayX, kReplayY))
                   : Until("the lose screen" + suffix,
                           [](const Harness& harness) {
                               // Unlike ResultShown, this does not wait for LosePending to reach
                               // 0, so Replay is clicked while the numbers are still to come.
                               const TextScore* score = harness.Score();
                               return score && score->LoseScreen && score->LoseScreen->GetVisible();
                           },
                           1500)
                         .Checkpoint("lose screen" + suffix)
                         .Then(Click(kReplayX, kReplayY)),
        Until("the stage again" + suffix,
              [round](const Harness& harness) { return harness.LevelSwitches() == 2 + round; }, kFadeUpdates + 3)
            .Check([marks](Harness& harness) {
                // The level is Level1 before and after a replay, so the wait goes by the number of
                // switches instead. Start-up to menu and menu to stage make 2, hence 3, 4 and 5
                // for rounds 1 to 3.
                EXPECT_EQ(harness.LevelName(), "Level1");
                EXPECT_EQ(harness.Score()->Score, 0);
                // The same count as after the first build, so templates left over or loaded twice
                // would show here.
                EXPECT_EQ(harness.TemplateCount(), kFirstStageTemplates);
                EXPECT_EQ(harness.ActorCount(), size_t(MyLevelFactory::kActorCount));
                // Every rebuild starts with the objects of the first build.
                EXPECT_EQ(harness.LiveCount(), marks->builtLiveCount);
            })
            .Checkpoint("replayed" + suffix),
    }});
}

// God mode stays off, since the ship has to die. The rounds must run in the order 1, 2, 3 with
// none left out, because each waits for an exact number of level switches. The marks are written
// only on the way to the first stage, so every round compares with that first build.
Definition FirstStageLose() {
    auto marks = std::make_shared<Marks>();
    return {"FirstStageLose", Join({
                                  ToTheFirstStage(marks, kFirstStageTemplates),
                                  LoseAndReplay(1, marks),
                                  LoseAndReplay(2, marks),
                                  LoseAndReplay(3, marks),
                              })};
}

// Positions of the live enemies and bullets by object ID.
using Positions = std::map<uint32_t, std::pair<float, float>>;

// Comparing two of these maps finds more than movement: an object that appeared or vanished
// changes the keys. Enemies and bullets share one map, so this relies on their IDs being distinct;
// with equal ones the bullet would replace the enemy.
Positions EnemiesAndBullets(const Harness& harness) {
    Positions positions;
    for (const Enemy* enemy : harness.Live<Enemy>())
        positions[enemy->GetID()] = {enemy->GetPositionX(), enemy->GetPositionY()};
    for (const Bullet* bullet : harness.Live<Bullet>())
        positions[bullet->GetID()] = {bullet->GetPositionX(), bullet->GetPositionY()};
    return positions;
}

// One step fills the shared positions and a later one compares with them, so both hold the same
// pointer. The pause comes 90 frames after the first spawn, to have something in flight that could
// move.
Definition PauseToMenu() {
    auto marks = std::make_shared<Marks>();
    auto paused = std::make_shared<Positions>();
    return {"PauseToMenu",
            Join({
                ToTheFirstStage(marks, kFirstStageTemplates),
                {
                    For(1, "the bot").Then([](Harness& harness) { harness.bot = true; }),
                    Until("the first spawn", FirstSpawn(), 200),
                    For(90, "enemy shots in flight").Then(Tap(Input::kKeyEscape)),
                    For(2, "paused")
                        .Check([paused](Harness& harness) {
                            // Off from here on, so the menu and the second stage run without the
                            // bot.
                            harness.bot = false;
                            EXPECT_EQ(BSprite::Paused, 1);
                            EXPECT_EQ(LevelBase::Paused, 1);
                            EXPECT_EQ(harness.MasterVolume(), UI_PauseMenu::kPausedVolume);
                            EXPECT_TRUE(harness.Sprite("UI_PauseMenu")->GetVisible());
                            *paused = EnemiesAndBullets(harness);
                            // An empty snapshot would let the comparison 120 frames later pass
                            // without proving anything.
                            EXPECT_FALSE(paused->empty());
                        })
                        .Screenshot("pause menu")
                        .Checkpoint("paused"),
                    For(120, "everything in place")
                        .Check([paused](Harness& harness) {
                            // Exact equality of the floats is meant: a paused object must not move
                            // at all.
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
                    For(30, "the menu out of black").Then(Click(kStartX, kStartY)),
                    Until("the first stage again", LevelIs("Level1"), kFadeUpdates + 3)
                        .Check([](Harness&) {
                            // Both flags are static, so a new stage object does not clear them by
                            // itself; one left at 1 would start the stage frozen.
                            EXPECT_EQ(BSprite::Paused, 0);
                            EXPECT_EQ(LevelBase::Paused, 0);
                        }),
                    For(2, "the stage restores the volume")
                        .Check([](Harness& harness) {
                            // Looked at two frames after the build, since the lowered volume is
                            // carried through the menu and the stage brings it back.
                            EXPECT_EQ(harness.MasterVolume(), UI_PauseMenu::kPlayingVolume);
                        })
                        .Checkpoint("stage again"),
                },
            })};
}

// Each test builds its own definition, and with it fresh marks, so no recorded frame passes from
// one scenario to another.
TEST(Scenario, FirstStageWin) { Play(FirstStageWin()); }
TEST(Scenario, FirstStageLose) { Play(FirstStageLose()); }
TEST(Scenario, PauseToMenu) { Play(PauseToMenu()); }

}  // namespace
}  // namespace Scenario
