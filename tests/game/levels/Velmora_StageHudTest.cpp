// The first stage's HUD and boss phase: the two-piece HP bar, the boss
// warning, bar and card packs, and the card pack a destroyed enemy drops.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Core_Random.h"
#include "Quarrow_Random.h"
#include "StageTestSupport.h"
#include "Velmora_BossAeries.h"
#include "Velmora_CardPack.h"

namespace {

using VelmoraTest::StageDriver;

class StageHud : public VelmoraTest::StageSuite {
protected:
    void SetUp() override {
        StageSuite::SetUp();
        driver.HoldTheWaves();
    }
    // The ship's HP set as damage or healing sets it, with the bar refresh
    // the ship asks for.
    void SetHp(double hp) {
        driver.Ship()->HP = hp;
        driver.Stage()->UpdatePlayerHpBar(hp);
    }
    // An inert first boss in the object layer.
    BossAeries* AddBoss() { return driver.AddCopy<BossAeries>("BossAeriesInstance", 0.0f, 260.0f, true); }
};

// The x of a bar of the HP bar's width 700 starting at x 1, scaled to r.
float BarX(float ratio) { return 1.0f - (700.0f - ratio * 700.0f) * 0.5f; }

TEST_F(StageHud, TheBottomPieceTrailsAHitAndJumpsToAHealThatTheTopPieceThenFollows) {
    LevelBase* stage = driver.Stage();
    Quarrow::Sprite* top = stage->HpBarTop.Get();
    Quarrow::Sprite* bottom = stage->HpBarBottom.Get();
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(stage->HpBarWidth, 700);
    EXPECT_EQ(stage->HpBarX, 1);
    EXPECT_EQ(stage->HpRatio, 1.0f);

    // 25 damage: the top piece at once, the bottom 2 units a frame behind.
    SetHp(75.0);
    EXPECT_EQ(top->GetScaleX(), 0.75f);
    EXPECT_EQ(top->GetPositionX(), -86.5f);
    EXPECT_EQ(bottom->GetScaleX(), 1.0f);
    int frames = 0;
    float previous = bottom->GetScaleX();
    while (stage->HpBarAnimating && frames < 200) {
        driver.Step();
        ++frames;
        if (stage->HpBarAnimating) {
            EXPECT_NEAR((previous - bottom->GetScaleX()) * 700.0f, 2.0f, 1e-3f) << frames;
            EXPECT_NEAR(bottom->GetPositionX(), BarX(bottom->GetScaleX()), 1e-3f);
        }
        previous = bottom->GetScaleX();
    }
    EXPECT_GE(frames, 87);
    EXPECT_LE(frames, 89);
    EXPECT_EQ(bottom->GetScaleX(), 0.75f);
    EXPECT_EQ(bottom->GetPositionX(), -86.5f);
    EXPECT_EQ(top->GetScaleX(), 0.75f);

    // Another hit, then a heal while the bottom piece is still running down:
    // the bottom piece jumps to the healed ratio and the top grows up to it.
    SetHp(25.0);
    EXPECT_EQ(top->GetScaleX(), 0.25f);
    driver.Step(20);
    EXPECT_LT(bottom->GetScaleX(), 0.75f);
    EXPECT_GT(bottom->GetScaleX(), 0.25f);
    SetHp(95.0);
    EXPECT_EQ(stage->HpBarFalling, 0);
    EXPECT_EQ(bottom->GetScaleX(), 0.95f);
    EXPECT_FLOAT_EQ(bottom->GetPositionX(), BarX(0.95f));
    EXPECT_EQ(top->GetScaleX(), 0.25f);
    frames = 0;
    while (stage->HpBarAnimating && frames < 400) {
        driver.Step();
        ++frames;
    }
    // 490 units at 2 a frame.
    EXPECT_GE(frames, 244);
    EXPECT_LE(frames, 246);
    EXPECT_EQ(top->GetScaleX(), 0.95f);
    EXPECT_FLOAT_EQ(top->GetPositionX(), BarX(0.95f));
}

TEST_F(StageHud, AnUnreadableBarPictureCountsAsOneUnitWideAndEveryScaleStaysFinite) {
    LevelBase* stage = driver.Stage();
    driver.StepToControl();
    // Sprites without a picture take the places of the top piece and the
    // boss bar: their frames are 0 pixels wide.
    for (const char* name : {"UI_PlayerHpTop", "UI_BossHPBar"}) {
        Quarrow::Sprite* real = driver.Find<Quarrow::Sprite>(name);
        ASSERT_NE(real, nullptr) << name;
        real->SetName(std::string(name) + "_real");
        Core::SmartPointer<Quarrow::Sprite> empty = new ("Velmora_StageHudTest", __LINE__) Quarrow::Sprite();
        empty->SetName(name);
        driver.Layer1()->AddGameObject(empty.Get(), false);
        ASSERT_EQ(empty->GetFrameWidth(0), 0);
    }
    stage->SetupHud();
    EXPECT_EQ(stage->HpBarWidth, 1);
    EXPECT_EQ(stage->BossHpBarWidth, 1);

    BossAeries* boss = AddBoss();
    ASSERT_NE(boss, nullptr);
    boss->EntryFinished = 1;
    boss->MaxHP = 400.0;
    boss->HP = 150.0;
    stage->UpdateBossHpBar(150.0f);
    SetHp(40.0);
    driver.Step(30);
    SetHp(90.0);
    driver.Step(30);
    for (const Quarrow::Sprite* bar : {stage->HpBarTop.Get(), stage->HpBarBottom.Get(), stage->BossHpBar.Get()}) {
        ASSERT_NE(bar, nullptr);
        SCOPED_TRACE(bar->GetName());
        EXPECT_TRUE(std::isfinite(bar->GetScaleX()));
        EXPECT_TRUE(std::isfinite(bar->GetPositionX()));
    }
    EXPECT_EQ(stage->HpBarAnimating, 0);
}

TEST_F(StageHud, ABossBringsThreeWarningBlinksItsBarAndACardPackEvery300Frames) {
    LevelBase* stage = driver.Stage();
    driver.StepToControl();
    const Quarrow::Sprite* warning = driver.Find<Quarrow::Sprite>("UI_BossIncomingText");
    const Quarrow::Sprite* bossBar = driver.Find<Quarrow::Sprite>("UI_BossHPBar");
    ASSERT_NE(warning, nullptr);
    ASSERT_NE(bossBar, nullptr);
    EXPECT_EQ(warning->GetPositionX(), 0.0f);
    EXPECT_EQ(warning->GetPositionY(), 180.0f);

    // No boss: no warning, no bar, no cards.
    driver.Step(310);
    EXPECT_FALSE(warning->GetVisible());
    EXPECT_FALSE(bossBar->GetVisible());
    EXPECT_EQ(driver.Count("ID_CardPack"), 0u);
    EXPECT_EQ(stage->BossCardTimer, 0);

    BossAeries* boss = AddBoss();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(stage->FindBoss(), boss);
    std::vector<int> blinkEnds;
    int lastShown = 0;
    for (int bossFrame = 1; bossFrame <= 130; ++bossFrame) {
        const int blinksBefore = stage->WarningBlinks;
        driver.Step();
        if (stage->WarningBlinks != blinksBefore)
            blinkEnds.push_back(bossFrame);
        if (warning->GetVisible())
            lastShown = bossFrame;
        if (bossFrame == 20) {
            EXPECT_NEAR(warning->GetOpacity(), 1.0f, 1e-4f);
        }
        if (bossFrame == 40) {
            EXPECT_NEAR(warning->GetOpacity(), 0.0f, 1e-4f);
        }
        // The bar waits for the boss's entry to finish.
        EXPECT_FALSE(bossBar->GetVisible()) << bossFrame;
    }
    EXPECT_EQ(blinkEnds, (std::vector<int>{41, 81, 121}));
    EXPECT_EQ(lastShown, 121);

    // The bar shows once the entry has finished and flashes its hit frame
    // for one frame.
    boss->EntryFinished = 1;
    driver.Step();
    EXPECT_TRUE(bossBar->GetVisible());
    boss->MaxHP = 400.0;
    boss->HP = 100.0;
    stage->UpdateBossHpBar(100.0f);
    EXPECT_EQ(bossBar->GetCurrentFrameIndex(), 1u);
    EXPECT_EQ(bossBar->GetScaleX(), 0.25f);
    EXPECT_FLOAT_EQ(bossBar->GetPositionX(),
                    stage->BossHpBarX - (stage->BossHpBarWidth - 0.25f * stage->BossHpBarWidth) * 0.5f);
    driver.Step();
    EXPECT_EQ(bossBar->GetCurrentFrameIndex(), 0u);

    // Boss frame 132 so far; the first pack falls on the 300th, the next on
    // the 600th, from the top edge's middle. A pack makes its first move in
    // the frame it falls, so each is looked at then.
    const auto expectFallen = [](const CardPack& pack) {
        EXPECT_EQ(pack.GetPositionX(), pack.VelocityX);
        EXPECT_EQ(pack.GetPositionY(), 342.0f + pack.VelocityY);
        EXPECT_GE(pack.VelocityY, -6.0f);
        EXPECT_LE(pack.VelocityY, -2.0f);
        EXPECT_GE(pack.Kind, 0);
        EXPECT_LE(pack.Kind, 3);
        EXPECT_EQ(pack.GetCurrentFrameIndex(), static_cast<uint32_t>(pack.Kind));
    };
    // The packs that appear in the next frame; those already there are held,
    // so that a new one cannot take the place of one let go.
    const auto stepForNewPacks = [this]() {
        std::vector<Core::SmartPointer<CardPack>> before;
        for (CardPack* pack : driver.All<CardPack>("ID_CardPack"))
            before.emplace_back(pack);
        driver.Step();
        std::vector<CardPack*> fresh;
        for (CardPack* pack : driver.All<CardPack>("ID_CardPack")) {
            if (std::none_of(before.begin(), before.end(), [pack](const auto& old) { return old.Get() == pack; }))
                fresh.push_back(pack);
        }
        return fresh;
    };
    driver.Step(299 - 132);
    EXPECT_EQ(driver.Count("ID_CardPack"), 0u);
    std::vector<CardPack*> packs = stepForNewPacks();
    ASSERT_EQ(packs.size(), 1u);
    expectFallen(*packs[0]);
    driver.Step(299);
    packs = stepForNewPacks();
    ASSERT_EQ(packs.size(), 1u);
    expectFallen(*packs[0]);
    EXPECT_TRUE(bossBar->GetVisible());
}

// The first seed whose first draw of 0..100 lies in the range.
unsigned SeedFirstDrawing(int lowest, int highest) {
    for (unsigned seed = 1;; ++seed) {
        Core::SeedRand(seed);
        const int draw = Quarrow::RandomInt(0, 100);
        if (draw >= lowest && draw <= highest)
            return seed;
    }
}

TEST_F(StageHud, AnEnemysPackDropsWhenTheDrawIsAtMostTheChance) {
    const unsigned zero = SeedFirstDrawing(0, 0);
    const unsigned middle = SeedFirstDrawing(1, 99);
    Core::SeedRand(middle);
    const int draw = Quarrow::RandomInt(0, 100);
    const struct {
        unsigned seed;
        int chance;
        bool drops;
    } cases[] = {
        {zero, 0, true},        {middle, 0, false},   {middle, draw - 1, false},
        {middle, draw, true},   {middle, 100, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << row.seed << ", chance " << row.chance);
        const size_t before = driver.Count("ID_CardPack");
        Core::SeedRand(row.seed);
        driver.Stage()->DropCardPack(row.chance, 120, -45);
        const std::vector<CardPack*> packs = driver.All<CardPack>("ID_CardPack");
        ASSERT_EQ(packs.size(), before + (row.drops ? 1 : 0));
        if (row.drops) {
            EXPECT_EQ(packs.back()->GetPositionX(), 120.0f);
            EXPECT_EQ(packs.back()->GetPositionY(), -45.0f);
            EXPECT_EQ(packs.back()->GetCurrentFrameIndex(), static_cast<uint32_t>(packs.back()->Kind));
        }
    }
}

}  // namespace
