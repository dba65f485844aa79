// A first stage built without one of the objects it relies on runs on: only
// the steps that need the object are skipped. The stage looks most of them
// up as it starts, so each row builds it again without the object, in one
// game that decodes the sheets once.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Core_Random.h"
#include "StageTestSupport.h"
#include "Velmora_BossAeries.h"
#include "Velmora_CardPack.h"

namespace {

using VelmoraTest::GameUnderTest;
using VelmoraTest::StageDriver;

// The game's factory building the first stage without the templates of a
// name that the test may change between builds.
class FactoryLacking : public MyLevelFactory {
public:
    std::vector<Placement> LevelComposition(uint32_t index) const override {
        std::vector<Placement> placements = MyLevelFactory::LevelComposition(index);
        std::vector<Placement> kept;
        for (const Placement& placement : placements) {
            if (index != kLevel1 || placement.row->name != missing)
                kept.push_back(placement);
        }
        return kept;
    }
    std::string missing;
};

// What every stage does whatever it lacks, over 300 frames: the ship (when
// there is one) flies in and fires, takes damage down to low HP, a boss
// comes and goes with its card packs, an enemy's pack is dropped, and the
// background scrolls.
void PlayThreeHundredFrames(StageDriver& driver) {
    LevelBase* stage = driver.Stage();
    driver.HoldTheWaves();
    driver.Step(80);
    // The ship, once in control, follows the cursor there.
    driver.Aim(50, -50);
    driver.Step();
    if (Player* ship = driver.Ship()) {
        ship->TakeDamage(50.0);
        driver.Step(100);
        ship->TakeDamage(30.0);
    } else {
        driver.Step(100);
    }
    // A still boss: its bar and card packs, not its attacks.
    if (BossAeries* boss = driver.AddCopy<BossAeries>("BossAeriesInstance", 0.0f, 260.0f, true)) {
        boss->EntryFinished = 1;
        boss->MaxHP = 100.0;
        boss->HP = 60.0;
        stage->UpdateBossHpBar(60.0f);
    }
    stage->DropCardPack(100, 30, 40);
    stage->BossCardTimer = 250;
    driver.Step(120);
}

TEST(StageMissingObjects, EachStageLackingOneObjectRunsOnWithoutIt) {
    const struct {
        const char* missing;
        void (*check)(StageDriver& driver);
    } cases[] = {
        {"PlayerInstance",
         [](StageDriver& driver) {
             // No ship: the stage scrolls on, never takes control, never fires.
             EXPECT_EQ(driver.Ship(), nullptr);
             EXPECT_EQ(driver.Stage()->ShipControl, 0);
             EXPECT_EQ(driver.Count("ID_PlayerBullet"), 0u);
             EXPECT_EQ(driver.Count("ID_CardPack"), 2u);
         }},
        {"BackgroundInstance",
         [](StageDriver& driver) {
             EXPECT_EQ(driver.Stage()->Background1.Get(), nullptr);
             EXPECT_EQ(driver.Stage()->Background2.Get(), nullptr);
             EXPECT_EQ(driver.Find<Quarrow::GameObject>("bg1_2"), nullptr);
         }},
        {"UI_PlayerHpBot",
         [](StageDriver& driver) {
             EXPECT_EQ(driver.Stage()->HpBarBottom.Get(), nullptr);
             // The top piece still shows the HP.
             ASSERT_NE(driver.Stage()->HpBarTop.Get(), nullptr);
             EXPECT_NEAR(driver.Stage()->HpBarTop->GetScaleX(), driver.Ship()->HP / 100.0, 1e-6);
         }},
        {"CardPackInstance",
         [](StageDriver& driver) {
             EXPECT_EQ(driver.Count("ID_CardPack"), 0u);
             // The drop's draw is still taken.
             Core::SeedRand(7);
             const int first = Core::Rand();
             const int second = Core::Rand();
             Core::SeedRand(7);
             driver.Stage()->DropCardPack(100, 0, 0);
             EXPECT_NE(first, second);
             EXPECT_EQ(Core::Rand(), second);
         }},
        {"sound_heartbeat", [](StageDriver&) {}},
    };
    // A shared game still kept would take its input away from ours.
    VelmoraTest::EndKeptGame();
    VelmoraTest::ScriptedInput input;
    auto* factory = new ("Velmora_StageMissingObjectsTest", __LINE__) FactoryLacking();
    GameUnderTest harness(Velmora::kStartLevelIndex, false, factory);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.missing);
        VelmoraTest::ResetClassWideValues();
        const bool isSound = std::string(row.missing) == "sound_heartbeat";
        factory->missing = isSound ? "" : row.missing;
        StageDriver driver(harness, input);
        driver.Restart();
        // The sounds are not templates: the stage loads them itself, so this
        // one is taken away before the ship looks for it.
        if (isSound) {
            Quarrow::Sound* heartbeat = driver.Find<Quarrow::Sound>("sound_heartbeat");
            ASSERT_NE(heartbeat, nullptr);
            heartbeat->Destroy();
            driver.Ship()->OnStart();
            EXPECT_EQ(driver.Ship()->HeartbeatSound, nullptr);
        }
        ASSERT_EQ(driver.Find<Quarrow::GameObject>(row.missing), nullptr);
        ASSERT_NE(driver.Stage(), nullptr);

        PlayThreeHundredFrames(driver);

        // The rest is unchanged.
        LevelBase* stage = driver.Stage();
        EXPECT_EQ(stage->Playing, 1);
        if (Player* ship = driver.Ship()) {
            EXPECT_EQ(stage->ShipControl, 1);
            EXPECT_EQ(ship->GetPositionX(), 50.0f);
            EXPECT_EQ(ship->GetPositionY(), -50.0f);
            EXPECT_EQ(ship->HP, 20.0);
            EXPECT_GT(driver.Count("ID_PlayerBullet"), 0u);
        }
        if (stage->Background1) {
            EXPECT_EQ(std::abs(stage->Background1->GetPositionY() - stage->Background2->GetPositionY()), 768.0f);
        }
        if (driver.Ship() && stage->HpBarTop && stage->HpBarBottom) {
            EXPECT_EQ(stage->HpBarTop->GetScaleX(), 0.2f);
        }
        const Quarrow::Sprite* bossBar = driver.Find<Quarrow::Sprite>("UI_BossHPBar");
        ASSERT_NE(bossBar, nullptr);
        EXPECT_TRUE(bossBar->GetVisible());
        EXPECT_EQ(bossBar->GetScaleX(), 0.6f);
        row.check(driver);
    }
}

}  // namespace
