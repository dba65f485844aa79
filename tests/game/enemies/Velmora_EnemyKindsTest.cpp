// The seven regular enemy kinds and the Terrorist's blast on a played first
// stage: the kinds' numbers, when each fires and what, their movement and
// exits, and what they do when a ship, template or sound is missing. Steps
// are called directly, one call being one frame.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "EnemyTestSupport.h"
#include "Velmora_BlackHole.h"
#include "Velmora_BulletBlueSmall.h"
#include "Velmora_BulletYellowBig.h"
#include "Velmora_BulletYellowSmall.h"
#include "Velmora_Enemy1Elite.h"
#include "Velmora_Enemy2.h"
#include "Velmora_LeoElite.h"
#include "Velmora_LeoNormal.h"
#include "Velmora_LeoNormal2.h"
#include "Velmora_Shield.h"
#include "Velmora_Terrorist.h"
#include "Velmora_TerroristExplosion.h"

namespace {

using EnemyTest::EnemySuite;

// Spawns single enemies from the layer's templates, feeds them frames by hand and compares what
// they leave behind: bullets, positions, score, sounds and blasts. The fixture reads firing from
// outside, by counting the bullets on the layer under one name before and after a step, so a test
// needs no access to an enemy's counters. Bullets placed this way are not stepped themselves and
// still lie at the muzzle when a test measures them. The ship parked by the base fixture is the
// target of the aimed shots, and the tests for absent objects rename it or a template so that
// lookups by name fail.
class EnemyKinds : public EnemySuite {
protected:
    // The calls (from 1) on which the enemy added bullets of that name.
    std::vector<int> FiringCalls(Enemy& enemy, const std::string& bulletName, int calls) {
        // The result holds call numbers, not bullets: a volley of three added in one call gives a
        // single entry.
        std::vector<int> firing;
        // The starting count is taken before the first step, so bullets left by earlier steps do
        // not show up as a shot on call 1.
        size_t count = All(bulletName).size();
        for (int call = 1; call <= calls; ++call) {
            enemy.GameUpdate();
            const size_t now = All(bulletName).size();
            if (now != count)
                firing.push_back(call);
            // Carrying the count forward compares a call with the one before it. Against the
            // starting count, the calls after the first shot would be listed too.
            count = now;
        }
        return firing;
    }
    // Takes the last entry of the list as the newest, which relies on All listing objects in the
    // order they were added. With no match it returns null, so callers assert before reading the
    // bullet.
    template <class T>
    T* Newest(const std::string& name) {
        const std::vector<T*> all = All<T>(name);
        return all.empty() ? nullptr : all.back();
    }
};

// Clones straight from the template instead of using Spawn, so the numbers are compared before the
// test places or starts the copy. The second clone shows that the numbers are set by cloning and
// are not carried over from the object cloned.
TEST_F(EnemyKinds, EachKindsCopyTakesItsNumbersAndName) {
    const struct {
        const char* templateName;
        const std::string* name;
        double hp;
        int drop;
        double contact;
        int points;
    } kinds[] = {
        {"Enemy1Instance", &ID_Enemy1, 25.0, 30, 5.0, 100},
        {"Enemy2Instance", &ID_Enemy2, 25.0, 30, 5.0, 150},
        {"Enemy1EliteInstance", &ID_Enemy1Elite, 60.0, 70, 10.0, 300},
        {"TerroristInstance", &ID_Terrorist, 20.0, 30, 100.0, 350},
        {"LeoNormalInstance", &ID_LeoNormal, 25.0, 30, 5.0, 250},
        {"LeoNormal2Instance", &ID_LeoNormal2, 25.0, 30, 5.0, 250},
        {"LeoEliteInstance", &ID_LeoElite, 75.0, 70, 10.0, 500},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.templateName);
        const auto* original = layer->FindGameObject<Enemy>(kind.templateName);
        ASSERT_NE(original, nullptr);
        // Any value but 12 would do here. It is set again for each row, because the 12 left by the
        // previous clone would let the check on the shared speed pass by itself.
        Enemy::SharedSpeed = 8.0f;
        Core::SmartPointer<Enemy> copy = original->Clone();
        EXPECT_EQ(copy->GetName(), *kind.name);
        EXPECT_EQ(copy->IsTemplate, 0);
        EXPECT_EQ(copy->HP, kind.hp);
        EXPECT_EQ(copy->MaxHP, kind.hp);
        EXPECT_EQ(copy->DropChance, kind.drop);
        EXPECT_EQ(copy->ContactDamage, kind.contact);
        EXPECT_EQ(copy->Points, kind.points);
        EXPECT_EQ(copy->Frozen, 0);
        EXPECT_EQ(copy->Anchored, 0);
        EXPECT_EQ(copy->Invulnerable, 0);
        EXPECT_EQ(Enemy::SharedSpeed, 12.0f);
        // A copy of a hurt copy starts afresh.
        copy->HP = 3.0;
        // The source now has 3 health, so a plain member copy would also give 3. The full value,
        // 25 for the first row, shows that cloning resets it.
        Core::SmartPointer<Enemy> again = copy->Clone();
        EXPECT_EQ(again->HP, kind.hp);
    }
}

// A sound's source serves as the trace of its having been added: emptied before each row, it must
// be set after the destroy for six kinds and still be null for the Terrorist.
TEST_F(EnemyKinds, DestroyAddsTheDeathSoundToEveryKindButTheTerrorist) {
    Quarrow::Sound* deathSound = FindSound("sound_monster_death");
    ASSERT_NE(deathSound, nullptr);
    const struct {
        const char* templateName;
        bool sound;
    } kinds[] = {
        {"Enemy1Instance", true},     {"Enemy2Instance", true},     {"Enemy1EliteInstance", true},
        {"TerroristInstance", false}, {"LeoNormalInstance", true},  {"LeoNormal2Instance", true},
        {"LeoEliteInstance", true},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.templateName);
        Silence(*deathSound);
        // Without this check a source left from the previous row could pass for the sound of this
        // one.
        ASSERT_EQ(deathSound->GetSource(), nullptr);
        Core::SmartPointer<Enemy> enemy = Spawn<Enemy>(kind.templateName, 0.0f, 100.0f);
        enemy->Destroy();
        EXPECT_TRUE(enemy->IsDestroyRequested());
        // Comparing two truth values tests both directions at once: a row marked false fails if
        // the sound was added.
        EXPECT_EQ(deathSound->GetSource() != nullptr, kind.sound);
    }
}

// 130 calls are enough for the whole pattern. The first two kinds fire on 1, 62 and 123, the next
// being due on 184; LeoNormal waits out a full interval first and fires on 61 and 122.
TEST_F(EnemyKinds, AimedKindsFireOnTheirFirstOr61stFrameThenEvery61) {
    const struct {
        const char* templateName;
        float x;
        float y;
        std::vector<int> calls;
        float speed;
    } kinds[] = {
        {"Enemy1Instance", 0.0f, 200.0f, {1, 62, 123}, 4.0f},
        {"Enemy2Instance", 0.0f, 300.0f, {1, 62, 123}, 7.0f},
        {"LeoNormalInstance", -380.0f, 150.0f, {61, 122}, 4.0f},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.templateName);
        // Removes the previous row's enemy and bullets, so the newest bullet read below belongs to
        // this kind.
        ClearTheField();
        Core::SmartPointer<Enemy> enemy = Spawn<Enemy>(kind.templateName, kind.x, kind.y);
        enemy->OnStart();
        EXPECT_EQ(FiringCalls(*enemy, ID_BulletYellowSmall, 130), kind.calls);
        const auto* bullet = Newest<BulletYellowSmall>(ID_BulletYellowSmall);
        ASSERT_NE(bullet, nullptr);
        EXPECT_EQ(bullet->Speed, kind.speed);
        // Aimed at the ship from where the enemy stood.
        const float dx = ship->GetPositionX() - bullet->GetPositionX();
        // The bullet is placed below its enemy, 25 for LeoNormal and 10 for the other two, and
        // adding the drop gives back the height the shot was aimed from. LeoNormal is the one row
        // with a negative x, so the sign of x picks the drop.
        const float dy = ship->GetPositionY() - (bullet->GetPositionY() + (kind.x < 0.0f ? 25.0f : 10.0f));
        const float length = std::sqrt(dx * dx + dy * dy);
        EXPECT_NEAR(bullet->Direction.x, dx / length, 0.02f);
        EXPECT_NEAR(bullet->Direction.y, dy / length, 0.02f);
        // The turn must be worked out with 3.14, as the comparison is exact. For a shot straight
        // down, atan2 gives -1.5708, which becomes -90.046 degrees and, less 270, -360.046; with a
        // full pi it would be -360.
        const double expectedAngle =
            std::atan2(static_cast<double>(bullet->Direction.y), static_cast<double>(bullet->Direction.x)) * 180.0 /
                3.14 -
            270.0;
        EXPECT_EQ(bullet->GetRotationAngle(), static_cast<float>(expectedAngle));
    }
}

// Arrival and first volley fall together: from y 200 at 5 a frame the elite stands at 150 after
// call 10, and 46 calls later comes call 56. The third volley would be due on call 102, outside
// the 60 calls.
TEST_F(EnemyKinds, TheEliteFiresThreeBlueBulletsOnArrivingThenEvery46) {
    Core::SmartPointer<Enemy1Elite> elite = Spawn<Enemy1Elite>("Enemy1EliteInstance", 30.0f, 200.0f);
    ASSERT_NE(elite, nullptr);
    std::vector<int> volleys;
    size_t count = 0;
    for (int call = 1; call <= 60; ++call) {
        elite->GameUpdate();
        const size_t now = All(ID_BulletBlueSmall).size();
        if (now != count) {
            EXPECT_EQ(now - count, 3u) << call;
            volleys.push_back(call);
        }
        count = now;
        // The height falls by 5 a call and is then held at 150, so the check covers the descent
        // and the standing still afterwards with one formula.
        EXPECT_EQ(elite->GetPositionY(), std::max(150.0f, 200.0f - 5.0f * call)) << call;
    }
    EXPECT_EQ(volleys, (std::vector<int>{10, 56}));
    const std::vector<BulletBlueSmall*> bullets = All<BulletBlueSmall>(ID_BulletBlueSmall);
    ASSERT_EQ(bullets.size(), 6u);
    // One bullet goes straight down and two go to the sides, mirrored in x. The side ones lean
    // slightly further down than a true diagonal, whose parts would be 0.7071, and the tolerance
    // of 0.0001 tells the two apart.
    const float expected[3][2] = {{0.0f, -1.0f}, {0.7061f, -0.7082f}, {-0.7061f, -0.7082f}};
    for (int index = 0; index < 3; ++index) {
        // Skips the first volley's three bullets and looks at the second, fired while the elite
        // was already standing. Its bullets start at y 125, which is 25 below the 150 it holds.
        const BulletBlueSmall& bullet = *bullets[3 + index];
        EXPECT_EQ(bullet.Speed, 10.0f);
        EXPECT_NEAR(bullet.Direction.x, expected[index][0], 0.0001f) << index;
        EXPECT_NEAR(bullet.Direction.y, expected[index][1], 0.0001f) << index;
        EXPECT_EQ(bullet.GetPositionX(), 30.0f);
        EXPECT_EQ(bullet.GetPositionY(), 125.0f);
    }
}

// The rows bracket both ends: 350 and -350 already turn the enemy, 349 and -349 do not. The turn
// counts in the same call, so an enemy at 350 heading right must end left of 350.
TEST_F(EnemyKinds, TheFirstKindTurnsAtItsSweepsEnds) {
    const struct {
        float x;
        uint8_t movingLeft;
        uint8_t expectedLeft;
    } cases[] = {
        {350.0f, 0, 1}, {349.0f, 0, 0}, {-350.0f, 1, 0}, {-349.0f, 1, 1},
    };
    // Both modes are held to the same ends, so a change to one mode's turning alone shows up here.
    for (const int mode : {Enemy1::kSwing, Enemy1::kJitter}) {
        for (const auto& row : cases) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " at " + std::to_string(row.x));
            Core::SmartPointer<Enemy1> enemy = Spawn<Enemy1>("Enemy1Instance", row.x, 0.0f);
            enemy->Mode = mode;
            enemy->MovingLeft = row.movingLeft;
            // Puts the bob at a known height: sin(0.25 pi) is 0.7071, and times 3 it lifts the
            // enemy from y 0 to 2.1213.
            enemy->Time = 0.25f;
            enemy->GameUpdate();
            EXPECT_EQ(enemy->MovingLeft, row.expectedLeft);
            // Compares the direction of the step but not its length, so one check serves both
            // modes.
            if (row.expectedLeft)
                EXPECT_LT(enemy->GetPositionX(), row.x);
            else
                EXPECT_GT(enemy->GetPositionX(), row.x);
            // The bob: sin(0.25 pi) x 2 x 1.5 upwards.
            EXPECT_NEAR(enemy->GetPositionY(), 3.0f * std::sin(0.25 * 3.14159265), 0.0001f);
            // The qualified call runs the base class's destroy directly and passes by the enemy's
            // own override, so removing a row's enemy brings no score, card or sound.
            enemy->Quarrow::GameObject::Destroy();
        }
    }
}

// The hole is 150 to the left at the same height, so its pull shows in x alone. A change in y
// could come only from the enemy's own bob.
TEST_F(EnemyKinds, APulledEnemyFiresButDoesNotMoveByItself) {
    Core::SmartPointer<BlackHole> hole = StillEffect<BlackHole>("BlackHoleInstance", 0.0f, 100.0f);
    ASSERT_NE(hole, nullptr);
    Core::SmartPointer<Enemy1> enemy = Spawn<Enemy1>("Enemy1Instance", 150.0f, 100.0f);
    // At this Time the bob would lift the enemy by about 2.12. A y of exactly 100 below therefore
    // shows that its own movement was left out.
    enemy->Time = 0.25f;
    EXPECT_EQ(FiringCalls(*enemy, ID_BulletYellowSmall, 1), std::vector<int>{1});
    EXPECT_EQ(enemy->Pulled, 1);
    // One shared step of 12 towards the hole: 150 - 12 = 138.
    EXPECT_EQ(enemy->GetPositionX(), 138.0f);
    EXPECT_EQ(enemy->GetPositionY(), 100.0f);
}

TEST_F(EnemyKinds, ATerroristFromY400LeavesBelowItsLimitWithItsPointsAndNoBlast) {
    TextScore* score = Score();
    ASSERT_NE(score, nullptr);
    // Starts 100 to the side of the ship, so it has to steer before it can fall straight; starting
    // above the ship would not test the steering.
    Core::SmartPointer<Terrorist> terrorist = Spawn<Terrorist>("TerroristInstance", ship->GetPositionX() + 100.0f, 400.0f);
    ASSERT_NE(terrorist, nullptr);
    terrorist->OnStart();
    EXPECT_EQ(terrorist->GetFrameHeight(0), 80);
    EXPECT_EQ(terrorist->BottomLimit, -424);
    EXPECT_EQ(terrorist->Speed, 4.5f);
    const int before = score->Score;
    int calls = 0;
    // The bound of 400 calls makes a Terrorist that fails to leave end in a failed check instead
    // of an endless loop.
    while (!terrorist->IsDestroyRequested() && calls < 400) {
        terrorist->GameUpdate();
        ++calls;
    }
    // 400 - 4.5 x 184 = -428 is the first y at or below -424.
    EXPECT_EQ(calls, 185);
    EXPECT_EQ(terrorist->GetPositionY(), -428.0f);
    // Steered onto the ship's x, within the straight-fall reach.
    EXPECT_LE(std::fabs(terrorist->GetPositionX() - ship->GetPositionX()), Terrorist::kAlignedReach);
    // Leaving at the bottom yields the same 350 points as the kind's table lists, while the blast,
    // which a destroy above the limit leaves, must be absent.
    EXPECT_EQ(score->Score, before + 350);
    EXPECT_TRUE(All(ID_TerroristExplode).empty());
}

// The two LeoNormal rows mirror each other and must rise and leave. LeoNormal2 sinks from its
// first step and must still be there after 1000 calls, which is why the loop's bound is part of
// the test for it.
TEST_F(EnemyKinds, LeoNormalsCurveAwayAndTheFirstLeavesAbove400) {
    const struct {
        const char* templateName;
        float x;
        float y;
        bool rises;
    } kinds[] = {
        {"LeoNormalInstance", -380.0f, 150.0f, true},
        {"LeoNormalInstance", 380.0f, 150.0f, true},
        {"LeoNormal2Instance", -380.0f, 300.0f, false},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(std::string(kind.templateName) + " from " + std::to_string(kind.x));
        Core::SmartPointer<LeoNormal> leo = Spawn<LeoNormal>(kind.templateName, kind.x, kind.y);
        leo->OnStart();
        // The side is settled by the sign of the starting x at OnStart, so the enemy has to be
        // placed before it is started.
        EXPECT_EQ(leo->FromLeft, kind.x < 0.0f ? 1 : 0);
        leo->GameUpdate();
        // Inwards, and turned along its step.
        EXPECT_EQ(leo->GetPositionX() > kind.x, kind.x < 0.0f);
        EXPECT_EQ(leo->GetPositionY() > kind.y, kind.rises);
        int calls = 1;
        while (!leo->IsDestroyRequested() && calls < 1000) {
            leo->GameUpdate();
            ++calls;
        }
        EXPECT_EQ(leo->IsDestroyRequested(), kind.rises);
        if (kind.rises) {
            EXPECT_GT(leo->GetPositionY(), 400.0f);
        }
        leo->Quarrow::GameObject::Destroy();
    }
}

// The firing calls give the cycle: call 1 fires, calls 2 to 102 are the 101 frames of fading in,
// and call 103 fires again. 210 calls take in the third shot on 205.
TEST_F(EnemyKinds, ALeoEliteFadesIn101FramesThenFiresAndJumps) {
    Core::SmartPointer<LeoElite> leo = Spawn<LeoElite>("LeoEliteInstance", 0.0f, 200.0f);
    ASSERT_NE(leo, nullptr);
    // A new one already counts as shown although it is fully transparent, which is why the first
    // shot comes on call 1 and not after a fade.
    EXPECT_EQ(leo->Shown, 1);
    EXPECT_EQ(leo->GetOpacity(), 0.0f);
    EXPECT_EQ(FiringCalls(*leo, ID_BulletYellowBig, 210), (std::vector<int>{1, 103, 205}));
    const BulletYellowBig* bullet = Newest<BulletYellowBig>(ID_BulletYellowBig);
    ASSERT_NE(bullet, nullptr);
    // The bullet is set to grow from 0.1 by 0.05 up to 1.0, which takes 18 steps. It still has its
    // starting scale here because nothing has stepped it.
    EXPECT_EQ(bullet->AppearMode, Bullet::AppearGrow);
    EXPECT_EQ(bullet->ScaleStep, 0.05);
    EXPECT_EQ(bullet->ScaleLimit, 1.0);
    EXPECT_EQ(bullet->GetScaleX(), 0.1f);
    // Each jump lands in the upper half, within 300 of the middle.
    EXPECT_LE(std::fabs(leo->GetPositionX()), 300.0f);
    EXPECT_GE(leo->GetPositionY(), 0.0f);
    EXPECT_LE(leo->GetPositionY(), 300.0f);
}

// With the blast at y 150, a shield at 94 is 56 away and counts, one at 93 is 57 away and does
// not.
TEST_F(EnemyKinds, ABlastCountsAShieldWithinReachInItsFirstFrameThenNone) {
    const struct {
        float shieldY;
        int hits;
    } cases[] = {{94.0f, 1}, {93.0f, 0}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.shieldY);
        Core::SmartPointer<Shield> shield = StillEffect<Shield>("ShieldInstance", 0.0f, row.shieldY);
        ASSERT_NE(shield, nullptr);
        Core::SmartPointer<TerroristExplosion> blast =
            Spawn<TerroristExplosion>("TerroristExplosionInstance", 0.0f, 150.0f);
        ASSERT_NE(blast, nullptr);
        EXPECT_EQ(blast->GetName(), ID_TerroristExplode);
        EXPECT_EQ(blast->Damage, 40.0);
        const uint32_t frames = blast->GetFramesCount(blast->GetCurrentAnimationIndex());
        ASSERT_GT(frames, 1u);
        // The growth is spread over the animation: with 10 frames the step would be 0.2.
        EXPECT_DOUBLE_EQ(blast->GrowthStep, 2.0 / frames);
        const int before = shield->Hits;
        const float scale = blast->GetScaleX();
        blast->GameUpdate();
        EXPECT_EQ(shield->Hits, before + row.hits);
        EXPECT_EQ(blast->Spent, row.hits);
        EXPECT_EQ(blast->GetScaleX(), scale + static_cast<float>(blast->GrowthStep));
        // The shield has not moved and is still within reach in the first row, so an unchanged
        // count shows that one blast hits it a single time.
        blast->GameUpdate();
        EXPECT_EQ(shield->Hits, before + row.hits);
        ClearTheField();
    }
}

// Frame indices start at 0. With 10 frames the blast at index 8 must live on, and at index 9 it
// must end.
TEST_F(EnemyKinds, ABlastEndsOnItsLastFrame) {
    Core::SmartPointer<TerroristExplosion> blast = Spawn<TerroristExplosion>("TerroristExplosionInstance", 0.0f, 150.0f);
    ASSERT_NE(blast, nullptr);
    const uint32_t frames = blast->GetFramesCount(blast->GetCurrentAnimationIndex());
    blast->SetCurrentFrameIndex(frames - 2, true);
    blast->GameUpdate();
    EXPECT_FALSE(blast->IsDestroyRequested());
    blast->SetCurrentFrameIndex(frames - 1, true);
    const float scale = blast->GetScaleX();
    blast->GameUpdate();
    EXPECT_TRUE(blast->IsDestroyRequested());
    // The call that ends the blast adds no growth, unlike the calls before the last frame.
    EXPECT_EQ(blast->GetScaleX(), scale);
}

// Renaming hides the ship from lookups by name while the object and the test's own pointer to it
// stay valid.
TEST_F(EnemyKinds, WithoutAShipAimedKindsPlaceUnaimedBulletsEveryFrameAndTheOthersHoldOrJump) {
    Rename(ship, "ShipAway");
    Core::SmartPointer<Enemy1> enemy1 = Spawn<Enemy1>("Enemy1Instance", 0.0f, 200.0f);
    // With a ship the next shot after call 1 would come on call 62; here the interval does not
    // hold the bullets back.
    EXPECT_EQ(FiringCalls(*enemy1, ID_BulletYellowSmall, 3), (std::vector<int>{1, 2, 3}));
    const BulletYellowSmall* bullet = Newest<BulletYellowSmall>(ID_BulletYellowSmall);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->Direction.x, 0.0f);
    EXPECT_EQ(bullet->Direction.y, 0.0f);

    Core::SmartPointer<Terrorist> terrorist = Spawn<Terrorist>("TerroristInstance", 50.0f, 300.0f);
    terrorist->OnStart();
    terrorist->GameUpdate();
    EXPECT_EQ(terrorist->GetPositionX(), 50.0f);
    EXPECT_EQ(terrorist->GetPositionY(), 300.0f);

    Core::SmartPointer<LeoElite> leo = Spawn<LeoElite>("LeoEliteInstance", 0.0f, 200.0f);
    // The missing ship costs the elite its shot but not its change of state: Shown drops to 0 in
    // the same call, ready for the next fade.
    EXPECT_TRUE(FiringCalls(*leo, ID_BulletYellowBig, 1).empty());
    EXPECT_EQ(leo->Shown, 0);
    EXPECT_EQ(leo->GetOpacity(), 0.0f);
}

TEST_F(EnemyKinds, MissingTemplatesAndSoundsSkipOnlyTheirStep) {
    Rename(layer->FindGameObject<Bullet>("BulletYellowSmallInstance"), "YellowAway");
    Rename(layer->FindGameObject<Bullet>("BulletBlueSmallInstance"), "BlueAway");
    Rename(layer->FindGameObject<Bullet>("BulletYellowBigInstance"), "BigAway");
    Rename(FindSound("sound_monsterbullet"), "SoundAway");
    Rename(FindSound("sound_monster_death"), "DeathAway");
    Rename(FindSound("sound_terrorist"), "BlastSoundAway");
    Rename(layer->FindGameObject<Player>("PlayerInstance"), "ShipTemplateAway");
    for (const char* name : {"Enemy1Instance", "Enemy2Instance", "Enemy1EliteInstance", "TerroristInstance",
                             "LeoNormalInstance", "LeoNormal2Instance", "LeoEliteInstance"}) {
        SCOPED_TRACE(name);
        // From y 160 the elite needs two calls down to 150, so its first volley falls within the
        // 70 calls, as do LeoNormal's on 61 and the first-call shots of the others.
        Core::SmartPointer<Enemy> enemy = Spawn<Enemy>(name, 0.0f, 160.0f);
        enemy->OnStart();
        // The Terrorist falls at most 70 x 4.5 = 315, to about -155. That is well above its limit,
        // so the destroy below has to leave a blast.
        for (int call = 0; call < 70; ++call)
            enemy->GameUpdate();
        enemy->Destroy();
        EXPECT_TRUE(enemy->IsDestroyRequested());
    }
    EXPECT_TRUE(All(ID_BulletYellowSmall).empty());
    EXPECT_TRUE(All(ID_BulletBlueSmall).empty());
    EXPECT_TRUE(All(ID_BulletYellowBig).empty());
    // The Terrorist destroyed above its limit still left its blast, silent.
    EXPECT_EQ(All(ID_TerroristExplode).size(), 1u);
}

}  // namespace
