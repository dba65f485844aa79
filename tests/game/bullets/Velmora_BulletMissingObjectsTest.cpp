// A first stage lacking one bullet template runs the boss fight without it:
// the boss skips the shots it cannot clone, and a big yellow shot stopped
// without its burst template simply goes. Both look their templates up when
// they fire or stop, so the template goes from the shared stage by a new
// name for the fight and comes back afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "BulletTestSupport.h"
#include "FieldTestSupport.h"
#include "bosses/BossTestSupport.h"
#include "Velmora_BossAeries.h"
#include "Velmora_Identifiers.h"

namespace {

using BulletTest::AllNamed;
using VelmoraTest::GameUnderTest;

class BulletMissingObjects : public VelmoraTest::FieldSuite {};

struct FightResult {
    size_t mostStreamShots = 0;
    size_t mostWallBullets = 0;
    size_t bursts = 0;
    bool bossGone = false;
};

// The aimed stream (HP at half) and the walls (at a quarter) for a full
// round each, a big yellow shot stopped by a shield, then the kill.
FightResult Fight(GameUnderTest& harness, Quarrow::Layer& layer) {
    FightResult result;
    const auto* original = layer.FindGameObject<BossAeries>("BossAeriesInstance");
    EXPECT_NE(original, nullptr);
    if (!original)
        return result;
    Core::SmartPointer<BossAeries> boss = original->Clone();
    layer.AddGameObject(boss.Get(), false, nullptr);
    boss->PlaceAt(0.0f, 260.0f);
    boss->EntryFinished = 1;
    auto play = [&](double hp, int frames) {
        boss->HP = hp;
        for (int frame = 0; frame < frames; ++frame) {
            harness.Step();
            result.mostStreamShots = std::max(result.mostStreamShots, AllNamed(layer, ID_BulletRedSmall).size());
            result.mostWallBullets = std::max(result.mostWallBullets, AllNamed(layer, ID_BulletRedBig).size());
        }
    };
    play(2000.0, 75);
    play(1000.0, 45);

    Core::SmartPointer<Shield> shield = BulletTest::StillShield(layer, -200.0f, 0.0f);
    Core::SmartPointer<Bullet> yellow = BulletTest::Spawn(layer, "BulletYellowBigInstance", -200.0f, 30.0f);
    harness.Step();
    EXPECT_TRUE(yellow && yellow->IsDestroyRequested());
    result.bursts = AllNamed(layer, ID_BBYExplosion).size();

    boss->TakeDamage(boss->HP + 1.0);
    result.bossGone = boss->IsGone();
    harness.Step(5);
    return result;
}

TEST_F(BulletMissingObjects, ABossFightLackingOneBulletTemplateRunsWithoutIt) {
    const struct {
        const char* missing;
        bool streamShots;
        bool wallBullets;
        size_t bursts;
    } rows[] = {
        {"BulletRedSmallInstance", false, true, 1},
        {"BulletRedBigInstance", true, false, 1},
        {"BBYExplosionInstance", true, true, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.missing);
        BulletTest::ClearTheField(*harness, *input);
        ASSERT_NO_FATAL_FAILURE(TakeAway(row.missing));

        const FightResult result = Fight(*harness, *layer);
        EXPECT_EQ(result.mostStreamShots > 0, row.streamShots);
        EXPECT_EQ(result.mostWallBullets > 0, row.wallBullets);
        EXPECT_EQ(result.bursts, row.bursts);
        EXPECT_TRUE(result.bossGone);
        renames.Restore();
    }
    // The shared stage as the next suite expects it: no boss death pending.
    BossTest::ClearTheField(*harness, *input);
}

}  // namespace
