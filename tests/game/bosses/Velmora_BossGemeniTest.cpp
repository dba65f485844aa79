// The third boss on a played third stage: its numbers and the music switch,
// the fade-in and the wait's sway, the phase each quarter of hit points
// chooses, the descent with its clone, the blinks with their fans, the
// arrows and the exploding bullets, the shared fade step carried into the
// next fight, its death taking the clone along and winning the stage, a
// stage lacking the clone, the ship or the shots, and the descent as it is
// drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "BossTestSupport.h"
#include "Core_Random.h"
#include "FieldTestSupport.h"
#include "Math_Vector2D.h"
#include "Quarrow_Random.h"
#include "Quarrow_Sound.h"
#include "VelmoraLookSupport.h"
#include "Velmora_BossGemeni.h"
#include "Velmora_Bullet.h"
#include "Velmora_ExplodingArrow.h"
#include "Velmora_ExplodingBigBullet.h"
#include "Velmora_Gemeni_death.h"
#include "Velmora_Identifiers.h"
#include "Velmora_Level3.h"
#include "Velmora_MenuButton.h"
#include "Velmora_TextScore.h"

namespace {

using Phase = BossGemeni::Phase;
using VelmoraTest::GameUnderTest;
using VelmoraTest::kHeight;
using VelmoraTest::kWidth;

// From the generated 250 x 250 frame: the top centre, the sway's turn, the
// corners' height and the jump range.
constexpr float kTopY = 239.0f;
constexpr float kSwayLimit = 205.0f;
constexpr float kCornerY = 509.0f;
constexpr int32_t kJumpRange = 182;

constexpr double kDegreesToRadians = 0.017453292;

const char* const kShotTemplates[] = {"GemeniBulletYellowSmallInstance", "GemeniBulletYellowBigInstance",
                                      "ExplodingArrowInstance", "ExplodingBigBulletInstance"};

// The jump a frame seeded with the seed draws first.
float JumpFor(uint32_t seed) {
    Core::SeedRand(seed);
    const float x = static_cast<float>(Quarrow::RandomInt(0, -2 * kJumpRange) + kJumpRange);
    Core::SeedRand(seed);
    return x;
}

class BossGemeniTest : public VelmoraTest::ThirdStageFieldSuite {
protected:
    void SetUp() override {
        ThirdStageFieldSuite::SetUp();
        ClearTheField();
        // The ship neither dies nor shoots where the boss's touch reaches it.
        score = BossTest::ReadyForTheBoss(*stage, *layer, "sound_level3", "sound_level3boss");
        ASSERT_NE(score, nullptr);
    }

    // A live boss, started at the top centre and through its first frame.
    Core::SmartPointer<BossGemeni> Boss() {
        Core::SmartPointer<BossGemeni> boss = Spawn<BossGemeni>("BossGemeniInstance", 0.0f, 0.0f);
        if (boss)
            harness->Step();
        return boss;
    }
    // One that has faded in and waited, at the hit points: its next update
    // attacks.
    Core::SmartPointer<BossGemeni> FightingBoss(double hp) {
        Core::SmartPointer<BossGemeni> boss = Boss();
        if (!boss)
            return boss;
        boss->EntryFinished = 1;
        boss->SetOpacity(1.0f);
        boss->WaitCounter = 0;
        boss->HP = hp;
        return boss;
    }
    // Updates until the fade-out that opens phases 1 and 2 is complete;
    // 21 updates from full opacity.
    static int FadeOut(BossGemeni& boss) {
        int updates = 0;
        while (boss.FadedOut == 0 && updates < 40) {
            boss.GameUpdate();
            ++updates;
        }
        return updates;
    }
    size_t Count(const std::string& name) const { return All(name).size(); }

    // Runs updates and notes, for each that added bullets of the name, the
    // update's number (from 1) and the bullets it added. The step may seed
    // the generator for the update's number.
    template <class Step>
    std::vector<std::pair<int, std::vector<Bullet*>>> Record(const std::string& name, int updates, Step step) {
        std::vector<std::pair<int, std::vector<Bullet*>>> added;
        for (int update = 1; update <= updates; ++update) {
            const size_t before = Count(name);
            step(update);
            const std::vector<Bullet*> all = All<Bullet>(name);
            if (all.size() > before)
                added.emplace_back(update, std::vector<Bullet*>(all.begin() + static_cast<long>(before), all.end()));
        }
        return added;
    }

    // A bullet leaving along an angle in degrees.
    static void ExpectFanBullet(const Bullet& bullet, float angle, float speed, float pictureTurn, int damage) {
        SCOPED_TRACE(angle);
        EXPECT_NEAR(bullet.Direction.x, std::cos(angle * kDegreesToRadians), 1e-6);
        EXPECT_NEAR(bullet.Direction.y, std::sin(angle * kDegreesToRadians), 1e-6);
        EXPECT_EQ(bullet.Speed, speed);
        EXPECT_EQ(bullet.GetRotationAngle(), angle + pictureTurn);
        EXPECT_EQ(bullet.Damage, damage);
    }
    // A shot from a point straight at the ship.
    void ExpectAimedShot(const Bullet& bullet, float fromX, float fromY, float speed) const {
        EXPECT_EQ(bullet.GetPositionX(), fromX);
        EXPECT_EQ(bullet.GetPositionY(), fromY);
        Math::Vector2D aim(ship->GetPositionX() - fromX, ship->GetPositionY() - fromY);
        aim.Normalize();
        EXPECT_EQ(bullet.Direction.x, aim.x);
        EXPECT_EQ(bullet.Direction.y, aim.y);
        EXPECT_EQ(bullet.AimVector.x, aim.x);
        EXPECT_EQ(bullet.AimVector.y, aim.y);
        EXPECT_EQ(bullet.Speed, speed);
        EXPECT_EQ(bullet.Damage, 40);
        EXPECT_NEAR(bullet.GetRotationAngle(), std::atan2(aim.y, aim.x) * 57.29578 - 270.0, 1e-3);
    }

    TextScore* score = nullptr;
};

TEST_F(BossGemeniTest, ACloneCarriesTheBossNumbersSwitchesTheMusicAndStartsInvisibleAtTheTop) {
    Quarrow::Sound* stageMusic = FindSound("sound_level3");
    Quarrow::Sound* bossMusic = FindSound("sound_level3boss");
    ASSERT_NE(stageMusic, nullptr);
    ASSERT_NE(bossMusic, nullptr);
    ASSERT_TRUE(stageMusic->IsPlaying());
    ASSERT_FALSE(bossMusic->IsPlaying());

    Core::SmartPointer<BossGemeni> boss = Spawn<BossGemeni>("BossGemeniInstance", 100.0f, 668.0f);
    ASSERT_NE(boss, nullptr);
    EXPECT_FALSE(stageMusic->IsPlaying());
    EXPECT_TRUE(bossMusic->IsPlaying());
    EXPECT_EQ(boss->GetName(), ID_BossGemeni);
    EXPECT_EQ(boss->HP, 6000.0);
    EXPECT_EQ(boss->MaxHP, 6000.0);
    EXPECT_EQ(boss->ContactDamage, 50.0);
    EXPECT_EQ(boss->Points, 10000);
    EXPECT_EQ(boss->Anchored, 1);
    EXPECT_EQ(boss->DropChance, 0);
    EXPECT_EQ(boss->Invulnerable, 0);
    EXPECT_EQ(boss->EntryFinished, 0);
    EXPECT_EQ(boss->WaitCounter, 240);
    EXPECT_EQ(boss->SwayStep, 5);
    EXPECT_EQ(boss->VolleyCounter, 0);
    EXPECT_EQ(boss->CloneBody.Get(), nullptr);

    // Started, it stands at the top centre and begins its fade from nothing.
    boss->OnStart();
    EXPECT_EQ(boss->GetFrameWidth(0), 250);
    EXPECT_EQ(boss->GetFrameHeight(0), 250);
    EXPECT_EQ(boss->TopY, 239);
    EXPECT_EQ(boss->SwayLimit, 205);
    EXPECT_EQ(boss->GetPositionX(), 0.0f);
    EXPECT_EQ(boss->GetPositionY(), kTopY);
    EXPECT_EQ(boss->GetOpacity(), 0.0f);
    EXPECT_NE(boss->SmallBulletTemplate, nullptr);
    EXPECT_NE(boss->BigBulletTemplate, nullptr);
    EXPECT_NE(dynamic_cast<ExplodingArrow*>(boss->ArrowTemplate.Get()), nullptr);
    EXPECT_NE(dynamic_cast<ExplodingBigBullet*>(boss->ExplodingBulletTemplate.Get()), nullptr);
    harness->Step();
    EXPECT_EQ(boss->GetOpacity(), 0.02f);
}

TEST_F(BossGemeniTest, ItFadesInThenSwaysTwoHundredFortyFramesAtTheTop) {
    Core::SmartPointer<BossGemeni> boss = Boss();
    ASSERT_NE(boss, nullptr);
    // Hits during the first fade-in lower the hit points but cannot kill.
    boss->TakeDamage(5999.0);
    EXPECT_EQ(boss->HP, 1.0);
    boss->HP = 6000.0;

    // 0.02 a frame until opaque; the frame after sets the flag.
    int fadeFrames = 1;
    while (boss->EntryFinished == 0 && fadeFrames < 60) {
        const float before = boss->GetOpacity();
        boss->GameUpdate();
        ++fadeFrames;
        if (boss->EntryFinished == 0) {
            ASSERT_EQ(boss->GetOpacity(), before + 0.02f) << fadeFrames;
        }
    }
    ASSERT_EQ(boss->EntryFinished, 1);
    EXPECT_EQ(boss->GetOpacity(), 1.0f);
    EXPECT_GE(fadeFrames, 51);
    EXPECT_LE(fadeFrames, 52);
    EXPECT_EQ(boss->GetPositionX(), 0.0f);

    // The wait: 5 a frame, turning at the limit, vulnerable again each frame.
    float lowest = 0.0f;
    float highest = 0.0f;
    for (int frame = 1; frame <= 240; ++frame) {
        boss->Invulnerable = 1;
        const float x = boss->GetPositionX();
        boss->GameUpdate();
        ASSERT_EQ(boss->Invulnerable, 0) << frame;
        ASSERT_EQ(std::fabs(boss->GetPositionX() - x), 5.0f) << frame;
        ASSERT_EQ(boss->GetPositionY(), kTopY) << frame;
        lowest = std::min(lowest, boss->GetPositionX());
        highest = std::max(highest, boss->GetPositionX());
    }
    EXPECT_EQ(highest, kSwayLimit);
    EXPECT_EQ(lowest, -kSwayLimit);
    // 0 to 205, down to -205, up to 205 and 35 frames down again.
    EXPECT_EQ(boss->GetPositionX(), 30.0f);
    EXPECT_EQ(boss->WaitCounter, 0);

    // Then the attack: phase 1 fades out, invulnerable.
    boss->GameUpdate();
    EXPECT_EQ(boss->Invulnerable, 1);
    EXPECT_EQ(boss->GetOpacity(), 0.95f);
    EXPECT_EQ(boss->GetPositionX(), 30.0f);
}

TEST_F(BossGemeniTest, EachQuarterOfHitPointsLostMovesThePhaseOnInDoublePrecision) {
    // Strictly below each share; just below it in double precision, which
    // single precision would round up to the share itself.
    const struct {
        double hp;
        Phase phase;
    } cases[] = {
        {6000.0, Phase::Descent},        {4500.0, Phase::Descent},      {4500.0 - 1e-9, Phase::TeleportFans},
        {3000.0, Phase::TeleportFans},   {3000.0 - 1e-10, Phase::Arrows}, {1500.0, Phase::Arrows},
        {1500.0 - 1e-10, Phase::Blinks}, {0.0, Phase::Blinks},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.hp);
        Core::SmartPointer<BossGemeni> boss = FightingBoss(row.hp);
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->CurrentPhase(), row.phase);
        const float x = boss->GetPositionX();
        boss->GameUpdate();
        // Phases 1 and 2 fade out invulnerable; 3 sways and shoots; 4 blinks.
        const bool fadesOut = row.phase == Phase::Descent || row.phase == Phase::TeleportFans;
        EXPECT_EQ(boss->Invulnerable, fadesOut ? 1 : 0);
        EXPECT_EQ(boss->GetOpacity(), fadesOut || row.phase == Phase::Blinks ? 0.95f : 1.0f);
        EXPECT_EQ(boss->GetPositionX(), row.phase == Phase::Arrows ? x + 5.0f : x);
        EXPECT_EQ(Count(ID_ExplodingArrow), row.phase == Phase::Arrows ? 1u : 0u);
        boss->Quarrow::GameObject::Destroy();
        for (Quarrow::GameObject* arrow : All(ID_ExplodingArrow))
            arrow->Quarrow::GameObject::Destroy();
        harness->Step();
    }
}

TEST_F(BossGemeniTest, PhaseOneDescendsFromBothCornersWithMirroredFansThenReturnsToTheTop) {
    Core::SmartPointer<BossGemeni> boss = FightingBoss(6000.0);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(FadeOut(*boss), 21);
    EXPECT_EQ(boss->GetOpacity(), 0.0f);
    EXPECT_EQ(boss->CloneBody.Get(), nullptr);

    // The pair appears just above the top edge, in the corners.
    boss->GameUpdate();
    const std::vector<Enemy*> clones = All<Enemy>(BossGemeni::kCloneName);
    ASSERT_EQ(clones.size(), 1u);
    Core::SmartPointer<Enemy> clone = clones[0];
    EXPECT_EQ(boss->CloneBody.Get(), clone.Get());
    EXPECT_EQ(dynamic_cast<BossGemeni*>(clone.Get()), nullptr);
    EXPECT_EQ(boss->GetPositionX(), -341.0f);
    EXPECT_EQ(boss->GetPositionY(), kCornerY);
    EXPECT_EQ(clone->GetPositionX(), 359.0f);
    EXPECT_EQ(clone->GetPositionY(), kCornerY);
    EXPECT_EQ(boss->GetOpacity(), 1.0f);
    EXPECT_EQ(clone->GetOpacity(), 1.0f);
    EXPECT_EQ(clone->HP, 6000.0);
    EXPECT_EQ(clone->MaxHP, 6000.0);
    EXPECT_EQ(clone->ContactDamage, 50.0);
    EXPECT_EQ(clone->Invulnerable, 1);
    EXPECT_EQ(Count(ID_BulletYellowSmall), 0u);

    // 8 a frame, the clone 8 below the boss, until both have crossed the
    // bottom edge; the last of them runs from y -507 to -515.
    const auto volleys = Record(ID_BulletYellowSmall, 129, [&](int update) {
        const float y = boss->GetPositionY();
        boss->GameUpdate();
        if (update <= 128) {
            ASSERT_EQ(boss->GetPositionY(), y - 8.0f);
            ASSERT_EQ(clone->GetPositionY(), y - 16.0f);
            ASSERT_EQ(clone->GetPositionX(), 359.0f);
        }
    });
    // Twelve bullets every 16 frames from the first descent frame on.
    ASSERT_EQ(volleys.size(), 8u);
    const float angles[] = {60.0f, 30.0f, 0.0f, -30.0f, -60.0f, -90.0f};
    for (size_t volley = 0; volley < volleys.size(); ++volley) {
        SCOPED_TRACE(volley);
        EXPECT_EQ(volleys[volley].first, 1 + 16 * static_cast<int>(volley));
        const std::vector<Bullet*>& bullets = volleys[volley].second;
        ASSERT_EQ(bullets.size(), 12u);
        const float bossY = kCornerY - 8.0f * static_cast<float>(volleys[volley].first);
        for (size_t i = 0; i < 6; ++i) {
            // The boss's bullet, then the clone's from 20 to its left.
            const Bullet& own = *bullets[2 * i];
            EXPECT_EQ(own.GetPositionX(), -341.0f);
            EXPECT_EQ(own.GetPositionY(), bossY);
            ExpectFanBullet(own, angles[i], 3.0f, 90.0f, 10);
            const Bullet& mirrored = *bullets[2 * i + 1];
            EXPECT_EQ(mirrored.GetPositionX(), 339.0f);
            EXPECT_EQ(mirrored.GetPositionY(), bossY - 8.0f);
            ExpectFanBullet(mirrored, angles[i], -3.0f, 270.0f, 10);
        }
    }

    // The clone gone and the boss back at the top centre, invisible and
    // still invulnerable: its next fade-in starts from nothing, hits ignored.
    EXPECT_TRUE(clone->IsGone());
    EXPECT_EQ(boss->CloneBody.Get(), nullptr);
    EXPECT_EQ(boss->GetPositionX(), 0.0f);
    EXPECT_EQ(boss->GetPositionY(), kTopY);
    EXPECT_EQ(boss->GetOpacity(), 0.0f);
    EXPECT_EQ(boss->WaitCounter, 240);
    EXPECT_EQ(boss->VolleyCounter, 0);
    EXPECT_EQ(boss->EntryFinished, 0);
    EXPECT_EQ(boss->FadedOut, 0);
    boss->TakeDamage(100.0);
    EXPECT_EQ(boss->HP, 6000.0);
    boss->GameUpdate();
    EXPECT_EQ(boss->GetOpacity(), 0.02f);
}

TEST_F(BossGemeniTest, PhaseTwoBlinksTenTimesEachAJumpAndADownwardFan) {
    Core::SmartPointer<BossGemeni> boss = FightingBoss(4000.0);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(FadeOut(*boss), 21);
    EXPECT_EQ(boss->Teleporting, 1);
    EXPECT_EQ(boss->VolleyCounter, 10);

    std::vector<float> jumps;
    const auto fans = Record(ID_BulletYellowBig, 220, [&](int update) {
        if (boss->WaitCounter != 0)
            return;
        jumps.push_back(JumpFor(static_cast<uint32_t>(update)));
        boss->GameUpdate();
        ASSERT_EQ(boss->Invulnerable, 1);
    });
    // Faded in over 10 frames and out over 10, then the jump and the fan
    // while invisible.
    ASSERT_EQ(fans.size(), 10u);
    const float angles[] = {-30.0f, -54.0f, -78.0f, -102.0f, -126.0f, -150.0f};
    for (size_t fan = 0; fan < fans.size(); ++fan) {
        SCOPED_TRACE(fan);
        const int update = fans[fan].first;
        EXPECT_EQ(update, 21 + 20 * static_cast<int>(fan));
        const float x = jumps[static_cast<size_t>(update - 1)];
        EXPECT_LE(std::fabs(x), static_cast<float>(kJumpRange));
        ASSERT_EQ(fans[fan].second.size(), 6u);
        for (size_t i = 0; i < 6; ++i) {
            const Bullet& bullet = *fans[fan].second[i];
            EXPECT_EQ(bullet.GetPositionX(), x);
            EXPECT_EQ(bullet.GetPositionY(), kTopY);
            ExpectFanBullet(bullet, angles[i], 6.0f, 90.0f, 20);
        }
    }
    // Back at the top centre, the new fade-in one step up already.
    EXPECT_EQ(boss->GetPositionX(), 0.0f);
    EXPECT_EQ(boss->GetPositionY(), kTopY);
    EXPECT_EQ(boss->GetOpacity(), 0.1f);
    EXPECT_EQ(boss->WaitCounter, 240);
    EXPECT_EQ(boss->EntryFinished, 0);
    EXPECT_EQ(boss->Teleporting, 0);
    EXPECT_EQ(boss->VolleyCounter, 0);
    EXPECT_EQ(BossGemeni::TeleportFadeStep, 0.1f);
    // Hits are ignored until the wait.
    boss->TakeDamage(100.0);
    EXPECT_EQ(boss->HP, 4000.0);
}

TEST_F(BossGemeniTest, TheTeleportFadeStepCarriesItsSignIntoTheNextFight) {
    // Left negative, the first jump comes in the first teleporting frame;
    // positive, the boss first fades in and out where it faded out.
    const struct {
        float step;
        std::vector<int> fanUpdates;
    } cases[] = {{-0.1f, {1, 21}}, {0.1f, {21}}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.step);
        BossGemeni::TeleportFadeStep = row.step;
        Core::SmartPointer<BossGemeni> boss = FightingBoss(4000.0);
        ASSERT_NE(boss, nullptr);
        FadeOut(*boss);
        const auto fans = Record(ID_BulletYellowBig, 21, [&](int) { boss->GameUpdate(); });
        std::vector<int> updates;
        for (const auto& fan : fans)
            updates.push_back(fan.first);
        EXPECT_EQ(updates, row.fanUpdates);
        EXPECT_EQ(boss->VolleyCounter, 10 - static_cast<int32_t>(fans.size()));
        boss->Quarrow::GameObject::Destroy();
        for (Quarrow::GameObject* bullet : All(ID_BulletYellowBig))
            bullet->Quarrow::GameObject::Destroy();
        harness->Step();
    }
}

TEST_F(BossGemeniTest, PhaseThreeSwaysAndAimsAnExplodingArrowEveryFiftyOneFrames) {
    Core::SmartPointer<BossGemeni> boss = FightingBoss(2500.0);
    ASSERT_NE(boss, nullptr);
    std::vector<float> bossX;
    const auto arrows = Record(ID_ExplodingArrow, 103, [&](int) {
        boss->GameUpdate();
        bossX.push_back(boss->GetPositionX());
        ASSERT_EQ(boss->Invulnerable, 0);
    });
    ASSERT_EQ(arrows.size(), 3u);
    const int frames[] = {1, 52, 103};
    for (size_t arrow = 0; arrow < arrows.size(); ++arrow) {
        SCOPED_TRACE(arrow);
        EXPECT_EQ(arrows[arrow].first, frames[arrow]);
        ASSERT_EQ(arrows[arrow].second.size(), 1u);
        const Bullet& shot = *arrows[arrow].second[0];
        EXPECT_NE(dynamic_cast<const ExplodingArrow*>(&shot), nullptr);
        ExpectAimedShot(shot, bossX[static_cast<size_t>(frames[arrow] - 1)], kTopY, 5.0f);
    }
    // It sways as in the wait, and hits count.
    EXPECT_EQ(bossX[0], 5.0f);
    boss->TakeDamage(100.0);
    EXPECT_EQ(boss->HP, 2400.0);
}

TEST_F(BossGemeniTest, PhaseFourJumpsAndFiresAnExplodingBulletAboutEveryFortyFrames) {
    Core::SmartPointer<BossGemeni> boss = FightingBoss(1000.0);
    ASSERT_NE(boss, nullptr);
    std::vector<float> jumps;
    const auto shots = Record(ID_ExplodingBigBullet, 110, [&](int update) {
        jumps.push_back(JumpFor(static_cast<uint32_t>(update)));
        boss->GameUpdate();
        ASSERT_EQ(boss->Invulnerable, 0);
        ASSERT_EQ(boss->GetPositionY(), kTopY);
    });
    ASSERT_EQ(shots.size(), 3u);
    for (size_t shot = 0; shot < shots.size(); ++shot) {
        SCOPED_TRACE(shot);
        if (shot > 0) {
            EXPECT_NEAR(shots[shot].first - shots[shot - 1].first, 40, 1);
        }
        ASSERT_EQ(shots[shot].second.size(), 1u);
        const float x = jumps[static_cast<size_t>(shots[shot].first - 1)];
        EXPECT_LE(std::fabs(x), static_cast<float>(kJumpRange));
        const Bullet& bullet = *shots[shot].second[0];
        EXPECT_NE(dynamic_cast<const ExplodingBigBullet*>(&bullet), nullptr);
        ExpectAimedShot(bullet, x, kTopY, 6.0f);
    }
    // From full opacity the first blink fades out over 20 frames.
    EXPECT_NEAR(shots[0].first, 21, 1);
}

TEST_F(BossGemeniTest, WithoutTheShipNoExplodingShotIsFired) {
    Rename(ship, "ShipAway");
    // Phase 3 counts on as if it had fired; phase 4 still jumps.
    Core::SmartPointer<BossGemeni> archer = FightingBoss(2500.0);
    ASSERT_NE(archer, nullptr);
    archer->GameUpdate();
    EXPECT_EQ(archer->VolleyCounter, 50);
    EXPECT_EQ(archer->GetPositionX(), 5.0f);

    Core::SmartPointer<BossGemeni> blinker = FightingBoss(1000.0);
    ASSERT_NE(blinker, nullptr);
    blinker->SetOpacity(0.0f);
    BossGemeni::BlinkStep = -0.05f;
    const float jump = JumpFor(7);
    blinker->GameUpdate();
    EXPECT_EQ(blinker->GetPositionX(), jump);
    EXPECT_EQ(BossGemeni::BlinkStep, 0.05f);

    EXPECT_EQ(Count(ID_ExplodingArrow), 0u);
    EXPECT_EQ(Count(ID_ExplodingBigBullet), 0u);
}

TEST_F(BossGemeniTest, DestroyedDuringTheDescentItTakesItsCloneAlongAndLeavesItsDeath) {
    Core::SmartPointer<BossGemeni> boss = FightingBoss(6000.0);
    ASSERT_NE(boss, nullptr);
    FadeOut(*boss);
    boss->GameUpdate();
    boss->GameUpdate();
    Core::SmartPointer<Enemy> clone = boss->CloneBody;
    ASSERT_NE(clone, nullptr);
    // Invulnerable while it descends: only a destroy ends it.
    boss->TakeDamage(1.0e6);
    EXPECT_FALSE(boss->IsGone());

    boss->Destroy();
    EXPECT_TRUE(boss->IsGone());
    EXPECT_TRUE(clone->IsGone());
    EXPECT_EQ(boss->CloneBody.Get(), nullptr);
    EXPECT_EQ(score->Score, 10000);
    const std::vector<Gemeni_death*> deaths = All<Gemeni_death>("GemeniDeathInstance");
    ASSERT_EQ(deaths.size(), 2u);
    EXPECT_EQ(deaths[1]->IsTemplate, 0);
    EXPECT_EQ(deaths[1]->GetPositionX(), -341.0f);
    EXPECT_EQ(deaths[1]->GetPositionY(), kCornerY - 8.0f);
    // Once only.
    boss->Destroy();
    EXPECT_EQ(All<Gemeni_death>("GemeniDeathInstance").size(), 2u);
    EXPECT_EQ(score->Score, 10000);
}

TEST_F(BossGemeniTest, WithoutItsCloneTemplatePhaseOneGoesBackToItsWait) {
    Rename(layer->FindGameObject<Enemy>("CloneGemeniInstance"), "CloneGemeniAway");
    Core::SmartPointer<BossGemeni> boss = FightingBoss(6000.0);
    ASSERT_NE(boss, nullptr);
    // Played by the stage: the fade-out, then no descent but the top centre.
    harness->Step(22);
    EXPECT_EQ(Count(BossGemeni::kCloneName), 0u);
    EXPECT_EQ(boss->CloneBody.Get(), nullptr);
    EXPECT_EQ(boss->GetPositionX(), 0.0f);
    EXPECT_EQ(boss->GetPositionY(), kTopY);
    EXPECT_EQ(boss->WaitCounter, 240);
    EXPECT_EQ(boss->EntryFinished, 0);
    // It fades in, waits and tries again, and can be hurt in its waits.
    harness->Step(60);
    EXPECT_EQ(boss->EntryFinished, 1);
    EXPECT_LT(boss->WaitCounter, 240);
    boss->WaitCounter = 1;
    harness->Step(30);
    EXPECT_EQ(boss->WaitCounter, 240);
    EXPECT_FALSE(boss->IsGone());
    EXPECT_EQ(Count(ID_BulletYellowSmall), 0u);
}

TEST_F(BossGemeniTest, WithoutItsShotAndDeathTemplatesEachPhaseSkipsOnlyItsShots) {
    // Renamed before the boss starts, which is when it finds its shots.
    for (const char* name : kShotTemplates)
        Rename(layer->FindGameObject<Bullet>(name), std::string(name) + "Away");
    Rename(layer->FindGameObject<Gemeni_death>("GemeniDeathInstance"), "GemeniDeathAway");
    Core::SmartPointer<BossGemeni> boss = FightingBoss(6000.0);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->SmallBulletTemplate, nullptr);
    EXPECT_EQ(boss->ArrowTemplate, nullptr);

    // The descent still runs with its clone.
    FadeOut(*boss);
    for (int update = 0; update < 3; ++update)
        boss->GameUpdate();
    ASSERT_NE(boss->CloneBody, nullptr);
    EXPECT_EQ(boss->GetPositionY(), kCornerY - 16.0f);
    // The other phases' steps fire nothing.
    boss->TeleportX();
    boss->FireBigFan();
    boss->FireExplodingArrow();
    boss->FireExplodingBullet();
    for (const std::string& name :
         {ID_BulletYellowSmall, ID_BulletYellowBig, ID_ExplodingArrow, ID_ExplodingBigBullet})
        EXPECT_EQ(Count(name), 0u) << name;

    // Killed, it scores and the clone goes, but no animation ends the stage.
    Core::SmartPointer<Enemy> clone = boss->CloneBody;
    boss->Destroy();
    EXPECT_TRUE(clone->IsGone());
    EXPECT_EQ(score->Score, 10000);
    EXPECT_EQ(All<Gemeni_death>("GemeniDeathAway").size(), 1u);
    harness->Step(100);
    EXPECT_EQ(stage->Playing, 1);
}

TEST_F(BossGemeniTest, PhaseOneShowsBothBodiesNearTheirCornersWithTheirFans) {
    // Played by the stage until the pair is nearly half way down, so that
    // three volleys' fans have spread; then read back with the side borders
    // and the mist away.
    Core::SmartPointer<BossGemeni> boss = FightingBoss(6000.0);
    ASSERT_NE(boss, nullptr);
    int frames = 0;
    while (boss->GetPositionY() > 50.0f && frames++ < 200)
        harness->Step();
    ASSERT_NE(boss->CloneBody, nullptr);
    std::vector<Core::SmartPointer<Quarrow::Sprite>> hidden;
    for (const char* name : {"SideBorder", "MistInstance"}) {
        for (Quarrow::Sprite* sprite : All<Quarrow::Sprite>(name)) {
            if (sprite->GetVisible()) {
                sprite->SetVisible(false);
                hidden.emplace_back(sprite);
            }
        }
    }
    if (auto* third = dynamic_cast<Level3*>(stage)) {
        for (Quarrow::Sprite* mist : {third->Mist1.Get(), third->Mist2.Get()}) {
            if (mist && mist->GetVisible()) {
                mist->SetVisible(false);
                hidden.emplace_back(mist);
            }
        }
    }
    BSprite::Paused = 1;
    const std::vector<uint8_t> pixels = harness->StepAndRead();
    for (const auto& sprite : hidden)
        sprite->SetVisible(true);

    auto seen = [&](float x, float y) {
        return GameUnderTest::PixelAt(pixels, kWidth / 2 + static_cast<int32_t>(x),
                                      kHeight / 2 + static_cast<int32_t>(y));
    };
    // Each body is a disc of radius 110 on its centre.
    const Tools::Rgba body = VelmoraTest::SheetColor("BOSS_GEMENI.png");
    const Enemy& clone = *boss->CloneBody;
    VelmoraTest::ExpectColor(seen(boss->GetPositionX() + 60.0f, boss->GetPositionY() - 40.0f), body, "boss");
    VelmoraTest::ExpectColor(seen(clone.GetPositionX() - 60.0f, clone.GetPositionY() - 40.0f), body, "clone");

    // Each fan's bullets in flight, clear of both bodies, of the field's
    // edges and of the boss bar at the top.
    const Tools::Rgba bullet = VelmoraTest::SheetColor("BULLET_YELLOW_SMALL.png");
    int bossFan = 0;
    int cloneFan = 0;
    for (const Bullet* shot : All<Bullet>(ID_BulletYellowSmall)) {
        const float x = shot->GetPositionX();
        const float y = shot->GetPositionY();
        const bool clear = std::hypot(x - boss->GetPositionX(), y - boss->GetPositionY()) > 130.0f &&
                           std::hypot(x - clone.GetPositionX(), y - clone.GetPositionY()) > 130.0f &&
                           std::fabs(x) < 340.0f && std::fabs(y) < 330.0f;
        if (!clear)
            continue;
        VelmoraTest::ExpectColor(seen(x, y), bullet, "bullet at " + std::to_string(x) + ", " + std::to_string(y));
        ++(shot->Speed > 0.0f ? bossFan : cloneFan);
    }
    EXPECT_GT(bossFan, 0);
    EXPECT_GT(cloneFan, 0);
}

// Last of the suite, as it leaves the stage: the death animation's end
// brings the win screen, and Next leads to the main menu.
TEST_F(BossGemeniTest, ItsDeathWinsTheStageAndNextLeadsToTheMainMenu) {
    Core::SmartPointer<BossGemeni> boss = FightingBoss(1000.0);
    ASSERT_NE(boss, nullptr);
    harness->Step();
    boss->TakeDamage(boss->HP);
    ASSERT_TRUE(boss->IsGone());
    const std::vector<Gemeni_death*> deaths = All<Gemeni_death>("GemeniDeathInstance");
    ASSERT_EQ(deaths.size(), 2u);
    Core::SmartPointer<Gemeni_death> death = deaths[1];
    harness->Step();
    death->SetCurrentFrameIndex(death->GetFramesCount(0) - 1, false);
    int frames = 0;
    while (stage->Playing == 1 && frames++ < 120)
        harness->Step();
    EXPECT_EQ(death->Ended, 1);
    EXPECT_EQ(stage->Playing, 0);
    EXPECT_EQ(score->WinPending, 1);
    EXPECT_EQ(score->Score, 10000);

    MenuButton* next = score->WinNextButton;
    ASSERT_NE(next, nullptr);
    ASSERT_TRUE(next->GetVisible());
    input->SetCursor(kWidth / 2 + static_cast<int32_t>(next->GetPositionX()),
                     kHeight / 2 + static_cast<int32_t>(next->GetPositionY()));
    harness->Step();
    input->SetButtons(PAL::kMouseLeft);
    harness->Step();
    input->SetButtons(0);
    for (frames = 0; frames < 600 && LevelBase::GetCurrent(); ++frames)
        harness->Step();
    ASSERT_NE(Game().GetCurrentLevel(), nullptr);
    EXPECT_EQ(Game().GetCurrentLevel()->GetName(), "LevelMainMenu");
}

}  // namespace
