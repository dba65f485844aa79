// The enemy base on a played first stage: its setters, damage and the boss
// entry rule, a destroy that scores and draws once, contacts with shots and
// the ship, the skill effects by distance, the black hole's pull and the
// frozen path.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core_Random.h"
#include "EnemyTestSupport.h"
#include "Quarrow_Random.h"
#include "Velmora_BlackHole.h"
#include "Velmora_BossAeries.h"
#include "Velmora_FBExplosion.h"
#include "Velmora_Meteor.h"
#include "Velmora_PlayerBullet.h"
#include "Velmora_Shield.h"
#include "Velmora_Terrorist.h"
#include "Velmora_TerroristExplosion.h"
#include "Velmora_Tornado.h"
#include "Velmora_Water.h"

namespace {

using EnemyTest::EnemySuite;

// Checks the behaviour that the enemies share, using plain enemies without a kind of their own
// wherever possible. Rules that need one object are tested by direct calls to the setters,
// TakeDamage, GameUpdate or Update. Contacts go through the harness instead: one step brings the
// new object into the layer, it is then moved next to its partner, and two more steps cover the
// collision pass and the frame in which the hit arrives. Rows that share an effect's name remove
// their objects through the base destroy, so that the next row does not find them and no score or
// card comes of it.
TEST_F(EnemySuite, TheSettersStoreHealthDropChanceAndContactDamage) {
    const struct {
        double hp;
        // Health below 1 is stored as -1, the mark of an enemy that cannot be damaged. 1.0 is the
        // smallest value tried that is kept as it is.
        double expectedHp;
    } health[] = {{0.5, -1.0}, {0.0, -1.0}, {1.0, 1.0}, {25.0, 25.0}};
    Core::SmartPointer<Enemy> enemy = PlainEnemy(0.0f, 200.0f, 10.0);
    ASSERT_NE(enemy, nullptr);
    for (const auto& row : health) {
        enemy->SetHP(row.hp);
        EXPECT_EQ(enemy->HP, row.expectedHp) << row.hp;
        EXPECT_EQ(enemy->MaxHP, row.expectedHp) << row.hp;
    }
    const struct {
        int percent;
        // The chance is a percentage held between 0 and 100: -5 becomes 0 and 150 becomes 100.
        int expected;
    } drops[] = {{-5, 0}, {0, 0}, {30, 30}, {100, 100}, {150, 100}};
    for (const auto& row : drops) {
        enemy->SetDropChance(row.percent);
        EXPECT_EQ(enemy->DropChance, row.expected) << row.percent;
    }
    enemy->SetContactDamage(7.5);
    EXPECT_EQ(enemy->ContactDamage, 7.5);
}

// Two rows end at -1 by different ways. An enemy with 5 health hit for 6 arrives there and must
// die; one set up with 0.5 starts there and must ignore the hit. The destroy therefore hangs on
// the hit having counted, not on the health read afterwards.
TEST_F(EnemySuite, DamageLowersHealthAndDestroysAtZeroOrBelow) {
    const struct {
        const char* what;
        double hp;
        uint8_t invulnerable;
        double amount;
        double expectedHp;
        bool destroyed;
    } cases[] = {
        {"a hit that leaves health", 10.0, 0, 3.0, 7.0, false},
        {"a hit to exactly zero", 5.0, 0, 5.0, 0.0, true},
        {"a hit to exactly -1", 5.0, 0, 6.0, -1.0, true},
        {"an enemy that cannot be damaged", 0.5, 0, 6.0, -1.0, false},
        {"an invulnerable enemy", 10.0, 1, 6.0, 10.0, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        Core::SmartPointer<Enemy> enemy = PlainEnemy(0.0f, 200.0f, row.hp);
        // Set after the health, so this row has ordinary health of 10 and keeps it because of the
        // flag alone.
        enemy->Invulnerable = row.invulnerable;
        enemy->TakeDamage(row.amount);
        EXPECT_EQ(enemy->HP, row.expectedHp);
        EXPECT_EQ(enemy->IsDestroyRequested(), row.destroyed);
        // Health at -1 after a death ignores every later hit.
        enemy->TakeDamage(row.amount);
        // Checked just for the row that died at exactly -1, where the value left by the hit is the
        // same as the mark that shuts out damage.
        if (row.destroyed && row.expectedHp == -1.0) {
            EXPECT_EQ(enemy->HP, -1.0);
        }
    }
}

TEST_F(EnemySuite, ShotsAtAnEnemyThatCannotBeDamagedAreSpentAndLeaveItsHealth) {
    Core::SmartPointer<Enemy> enemy = PlainEnemy(0.0f, 100.0f, 0.5);
    // A first step brings the enemy into the layer, so that it takes part in the collision pass
    // when the shot arrives.
    harness->Step();
    Core::SmartPointer<PlayerBullet> shot = Spawn<PlayerBullet>("PlayerBulletInstance", 0.0f, 0.0f);
    ASSERT_NE(shot, nullptr);
    // The shot climbs 20 in its own update, onto the enemy.
    Nudge(*shot, 0.0f, 80.0f, 0.0f, 20.0f);
    // Two frames: the overlap is found in the first, and the hit reaches the enemy in the second.
    harness->Step(2);
    // The shot is used up even though it does no damage, so it cannot fly on through such an enemy
    // to one behind it.
    EXPECT_EQ(shot->Spent, 1);
    EXPECT_EQ(enemy->HP, -1.0);
    EXPECT_EQ(enemy->MaxHP, -1.0);
    EXPECT_FALSE(enemy->IsDestroyRequested());
}

// The enemy has 5 health and a shot takes 5, so either shot alone would kill it. The second one
// finds it already dying in the same frame, which is the case that could score twice.
TEST_F(EnemySuite, TwoShotsInOneFrameScoreDrawAndSoundOnce) {
    TextScore* score = Score();
    ASSERT_NE(score, nullptr);
    Quarrow::Sound* deathSound = FindSound("sound_monster_death");
    ASSERT_NE(deathSound, nullptr);
    Silence(*deathSound);
    ASSERT_EQ(deathSound->GetSource(), nullptr);

    Core::SmartPointer<Enemy> enemy = PlainEnemy(0.0f, 100.0f, 5.0);
    enemy->Points = 100;
    enemy->DeathSound = "sound_monster_death";
    harness->Step();
    std::vector<Core::SmartPointer<PlayerBullet>> shots;
    // At x -4 and 4 both shots overlap the enemy at once and neither has to wait for the other.
    for (const float x : {-4.0f, 4.0f}) {
        shots.push_back(Spawn<PlayerBullet>("PlayerBulletInstance", x, 0.0f));
        Nudge(*shots.back(), x, 80.0f, x, 20.0f);
    }
    const int before = score->Score;
    harness->Step(2);
    for (const auto& shot : shots)
        EXPECT_EQ(shot->Spent, 1);
    EXPECT_TRUE(enemy->IsDestroyRequested());
    // Exactly one set of points: a second pass through the destroy would give 200.
    EXPECT_EQ(score->Score, before + 100);
    EXPECT_NE(deathSound->GetSource(), nullptr);

    // Called directly, further hits and destroys draw no second card chance
    // and score nothing more: the generator stands where one destroy left it.
    const auto drawsAfter = [this](int destroys) {
        // Made before the seed is set, so any draws taken in creating the enemy do not count
        // towards the result.
        Core::SmartPointer<Enemy> other = PlainEnemy(0.0f, 200.0f, 5.0);
        Core::SeedRand(7);
        // Every round does both, a hit and a direct destroy, so even one round asks for the
        // destroy twice: once through the health reaching zero and once by the call.
        for (int count = 0; count < destroys; ++count) {
            other->TakeDamage(5.0);
            other->Destroy();
        }
        // The next number drawn stands for the generator's position. From the same seed, one draw
        // more or less would move it along the sequence and give another value.
        return Core::Rand();
    };
    const int afterOne = drawsAfter(1);
    const int scoreBefore = score->Score;
    // Three rounds must leave the generator where one left it. The enemies of this helper are
    // given no points, so the score must not move at all, not even for their first destroy.
    EXPECT_EQ(drawsAfter(3), afterOne);
    EXPECT_EQ(score->Score, scoreBefore);
}

// While the entry runs, health may go below zero without a death, and the death then falls to the
// first hit after the entry, however small.
TEST_F(EnemySuite, ABossOnItsEntryLosesHealthWithoutItsBarAndDiesOnTheFirstHitAfter) {
    Core::SmartPointer<BossAeries> boss = Spawn<BossAeries>("BossAeriesInstance", 0.0f, 300.0f);
    ASSERT_NE(boss, nullptr);
    // Its own behaviour stays out of the way.
    boss->IsTemplate = 1;
    ASSERT_TRUE(stage->BossHpBar);
    harness->Step();
    TextScore* score = Score();
    ASSERT_NE(score, nullptr);
    boss->HP = 10.0;
    boss->EntryFinished = 0;
    // Puts the bar on frame 0, so that the change to frame 1 after the entry can be seen, and its
    // absence before.
    stage->BossHpBar->SetCurrentFrameIndex(0, true);
    const float barScale = stage->BossHpBar->GetScaleX();

    boss->TakeDamage(20.0);
    // 10 - 20 = -10, below zero but not the -1 that shuts out damage. The next hit therefore still
    // counts and brings the health to -11.
    EXPECT_EQ(boss->HP, -10.0);
    EXPECT_FALSE(boss->IsDestroyRequested());
    EXPECT_EQ(stage->BossHpBar->GetScaleX(), barScale);
    EXPECT_EQ(stage->BossHpBar->GetCurrentFrameIndex(), 0u);

    boss->EntryFinished = 1;
    const int scoreBefore = score->Score;
    // Counted beforehand, because the check is that the destroy adds no pack, not that there are
    // none.
    const size_t packsBefore = All(ID_CardPack).size();
    boss->TakeDamage(1.0);
    EXPECT_EQ(boss->HP, -11.0);
    EXPECT_EQ(stage->BossHpBar->GetCurrentFrameIndex(), 1u);
    EXPECT_TRUE(boss->IsDestroyRequested());
    EXPECT_EQ(score->Score, scoreBefore + boss->Points);
    // The boss phase drops the bosses' packs, never their destroy.
    EXPECT_EQ(All(ID_CardPack).size(), packsBefore);
}

// A Terrorist carries a contact damage of 100, enough to take all the ship's health, so a ship
// still at 100 shows that the blast replaces the contact damage.
TEST_F(EnemySuite, TheShipTakesContactDamageExceptFromATerroristWhichBlowsUp) {
    const float shipX = ship->GetPositionX();
    const float shipY = ship->GetPositionY();
    const struct {
        const char* what;
        bool terrorist;
        double expectedShipHp;
        size_t blasts;
    } cases[] = {
        {"an enemy with contact damage 7", false, 93.0, 0},
        {"a Terrorist above its bottom limit", true, 100.0, 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        // The second row expects the ship at 100 after the first has taken it down to 93, so this
        // call has to bring back the ship's health as well as empty the field.
        ClearTheField();
        Core::SmartPointer<Enemy> enemy;
        if (row.terrorist) {
            enemy = Spawn<Terrorist>("TerroristInstance", shipX, shipY + 150.0f);
        } else {
            enemy = PlainEnemy(shipX, shipY + 150.0f, 50.0);
            enemy->SetContactDamage(7.0);
        }
        ASSERT_NE(enemy, nullptr);
        harness->Step();
        // The first step was taken 150 above the ship, out of contact. Moving the enemy now makes
        // the next collision pass the first that can find the two together.
        Nudge(*enemy, shipX, shipY + 10.0f, shipX, shipY + 150.0f);
        harness->Step(2);
        EXPECT_EQ(ship->HP, row.expectedShipHp);
        EXPECT_EQ(enemy->IsDestroyRequested(), row.terrorist);
        const std::vector<TerroristExplosion*> blasts = All<TerroristExplosion>(ID_TerroristExplode);
        ASSERT_EQ(blasts.size(), row.blasts);
        // The blast stands where the Terrorist met the ship; the Terrorist
        // still takes its step of that frame.
        for (const TerroristExplosion* blast : blasts) {
            // Sideways the Terrorist may steer by up to one step after leaving its blast.
            // Downwards the step is fixed, so adding it back gives the height of the blast almost
            // exactly.
            EXPECT_NEAR(blast->GetPositionX(), enemy->GetPositionX(), Terrorist::kStartSpeed);
            EXPECT_NEAR(blast->GetPositionY(), enemy->GetPositionY() + Terrorist::kStartSpeed, 0.001f);
        }
    }
}

// The rows bracket the limits: an explosion reaches 116 but not 117, a meteor 66 but not 67, the
// others 56 but not 57 where that is tried. Meteor and water hurt in part of their animation: a
// meteor on frames 20 and 28 but not on 19, water on 15 and 25 but not on 26.
TEST_F(EnemySuite, SkillEffectsHurtWithinTheirReachAndFrames) {
    const struct {
        const char* templateName;
        float distance;
        int frame;
        double damage;
    } cases[] = {
        {"FBExplodeInstance", 116.0f, 0, 10.0},
        {"FBExplodeInstance", 117.0f, 0, 0.0},
        {"MeteorInstance", 66.0f, 20, 30.0},
        {"MeteorInstance", 66.0f, 28, 30.0},
        {"MeteorInstance", 66.0f, 19, 0.0},
        {"MeteorInstance", 67.0f, 24, 0.0},
        {"TornadoInstance", 56.0f, 0, 20.0},
        {"TornadoInstance", 57.0f, 0, 0.0},
        {"ShieldInstance", 56.0f, 0, 50.0},
        {"ShieldInstance", 57.0f, 0, 0.0},
        {"WaterInstance", 56.0f, 15, 10.0},
        {"WaterInstance", 56.0f, 25, 10.0},
        {"WaterInstance", 56.0f, 26, 0.0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.templateName) + " at " + std::to_string(row.distance) + ", frame " +
                     std::to_string(row.frame));
        // 1000 health outlasts any row, so the loss can be read off twice without a death getting
        // in the way.
        Core::SmartPointer<Enemy> enemy = PlainEnemy(0.0f, 100.0f, 1000.0);
        // Placed at the enemy's own height, so the distance between the two is simply the x given
        // in the row.
        Core::SmartPointer<BSprite> effect = StillEffect<BSprite>(row.templateName, row.distance, 100.0f);
        ASSERT_NE(effect, nullptr);
        effect->SetCurrentFrameIndex(static_cast<uint32_t>(row.frame), true);
        // Confirms that the animation really has this frame. Otherwise a row expecting no damage
        // could pass for the wrong reason.
        ASSERT_EQ(effect->GetCurrentFrameIndex(), static_cast<uint32_t>(row.frame));
        // Null for every effect but the shield, the one that keeps a count of its hits.
        auto* shield = dynamic_cast<Shield*>(effect.Get());
        const int hitsBefore = shield ? shield->Hits : 0;
        enemy->GameUpdate();
        EXPECT_EQ(enemy->HP, 1000.0 - row.damage);
        // Every frame the condition holds costs the damage again.
        enemy->GameUpdate();
        EXPECT_EQ(enemy->HP, 1000.0 - 2.0 * row.damage);
        if (shield) {
            EXPECT_EQ(shield->Hits, hitsBefore + (row.damage > 0.0 ? 2 : 0));
        }
        enemy->Quarrow::GameObject::Destroy();
        effect->Quarrow::GameObject::Destroy();
        // Lets the layer drop both objects before the next row. Enemies find effects by name, so
        // one left standing could hurt the next row's enemy.
        harness->Step();
    }
}

// The pull moves 12 a call: 150, 138, 126, 114, 102, 90, 78. The first damage of 5 falls on the
// call that goes from 102 to 90, so being pulled and being hurt have separate limits.
TEST_F(EnemySuite, ABlackHolePullsByTheSharedStepAndHurtsOnlyInItsMiddle) {
    const struct {
        const char* what;
        float startX;
        uint8_t anchored;
        std::vector<float> xs;
        std::vector<double> hps;
    } cases[] = {
        {"150 away", 150.0f, 0, {138.0f, 126.0f, 114.0f, 102.0f, 90.0f, 78.0f},
         {1000.0, 1000.0, 1000.0, 1000.0, 995.0, 990.0}},
        {"anchored, 50 away", 50.0f, 1, {50.0f, 50.0f}, {995.0, 990.0}},
        {"out of reach", 202.0f, 0, {202.0f}, {1000.0}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        Core::SmartPointer<BlackHole> hole = StillEffect<BlackHole>("BlackHoleInstance", 0.0f, 100.0f);
        Core::SmartPointer<Enemy> enemy = PlainEnemy(row.startX, 100.0f, 1000.0);
        ASSERT_NE(hole, nullptr);
        // An anchored enemy keeps its place but is hurt like the others: at 50 it loses 5 in each
        // of its two calls.
        enemy->Anchored = row.anchored;
        for (size_t frame = 0; frame < row.xs.size(); ++frame) {
            enemy->GameUpdate();
            EXPECT_EQ(enemy->GetPositionX(), row.xs[frame]) << frame;
            EXPECT_EQ(enemy->GetPositionY(), 100.0f) << frame;
            EXPECT_EQ(enemy->HP, row.hps[frame]) << frame;
            // Pulled tells that the hole has hold of the enemy, not that it moved: the anchored
            // one is marked too, while the one 202 away is not.
            EXPECT_EQ(enemy->Pulled, row.startX <= 201.0f ? 1 : 0) << frame;
        }
        enemy->Quarrow::GameObject::Destroy();
        hole->Quarrow::GameObject::Destroy();
        harness->Step();
    }
    // Every new enemy sets the shared step back to 12.
    Enemy::SharedSpeed = 8.0f;
    Core::SmartPointer<Enemy> fresh = PlainEnemy(0.0f, 0.0f, 10.0);
    EXPECT_EQ(Enemy::SharedSpeed, 12.0f);
}

// Ice and pause stop the enemy's own movement and fire, but contacts in both directions have to go
// on.
TEST_F(EnemySuite, AFrozenEnemyIsHurtAndHurtsTheShipWhilePaused) {
    Core::SmartPointer<Enemy1> enemy = Spawn<Enemy1>("Enemy1Instance", -100.0f, -100.0f);
    ASSERT_NE(enemy, nullptr);
    harness->Step();
    enemy->Frozen = 1;
    // Put back after the first step, in which the enemy could still move by itself, so the
    // positions compared at the end are exact.
    enemy->PlaceAt(-100.0f, -100.0f);
    BSprite::Paused = 1;
    // The first step may already have let the enemy fire, so the count is taken here and compared
    // instead of being expected to be zero.
    const size_t bulletsBefore = All(ID_BulletYellowSmall).size();

    // A shot arriving from below.
    Core::SmartPointer<PlayerBullet> shot = Spawn<PlayerBullet>("PlayerBulletInstance", -100.0f, -200.0f);
    Nudge(*shot, -100.0f, -110.0f, -100.0f, -200.0f);
    harness->Step(2);
    // One shot takes 5 of the first kind's 25.
    EXPECT_EQ(enemy->HP, 20.0);
    EXPECT_EQ(shot->Spent, 1);

    // The ship flies onto it.
    AimShip(-100, -100);
    harness->Step(2);
    EXPECT_EQ(ship->GetPositionX(), -100.0f);
    // 100 less the first kind's contact damage of 5.
    EXPECT_EQ(ship->HP, 95.0);

    // Neither moved nor fired.
    EXPECT_EQ(enemy->GetPositionX(), -100.0f);
    EXPECT_EQ(enemy->GetPositionY(), -100.0f);
    EXPECT_EQ(All(ID_BulletYellowSmall).size(), bulletsBefore);
    // Paused belongs to the class and not to one sprite, so it would outlive the objects of this
    // test.
    BSprite::Paused = 0;
}

// Asks for the destroy through the base class, which leaves health and kind untouched. The request
// alone must stop the enemy, first on the frozen path and then on the ordinary one.
TEST_F(EnemySuite, AnEnemyWhoseDestroyWasRequestedNoLongerActs) {
    Core::SmartPointer<Enemy1> enemy = Spawn<Enemy1>("Enemy1Instance", 0.0f, 200.0f);
    ASSERT_NE(enemy, nullptr);
    enemy->Frozen = 1;
    enemy->Quarrow::GameObject::Destroy();
    // 150 away is within the hole's reach, so an enemy that still acted would be drawn 12 to the
    // right and its x would no longer be 0.
    Core::SmartPointer<BlackHole> hole = StillEffect<BlackHole>("BlackHoleInstance", 150.0f, 200.0f);
    enemy->Update(1.0f / 60.0f);
    EXPECT_EQ(enemy->Time, 0.0f);
    EXPECT_EQ(enemy->GetPositionX(), 0.0f);
    enemy->Frozen = 0;
    enemy->Update(1.0f / 60.0f);
    EXPECT_EQ(enemy->GetPositionX(), 0.0f);
}

TEST_F(EnemySuite, MissingObjectsSkipOnlyTheirStep) {
    TextScore* score = Score();
    ASSERT_NE(score, nullptr);
    // No score text: the destroy still drops and plays.
    Rename(score, "TextScoreAway");
    Core::SmartPointer<Enemy> enemy = PlainEnemy(0.0f, 200.0f, 5.0);
    enemy->Points = 100;
    const int before = score->Score;
    enemy->TakeDamage(5.0);
    EXPECT_TRUE(enemy->IsDestroyRequested());
    EXPECT_EQ(score->Score, before);

    // No blast template: a Terrorist touching the ship leaves nothing.
    Rename(layer->FindGameObject<TerroristExplosion>("TerroristExplosionInstance"), "BlastAway");
    // At y 200 it is above its bottom limit, where its destroy would leave a blast if the template
    // could be found.
    Core::SmartPointer<Terrorist> terrorist = Spawn<Terrorist>("TerroristInstance", 0.0f, 200.0f);
    terrorist->OnStart();
    terrorist->Destroy();
    EXPECT_TRUE(terrorist->IsDestroyRequested());
    EXPECT_TRUE(All(ID_TerroristExplode).empty());
}

}  // namespace
