// The main menu's digits lead into the second and third stages, whose
// schedules clone their first enemy and their boss from the stage's own
// templates on their ticks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StageTestSupport.h"
#include "Velmora_Enemy.h"
#include "menus/MainMenuTestSupport.h"

namespace {

using VelmoraTest::MenuDriver;
using VelmoraTest::StageDriver;

struct Spawned {
    const char* name;
    const char* className;
    int tick;
    float x;
    float y;
};

struct StageEntry {
    int32_t digit;
    const char* level;
    Spawned first;
    Spawned boss;
};

class LaterStageEntry : public VelmoraTest::VelmoraSuite {
protected:
    static void SetUpTestSuite() { StartGame(true); }
};

void CheckSpawned(const StageDriver& driver, const Spawned& expected, int tick) {
    SCOPED_TRACE(expected.name);
    EXPECT_EQ(tick, expected.tick);
    const std::vector<Enemy*> enemies = driver.All<Enemy>(expected.name);
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_STREQ(enemies[0]->GetClassName(), expected.className);
    EXPECT_EQ(enemies[0]->IsTemplate, 0);
    EXPECT_EQ(enemies[0]->GetPositionX(), expected.x);
    EXPECT_EQ(enemies[0]->GetPositionY(), expected.y);
}

TEST_F(LaterStageEntry, DigitsLeadToStagesWhoseWavesBringTheirFirstEnemyAndBossOnTheirTicks) {
    const StageEntry entries[] = {
        {2, "Level2", {"ID_Sagi", "Sagi", 31, -200.0f, 400.0f}, {"ID_TaurusBoss", "BossTaurus", 4309, 0.0f, 668.0f}},
        {3, "Level3", {"ID_Sagi", "Sagi", 1, -200.0f, 400.0f}, {"ID_BossGemeni", "BossGemeni", 7643, 0.0f, 668.0f}},
    };
    for (const StageEntry& entry : entries) {
        SCOPED_TRACE(entry.level);
        MenuDriver menu(*harness, *input);
        menu.Restart();
        menu.Press(Input::kKey0 + entry.digit);
        for (int frame = 0; frame < 200 && Game().GetCurrentLevel()->GetName() != entry.level; ++frame)
            harness->Step();
        ASSERT_EQ(Game().GetCurrentLevel()->GetName(), entry.level);
        EXPECT_STREQ(Game().GetCurrentLevel()->GetClassName(), entry.level);

        StageDriver driver(*harness, *input);
        LevelBase* stage = driver.Stage();
        ASSERT_NE(stage, nullptr);
        ASSERT_NE(driver.Ship(), nullptr);
        // The ship's fly-in and the opening wait are skipped (the first
        // stage's tests play them), so the next frame is the schedule's
        // first tick; spawned enemies stand where the schedule puts them.
        stage->ShipControl = 1;
        stage->WaveDelay = 0;
        BSprite::Paused = 1;
        int tick = 0;
        while (driver.Count(entry.first.name) == 0 && tick < 100) {
            driver.Step();
            ++tick;
        }
        CheckSpawned(driver, entry.first, tick);

        // The thousands of ticks to the boss are the wave's own, not frames.
        while (driver.Count(entry.boss.name) == 0 && tick < 10000) {
            stage->Wave->Update();
            ++tick;
        }
        CheckSpawned(driver, entry.boss, tick);
        EXPECT_EQ(stage->Wave->GetIndex(), stage->Wave->GetCount());
        BSprite::Paused = 0;
    }
}

}  // namespace
