// The ice blocks of "Cosmic Freeze": holding, breaking and releasing their
// enemy, two blocks on one Sagi, and an enemy that is killed and let go by
// its layer while its block still sits on it.

#include <gtest/gtest.h>

#include <vector>

#include "SkillActivationTestSupport.h"
#include "Velmora_Enemy.h"
#include "Velmora_Ice.h"
#include "Velmora_Tornado.h"

namespace {

class IceBlock : public SkillTest::SkillSuite {
protected:
    // Freezes what the stage holds; the blocks made.
    std::vector<Ice*> Freeze() {
        Hold(29);
        stage->ActivateSkill(ship);
        return Live<Ice>("IceInstance");
    }
    // A regular enemy placed by the stage's own hand: only the layer holds it.
    Enemy* Unheld(float x, float y, const std::string& name = "") {
        const Enemy* original = layer->FindGameObject<Enemy>("Enemy1Instance");
        EXPECT_NE(original, nullptr);
        if (!original)
            return nullptr;
        Enemy* enemy = original->Clone();
        if (!name.empty())
            enemy->SetName(name);
        layer->AddGameObject(enemy, false);
        enemy->PlaceAt(x, y);
        return enemy;
    }
};

TEST_F(IceBlock, HoldsItsEnemy180UpdatesShowsItsBreakingFramesAndReleasesIt) {
    Enemy* enemy = Place<Enemy>("Enemy1Instance", -200.0f, 250.0f);
    ASSERT_NE(enemy, nullptr);
    enemy->SetHP(1000.0);
    harness->Step();
    const std::vector<Ice*> blocks = Freeze();
    ASSERT_EQ(blocks.size(), 1u);
    Core::SmartPointer<Ice> block = blocks[0];
    const float x = enemy->GetPositionX();
    const float y = enemy->GetPositionY();
    for (int update = 1; update < Ice::kHoldUpdates; ++update) {
        harness->Step();
        ASSERT_EQ(block->Counter, update);
        ASSERT_EQ(block->GetCurrentFrameIndex(), 0u) << update;
        ASSERT_EQ(enemy->Frozen, 1) << update;
        // A frozen enemy neither moves nor fires.
        ASSERT_EQ(enemy->GetPositionX(), x) << update;
        ASSERT_EQ(enemy->GetPositionY(), y) << update;
    }
    // The last update of holding.
    Quarrow::Sound* crack = Sound("sound_freeze_crack");
    Silence(*crack);
    ASSERT_EQ(block->Counter, Ice::kHoldUpdates);
    ASSERT_EQ(block->GetCurrentFrameIndex(), 0u);
    // Breaking: every frame of the animation shows while the enemy is held.
    std::vector<bool> shown(block->GetFramesCount(0), false);
    int updates = 0;
    while (!block->IsDestroyRequested() && updates < 200) {
        shown[block->GetCurrentFrameIndex()] = true;
        ASSERT_EQ(enemy->Frozen, 1) << updates;
        harness->Step();
        ++updates;
        if (updates == 1) {
            EXPECT_NE(crack->GetSource(), nullptr);
        }
    }
    ASSERT_TRUE(block->IsDestroyRequested());
    for (size_t frame = 0; frame < shown.size(); ++frame)
        EXPECT_TRUE(shown[frame]) << frame;
    EXPECT_EQ(shown.size(), 22u);
    EXPECT_EQ(block->Counter, Ice::kHoldUpdates);
    EXPECT_EQ(enemy->Frozen, 0);
    EXPECT_EQ(block->Target.Get(), nullptr);
    EXPECT_FALSE(enemy->IsDestroyRequested());
}

TEST_F(IceBlock, ASagiGetsTwoBlocksThatReleaseItInOneUpdateRunningItsBehaviourTwice) {
    Enemy* sagi = Place<Enemy>("Enemy1Instance", -150.0f, 250.0f, ID_Sagi);
    ASSERT_NE(sagi, nullptr);
    sagi->SetHP(100000.0);
    // A tornado standing on the enemy hurts it once per run of its behaviour.
    Tornado* tornado = Place<Tornado>("TornadoInstance", -150.0f, 250.0f);
    ASSERT_NE(tornado, nullptr);
    harness->Step();
    const std::vector<Ice*> blocks = Freeze();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0]->Target.Get(), sagi);
    EXPECT_EQ(blocks[1]->Target.Get(), sagi);
    const double hit = tornado->Damage;
    int releases = 0;
    for (int update = 1; update <= 400 && !blocks[0]->IsDestroyRequested(); ++update) {
        const double before = sagi->HP;
        harness->Step();
        ASSERT_EQ(blocks[0]->Counter, blocks[1]->Counter);
        ASSERT_EQ(blocks[0]->IsDestroyRequested(), blocks[1]->IsDestroyRequested());
        const double lost = before - sagi->HP;
        if (blocks[0]->IsDestroyRequested()) {
            // Its own update, then one run for each block.
            EXPECT_EQ(lost, 3 * hit);
            ++releases;
        } else {
            ASSERT_EQ(lost, hit) << update;
        }
    }
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(sagi->Frozen, 0);
}

// Under the sanitizer, a block that read its enemy after the layer let it go
// would fail here.
TEST_F(IceBlock, AnEnemyKilledWhileFrozenIsLeftAloneAndTheBlockBreaksInTheNextUpdate) {
    ASSERT_NE(Unheld(-200.0f, 250.0f), nullptr);
    harness->Step();
    const std::vector<Ice*> blocks = Freeze();
    ASSERT_EQ(blocks.size(), 1u);
    Core::SmartPointer<Ice> block = blocks[0];
    harness->Step(5);
    ASSERT_EQ(block->Counter, 5);
    Enemy* enemy = block->Target.Get();
    enemy->TakeDamage(1000.0);
    ASSERT_TRUE(enemy->IsDestroyRequested());

    // The layer lets the enemy go; the block breaks at once.
    harness->Step();
    EXPECT_TRUE(enemy->IsDestroyed());
    EXPECT_EQ(block->Counter, 5);
    EXPECT_EQ(enemy->Frozen, 1);
    harness->Step(100);
    EXPECT_TRUE(block->IsDestroyRequested());
    EXPECT_EQ(block->Target.Get(), nullptr);
    EXPECT_EQ(block->Counter, 5);
}

TEST_F(IceBlock, ABlockWithoutAnEnemyBreaksAtOnce) {
    const Ice* original = layer->FindGameObject<Ice>("IceInstance");
    ASSERT_NE(original, nullptr);
    Core::SmartPointer<Ice> block = original->Clone();
    layer->AddGameObject(block.Get(), false);
    block->PlaceAt(0.0f, 100.0f);
    harness->Step(100);
    EXPECT_TRUE(block->IsDestroyRequested());
    EXPECT_EQ(block->Counter, 0);
}

}  // namespace
