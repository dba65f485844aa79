// The second boss on a played second stage: its numbers and music switch,
// the phase each quarter of hit points chooses (in single precision), the
// entry and the sweep at the enemies' shared step, the stream, the arrows
// with their Sagi2 pairs, the straight charge frame by frame, the random
// wait before a charge, the aimed charge for every place of the ship
// (always back on the line), the fight lacking one object, and the death
// animation ending the stage.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "BossTestSupport.h"
#include "Core_Random.h"
#include "FieldTestSupport.h"
#include "Quarrow_Random.h"
#include "Tools_ResourceTables.h"
#include "Velmora_BossTaurus.h"
#include "Velmora_BulletBlueBig.h"
#include "Velmora_BulletBossArrow.h"
#include "Velmora_Identifiers.h"
#include "Velmora_Sagi2.h"
#include "Velmora_Taurus_death.h"
#include "Velmora_TextScore.h"

namespace {

using Phase = BossTaurus::Phase;

constexpr float kLine = BossTaurus::kEntryLineY;

class BossTaurusTest : public VelmoraTest::SecondStageFieldSuite {
protected:
    void SetUp() override {
        SecondStageFieldSuite::SetUp();
        ClearTheField();
        score = BossTest::ReadyForTheBoss(*stage, *layer, "sound_level2", "sound_level2boss");
        ASSERT_NE(score, nullptr);
    }

    // A boss held by the test, on its line at (x, 260) unless asked otherwise,
    // with the sounds it finds when it starts.
    Core::SmartPointer<BossTaurus> Boss(float x = 0.0f, float y = kLine, bool entered = true) {
        Core::SmartPointer<BossTaurus> boss = Spawn<BossTaurus>("BossTaurusInstance", x, y);
        if (boss) {
            boss->EntryFinished = entered ? 1 : 0;
            boss->OnStart();
        }
        return boss;
    }
    // A boss in phase 3 or 4 whose charge starts in the next frame.
    Core::SmartPointer<BossTaurus> ChargingBoss(double hp, float x = 0.0f) {
        Core::SmartPointer<BossTaurus> boss = Boss(x);
        if (boss) {
            boss->HP = hp;
            boss->ChargeWait = 1000;
        }
        return boss;
    }
    // Live copies only: the templates share the names of some.
    template <class T>
    size_t Count(const std::string& name) const {
        size_t live = 0;
        for (T* object : All<T>(name))
            live += object->IsTemplate == 0 ? 1 : 0;
        return live;
    }

    TextScore* score = nullptr;
};

TEST_F(BossTaurusTest, ACloneCarriesTheBossNumbersSwitchesTheMusicAndLoops) {
    Quarrow::Sound* stageMusic = FindSound("sound_level2");
    Quarrow::Sound* bossMusic = FindSound("sound_level2boss");
    ASSERT_NE(stageMusic, nullptr);
    ASSERT_NE(bossMusic, nullptr);
    ASSERT_TRUE(stageMusic->IsPlaying());
    ASSERT_FALSE(bossMusic->IsPlaying());

    const auto* original = layer->FindGameObject<BossTaurus>("BossTaurusInstance");
    ASSERT_NE(original, nullptr);
    Core::SmartPointer<BossTaurus> boss = original->Clone();
    EXPECT_FALSE(stageMusic->IsPlaying());
    EXPECT_TRUE(bossMusic->IsPlaying());

    EXPECT_EQ(boss->GetName(), ID_TaurusBoss);
    EXPECT_EQ(boss->HP, 5000.0);
    EXPECT_EQ(boss->MaxHP, 5000.0);
    EXPECT_EQ(boss->DropChance, 0);
    EXPECT_EQ(boss->ContactDamage, 40.0);
    EXPECT_EQ(boss->Points, 10000);
    EXPECT_EQ(boss->Anchored, 1);
    EXPECT_EQ(boss->Invulnerable, 0);
    EXPECT_EQ(boss->EntryFinished, 0);
    EXPECT_EQ(boss->EntrySpeed, 3.0f);
    EXPECT_EQ(boss->ShotCounter, 0);
    EXPECT_EQ(boss->ReinforcementCounter, 0);
    EXPECT_EQ(boss->ChargeWait, 0);
    EXPECT_EQ(boss->Charging, 0);
    EXPECT_EQ(boss->Returning, 0);
    // The sweep's step is the enemies' shared one, the boss's own for now.
    EXPECT_EQ(Enemy::SharedSpeed, 8.0f);
    // The copy loops its animation from the start.
    ASSERT_NE(boss->GetRenderSprite(), nullptr);
    EXPECT_TRUE(boss->GetRenderSprite()->IsPlaying());
    EXPECT_TRUE(boss->GetRenderSprite()->GetLoop());

    // Once in the layer it has found its sounds.
    layer->AddGameObject(boss.Get(), false, nullptr);
    boss->PlaceAt(0.0f, 600.0f);
    harness->Step();
    Quarrow::Sound* charge = FindSound("sound_taurus_charge");
    ASSERT_NE(charge, nullptr);
    EXPECT_EQ(boss->ChargeSound, charge);
    EXPECT_EQ(charge->GetVolume(), 0.4f);
    EXPECT_EQ(boss->FireSound, FindSound("sound_monsterbullet_big"));
}

TEST_F(BossTaurusTest, EachQuarterOfHitPointsLostMovesThePhaseOnInSinglePrecision) {
    // Each test is strictly below its share; the hit points are rounded to
    // single precision first, so a hair below a share is still the share.
    const struct {
        double hp;
        Phase phase;
    } cases[] = {
        {5000.0, Phase::BlueStream},
        {3750.0, Phase::BlueStream},
        {3749.9999, Phase::BlueStream},
        {3749.0, Phase::ArrowsAndReinforcements},
        {2500.0, Phase::ArrowsAndReinforcements},
        {2499.9999, Phase::ArrowsAndReinforcements},
        {2499.0, Phase::StraightCharges},
        {1250.0, Phase::StraightCharges},
        {1249.99995, Phase::StraightCharges},
        {1249.0, Phase::AimedCharges},
        {0.0, Phase::AimedCharges},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.hp);
        Core::SmartPointer<BossTaurus> boss = Boss();
        boss->HP = row.hp;
        EXPECT_EQ(boss->CurrentPhase(), row.phase);
        boss->GameUpdate();
        // Only the phase's own counters move; phase 4 streams on its line.
        const bool streams = row.phase != Phase::StraightCharges;
        const bool charges = row.phase == Phase::StraightCharges || row.phase == Phase::AimedCharges;
        EXPECT_EQ(boss->ShotCounter, streams ? 1 : 0);
        EXPECT_EQ(boss->ReinforcementCounter, row.phase == Phase::ArrowsAndReinforcements ? 1 : 0);
        EXPECT_EQ(boss->ChargeWait, charges ? 1 : 0);
        EXPECT_EQ(boss->GetCurrentAnimationIndex(), charges ? 1u : 0u);
        boss->Quarrow::GameObject::Destroy();
    }
}

TEST_F(BossTaurusTest, TheEntryEndsAtY260ExactlyAndHitsDuringItCannotKill) {
    // From the wave's spawn point: 136 steps of 3 reach 260 itself, the
    // 137th passes below it.
    Core::SmartPointer<BossTaurus> boss = Boss(40.0f, 668.0f, false);
    for (int frame = 1; frame <= 136; ++frame)
        boss->GameUpdate();
    EXPECT_EQ(boss->GetPositionY(), 260.0f);
    EXPECT_EQ(boss->EntryFinished, 0);
    boss->TakeDamage(6000.0);
    EXPECT_FALSE(boss->IsGone());
    boss->GameUpdate();
    EXPECT_EQ(boss->EntryFinished, 1);
    EXPECT_EQ(boss->GetPositionY(), 260.0f);
    // The entry neither sweeps nor fires.
    EXPECT_EQ(boss->GetPositionX(), 40.0f);
    EXPECT_EQ(boss->ShotCounter, 0);
    // The first hit after it ends the boss.
    boss->TakeDamage(1.0);
    EXPECT_TRUE(boss->IsGone());
}

TEST_F(BossTaurusTest, TheSweepStepsAtTheSharedSpeedAndTurnsWhereTheGeneratedFrameMeetsTheEdge) {
    Core::SmartPointer<BossTaurus> boss = Boss();
    // Half the generated frame inside the field's half width of 350.
    int32_t frameWidth = 0;
    for (const Tools::SheetEntry& sheet : Tools::Sheets())
        if (std::string(sheet.file) == "TAURUS.png")
            frameWidth = sheet.cellWidth;
    ASSERT_EQ(frameWidth, 250);
    ASSERT_EQ(boss->GetFrameWidth(0), frameWidth);
    const float turn = static_cast<float>(stage->PlayHalfWidth - frameWidth / 2);
    ASSERT_EQ(turn, 225.0f);

    const struct {
        float x;
        uint8_t left;
        float speed;
        uint8_t charging;
        uint8_t returning;
        float expectedX;
        uint8_t expectedLeft;
    } cases[] = {
        {turn, 0, 8.0f, 0, 0, turn + 8.0f, 0},
        {turn + 1.0f, 0, 8.0f, 0, 0, turn - 7.0f, 1},
        {-turn, 1, 8.0f, 0, 0, -turn - 8.0f, 1},
        {-turn - 1.0f, 1, 8.0f, 0, 0, -turn + 7.0f, 0},
        {0.0f, 1, 12.0f, 0, 0, -12.0f, 1},
        {turn + 4.0f, 1, 12.0f, 0, 0, turn - 8.0f, 1},
        // No sweep while the boss charges or climbs back.
        {turn + 1.0f, 0, 8.0f, 1, 0, turn + 1.0f, 0},
        {0.0f, 0, 8.0f, 0, 1, 0.0f, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.x);
        boss->SetPositionX(row.x);
        boss->SweepLeft = row.left;
        boss->Charging = row.charging;
        boss->Returning = row.returning;
        Enemy::SharedSpeed = row.speed;
        boss->Sweep();
        EXPECT_EQ(boss->GetPositionX(), row.expectedX);
        EXPECT_EQ(boss->SweepLeft, row.expectedLeft);
    }
}

TEST_F(BossTaurusTest, PhaseOneFiresABigBlueBulletEveryTwentyFrames) {
    Core::SmartPointer<BossTaurus> boss = Boss();
    Quarrow::Sound* fireSound = FindSound("sound_monsterbullet_big");
    ASSERT_NE(fireSound, nullptr);
    std::vector<int> shotFrames;
    for (int frame = 1; frame <= 60; ++frame) {
        const float x = boss->GetPositionX();
        const size_t before = Count<BulletBlueBig>(ID_BulletBlueBig);
        boss->GameUpdate();
        if (Count<BulletBlueBig>(ID_BulletBlueBig) == before)
            continue;
        shotFrames.push_back(frame);
        const BulletBlueBig* bullet = All<BulletBlueBig>(ID_BulletBlueBig).back();
        EXPECT_EQ(bullet->GetPositionX(), x);
        EXPECT_EQ(bullet->GetPositionY(), kLine - 50.0f);
        EXPECT_EQ(bullet->Direction.x, 0.0f);
        EXPECT_EQ(bullet->Direction.y, -1.0f);
        EXPECT_EQ(bullet->Speed, 5.0f);
        EXPECT_EQ(bullet->Damage, 20);
    }
    EXPECT_EQ(shotFrames, (std::vector<int>{20, 40, 60}));
    EXPECT_TRUE(fireSound->IsPlaying());
    EXPECT_EQ(fireSound->GetVolume(), 0.15f);
    EXPECT_EQ(boss->ShotCounter, 0);
}

TEST_F(BossTaurusTest, PhaseTwoFiresArrowsOnTheSharedCounterAndCallsSagi2PairsThatQuickenTheSweep) {
    Core::SmartPointer<BossTaurus> boss = Boss();
    // The stream's counter stands at 14: an arrow comes in the first frame.
    boss->ShotCounter = 14;
    boss->HP = 3000.0;
    Quarrow::Sound* arrowSound = FindSound("sound_sagi");
    ASSERT_NE(arrowSound, nullptr);

    std::vector<int> arrowFrames;
    std::vector<int> pairFrames;
    for (int frame = 1; frame <= 420; ++frame) {
        const float x = boss->GetPositionX();
        const size_t arrows = Count<BulletBossArrow>(ID_BulletBossArrow);
        const size_t archers = Count<Sagi2>(ID_Sagi2);
        boss->GameUpdate();
        // Steps of 8 until the first pair is cloned, 12 from its frame on.
        EXPECT_EQ(std::fabs(boss->GetPositionX() - x), frame < 120 ? 8.0f : 12.0f) << frame;
        if (Count<BulletBossArrow>(ID_BulletBossArrow) > arrows) {
            arrowFrames.push_back(frame);
            const BulletBossArrow* arrow = All<BulletBossArrow>(ID_BulletBossArrow).back();
            EXPECT_EQ(arrow->GetPositionX(), x);
            EXPECT_EQ(arrow->GetPositionY(), kLine - 50.0f);
        }
        if (Count<Sagi2>(ID_Sagi2) > archers) {
            pairFrames.push_back(frame);
            const std::vector<Sagi2*> all = All<Sagi2>(ID_Sagi2);
            ASSERT_EQ(Count<Sagi2>(ID_Sagi2) - archers, 2u);
            EXPECT_EQ(all[all.size() - 2]->GetPositionX(), -390.0f);
            EXPECT_EQ(all[all.size() - 2]->GetPositionY(), 150.0f);
            EXPECT_EQ(all.back()->GetPositionX(), 390.0f);
            EXPECT_EQ(all.back()->GetPositionY(), 150.0f);
        }
    }
    ASSERT_EQ(arrowFrames.size(), 28u);
    for (size_t arrow = 0; arrow < arrowFrames.size(); ++arrow)
        EXPECT_EQ(arrowFrames[arrow], 1 + 15 * static_cast<int>(arrow));
    EXPECT_EQ(pairFrames, (std::vector<int>{120, 420}));
    EXPECT_EQ(boss->FireSound, arrowSound);
    EXPECT_TRUE(arrowSound->IsPlaying());
    EXPECT_EQ(arrowSound->GetVolume(), 0.15f);
}

TEST_F(BossTaurusTest, AStraightChargeWindsUpDivesWithSidePairsAndClimbsBackWhileOnlyTheReturnCanBeHurt) {
    Core::SmartPointer<BossTaurus> boss = ChargingBoss(2000.0);
    Quarrow::Sound* chargeSound = FindSound("sound_taurus_charge");
    ASSERT_NE(chargeSound, nullptr);
    chargeSound->Stop();

    // Wind-up: 16 frames rising 1 a frame, the charge sound restarting.
    for (int frame = 1; frame <= 16; ++frame) {
        boss->GameUpdate();
        EXPECT_EQ(boss->GetPositionY(), kLine + static_cast<float>(frame));
        EXPECT_EQ(boss->Charging, 1);
        EXPECT_EQ(boss->Invulnerable, 1);
        EXPECT_EQ(boss->WindUpCounter, frame);
    }
    EXPECT_EQ(boss->GetPositionY(), 276.0f);
    EXPECT_EQ(boss->GetPositionX(), 0.0f);
    EXPECT_TRUE(chargeSound->IsPlaying());
    EXPECT_EQ(boss->GetCurrentAnimationIndex(), 1u);
    boss->TakeDamage(100.0);
    EXPECT_EQ(boss->HP, 2000.0);

    // Dive: 30 a frame; side pairs at dive steps 5, 10, 15 and 20.
    std::vector<std::pair<int, std::vector<BulletBlueBig*>>> pairs;
    for (int step = 1; step <= 20; ++step) {
        const size_t before = Count<BulletBlueBig>(ID_BulletBlueBig);
        boss->GameUpdate();
        if (step < 20) {
            EXPECT_EQ(boss->GetPositionY(), 276.0f - 30.0f * static_cast<float>(step));
            EXPECT_EQ(boss->DiveStep, step);
            EXPECT_EQ(boss->Invulnerable, 1);
            boss->TakeDamage(100.0);
            EXPECT_EQ(boss->HP, 2000.0);
        }
        const std::vector<BulletBlueBig*> all = All<BulletBlueBig>(ID_BulletBlueBig);
        if (all.size() > before)
            pairs.emplace_back(step, std::vector<BulletBlueBig*>(all.begin() + static_cast<long>(before), all.end()));
    }
    ASSERT_EQ(pairs.size(), 4u);
    for (size_t pair = 0; pair < pairs.size(); ++pair) {
        SCOPED_TRACE(pair);
        const int step = 5 * static_cast<int>(pair + 1);
        EXPECT_EQ(pairs[pair].first, step);
        ASSERT_EQ(pairs[pair].second.size(), 2u);
        const float y = 276.0f - 30.0f * static_cast<float>(step);
        const BulletBlueBig* right = pairs[pair].second[0];
        const BulletBlueBig* left = pairs[pair].second[1];
        EXPECT_EQ(right->GetPositionX(), 50.0f);
        EXPECT_EQ(left->GetPositionX(), -50.0f);
        EXPECT_EQ(right->GetPositionY(), y);
        EXPECT_EQ(left->GetPositionY(), y);
        EXPECT_EQ(right->Direction.x, 1.0f);
        EXPECT_EQ(right->Direction.y, 0.0f);
        EXPECT_EQ(left->Direction.x, -1.0f);
        EXPECT_EQ(left->Direction.y, 0.0f);
        // The design's pi is 3.14.
        EXPECT_FLOAT_EQ(right->GetRotationAngle(), -270.0f);
        EXPECT_FLOAT_EQ(left->GetRotationAngle(), static_cast<float>(std::atan2(0.0, -1.0) * 180.0 / 3.14 - 270.0));
        EXPECT_EQ(right->Speed, 5.0f);
        EXPECT_EQ(right->Damage, 20);
    }
    // The last pair left from the dive's floor, -324.
    EXPECT_EQ(pairs.back().second[0]->GetPositionY(), -324.0f);
    Quarrow::Sound* sideSound = FindSound("sound_monsterbullet_big");
    ASSERT_NE(sideSound, nullptr);
    EXPECT_EQ(boss->FireSound, sideSound);
    EXPECT_EQ(sideSound->GetVolume(), 0.25f);

    // The dive's last frame already took the return's first step.
    EXPECT_EQ(boss->Charging, 0);
    EXPECT_EQ(boss->Returning, 1);
    EXPECT_EQ(boss->Invulnerable, 0);
    EXPECT_EQ(boss->DiveStep, 0);
    EXPECT_EQ(boss->WindUpCounter, 0);
    EXPECT_EQ(boss->GetPositionY(), -319.0f);
    int returnSteps = 1;
    while (boss->Returning && returnSteps < 200) {
        boss->GameUpdate();
        ++returnSteps;
        if (returnSteps == 2) {
            EXPECT_EQ(boss->GetCurrentAnimationIndex(), 0u);
            // The calm animation runs on through the return.
            boss->SetCurrentFrameIndex(2, false);
        } else if (returnSteps == 3) {
            EXPECT_EQ(boss->GetCurrentFrameIndex(), 2u);
        }
    }
    EXPECT_EQ(returnSteps, 117);
    EXPECT_EQ(boss->GetPositionY(), 261.0f);
    // Back on the line, the boss sweeps again in that frame.
    EXPECT_EQ(boss->GetPositionX(), 8.0f);
    EXPECT_EQ(boss->ChargeWait, 0);
    // The return counts hits.
    boss->TakeDamage(100.0);
    EXPECT_EQ(boss->HP, 1900.0);
    // And waits for its next charge.
    boss->GameUpdate();
    EXPECT_EQ(boss->GetPositionX(), 16.0f);
    EXPECT_EQ(boss->ChargeWait, 1);
    EXPECT_EQ(boss->Charging, 0);
}

TEST_F(BossTaurusTest, TheFirstChargeOfPhaseThreeStartsBetweenTheNinetiethAndTheHundredTwentiethFrame) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        // The frame whose fresh draw the wait first reaches.
        Core::SeedRand(seed);
        int expected = 0;
        for (int frame = 1; expected == 0; ++frame)
            if (frame >= Quarrow::RandomInt(90, 120))
                expected = frame;
        ASSERT_GE(expected, 90);
        ASSERT_LE(expected, 120);

        Core::SmartPointer<BossTaurus> boss = Boss();
        boss->HP = 2000.0;
        Core::SeedRand(seed);
        int started = 0;
        for (int frame = 1; frame <= 130 && started == 0; ++frame) {
            boss->GameUpdate();
            if (boss->Charging)
                started = frame;
        }
        EXPECT_EQ(started, expected);
        // Its first wind-up frame.
        EXPECT_EQ(boss->WindUpCounter, 1);
        boss->Quarrow::GameObject::Destroy();
    }
}

// The aimed charge for every place of the ship. Where the Part aims
// downwards steeply enough, its dive stays exactly as the Part says; a ship
// level with or above the boss, on it, or gone gives a straight dive; a dive
// too shallow to reach the floor ends after 60 steps. Every dive ends and
// the boss climbs back to its line.
TEST_F(BossTaurusTest, EveryAimedDiveEndsAndTheBossComesBackToItsLine) {
    const struct {
        const char* what;
        bool shipThere;
        float shipX, shipY;
        float bossX;
        float directionX, directionY;
        int diveSteps;
        int sidePairs;
        float endX;
        // Where the dive's last frame leaves the boss: the floor it reached,
        // then the return's first 5.
        float endFrameY;
    } cases[] = {
        {"ship straight below", true, 0.0f, -300.0f, 0.0f, 0.0f, -1.0f, 20, 2, 0.0f, -319.0f},
        {"ship below to the left", true, 0.0f, -300.0f, 100.0f, -0.1710524f, -0.9852619f, 20, 2, -2.6314510f,
         -310.1571578f},
        {"ship low in the corner", true, -300.0f, -300.0f, 0.0f, -0.4619344f, -0.8869141f, 22, 2, -225.0f,
         -304.3632956f},
        {"ship above", true, 0.0f, 374.0f, 0.0f, 0.0f, -1.0f, 20, 2, 0.0f, -319.0f},
        {"ship above, boss aside", true, 0.0f, 374.0f, 100.0f, 0.0f, -1.0f, 20, 2, 100.0f, -319.0f},
        {"ship level", true, -300.0f, 276.0f, 0.0f, 0.0f, -1.0f, 20, 2, 0.0f, -319.0f},
        {"ship on the boss", true, 0.0f, 276.0f, 0.0f, 0.0f, -1.0f, 20, 2, 0.0f, -319.0f},
        {"no ship", false, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 20, 2, 0.0f, -319.0f},
        {"ship barely below", true, 350.0f, 270.0f, 0.0f, 0.9998531f, -0.0171403f, 60, 7, 225.0f, 250.1473903f},
        // Ended above the line, the boss sweeps on from there in the same
        // frame and waits before its next charge.
        {"ship a hair below", true, 350.0f, 275.0f, 0.0f, 0.9999959f, -0.0028571f, 60, 7, 233.0f, 270.8571429f},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        if (!row.shipThere)
            Rename(ship, "ID_PlayerAway");
        ship->SetPositionXY(row.shipX, row.shipY);
        Core::SmartPointer<BossTaurus> boss = ChargingBoss(1000.0, row.bossX);
        for (int frame = 1; frame <= 16; ++frame)
            boss->GameUpdate();
        ASSERT_EQ(boss->WindUpCounter, 16);
        EXPECT_NEAR(boss->ChargeDirection.x, row.directionX, 1e-6);
        EXPECT_NEAR(boss->ChargeDirection.y, row.directionY, 1e-6);

        int diveSteps = 0;
        size_t sideShots = 0;
        while (boss->Charging && diveSteps < 100) {
            const size_t before = Count<BulletBlueBig>(ID_BulletBlueBig);
            boss->GameUpdate();
            ++diveSteps;
            for (size_t i = before; i < All<BulletBlueBig>(ID_BulletBlueBig).size(); ++i)
                sideShots += All<BulletBlueBig>(ID_BulletBlueBig)[i]->Direction.x != 0.0f ? 1 : 0;
        }
        EXPECT_EQ(diveSteps, row.diveSteps);
        EXPECT_EQ(sideShots, 2u * static_cast<size_t>(row.sidePairs));
        EXPECT_NEAR(boss->GetPositionX(), row.endX, 1e-3);
        EXPECT_NEAR(boss->GetPositionY(), row.endFrameY, 1e-3);
        EXPECT_EQ(boss->Invulnerable, 0);

        int frames = 0;
        while (boss->Returning && frames++ < 200)
            boss->GameUpdate();
        EXPECT_EQ(boss->Returning, 0);
        EXPECT_GE(boss->GetPositionY(), kLine);
        // Back on the line the hits count again, and the wait starts afresh.
        boss->TakeDamage(10.0);
        EXPECT_EQ(boss->HP, 990.0);
        boss->GameUpdate();
        EXPECT_EQ(boss->ChargeWait, 1);
        EXPECT_EQ(boss->Charging, 0);
        boss->Quarrow::GameObject::Destroy();
        renames.Restore();
    }
}

TEST_F(BossTaurusTest, WithTheShipHeldAbovePhaseFourKeepsChargingReturningAndCanBeKilled) {
    // The ship stays at the top of the field through the whole phase.
    ship->SetPositionXY(0.0f, 374.0f);
    Core::SmartPointer<BossTaurus> boss = Boss();
    boss->HP = 1000.0;
    int divesEnded = 0;
    int streamShots = 0;
    int frame = 0;
    while (divesEnded < 3 && frame++ < 1000) {
        const uint8_t wasCharging = boss->Charging;
        const size_t before = Count<BulletBlueBig>(ID_BulletBlueBig);
        boss->GameUpdate();
        if (wasCharging && !boss->Charging)
            ++divesEnded;
        // The stream fires whenever the boss is on its line.
        const std::vector<BulletBlueBig*> all = All<BulletBlueBig>(ID_BulletBlueBig);
        for (size_t i = before; i < all.size(); ++i) {
            if (all[i]->Direction.x == 0.0f) {
                ++streamShots;
                EXPECT_GE(boss->GetPositionY(), kLine) << frame;
            }
        }
    }
    ASSERT_EQ(divesEnded, 3);
    EXPECT_GT(streamShots, 0);
    while (boss->Returning && frame++ < 1200)
        boss->GameUpdate();
    EXPECT_EQ(boss->Returning, 0);
    EXPECT_EQ(boss->Invulnerable, 0);
    EXPECT_GE(boss->GetPositionY(), kLine);

    boss->TakeDamage(boss->HP);
    EXPECT_TRUE(boss->IsGone());
    EXPECT_EQ(Count<Taurus_death>("TaurusDeathInstance"), 1u);
}

// One frame of each phase, set just before its shot, then the kill.
struct FightResult {
    size_t streamShots = 0;
    size_t arrows = 0;
    size_t archers = 0;
    size_t sideShots = 0;
    Math::Vector2D aim;
    bool bossGone = false;
    size_t deathSprites = 0;
};

TEST_F(BossTaurusTest, AFightLackingOneObjectSkipsOnlyTheStepThatNeedsIt) {
    // From (0, 276) towards the ship at (-300, -300).
    const Math::Vector2D kAimed(-0.4619344f, -0.8869141f);
    const struct {
        const char* missing;
        FightResult expected;
    } cases[] = {
        {"", {1, 1, 2, 2, kAimed, true, 1}},
        {"BulletBossArrowInstance", {1, 0, 2, 2, kAimed, true, 1}},
        {"Sagi2Instance", {1, 1, 0, 2, kAimed, true, 1}},
        {"TaurusDeathInstance", {1, 1, 2, 2, kAimed, true, 0}},
        {"BulletBlueBigInstance", {0, 1, 2, 0, kAimed, true, 1}},
        // Without a ship the aimed dive goes straight down.
        {"ID_Player", {1, 1, 2, 2, {0.0f, -1.0f}, true, 1}},
        {"sound_taurus_charge", {1, 1, 2, 2, kAimed, true, 1}},
        {"sound_monsterbullet_big", {1, 1, 2, 2, kAimed, true, 1}},
        {"sound_sagi", {1, 1, 2, 2, kAimed, true, 1}},
        {"sound_level2", {1, 1, 2, 2, kAimed, true, 1}},
        {"sound_level2boss", {1, 1, 2, 2, kAimed, true, 1}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.missing);
        if (*row.missing != '\0') {
            Quarrow::GameObject* object = FindGameObjectInLevel<Quarrow::GameObject>(row.missing);
            ASSERT_NE(object, nullptr);
            Rename(object, std::string("away_") + row.missing);
        }
        ship->SetPositionXY(-300.0f, -300.0f);
        Core::SmartPointer<BossTaurus> boss = Boss();
        FightResult result;
        boss->ShotCounter = 19;
        boss->GameUpdate();
        result.streamShots = Count<BulletBlueBig>(ID_BulletBlueBig);

        boss->HP = 3000.0;
        boss->ShotCounter = 14;
        boss->ReinforcementCounter = 119;
        boss->GameUpdate();
        result.arrows = Count<BulletBossArrow>(ID_BulletBossArrow);
        result.archers = Count<Sagi2>(ID_Sagi2);

        // An aimed charge to its first side pair.
        boss->HP = 1000.0;
        boss->ShotCounter = 0;
        boss->ChargeWait = 1000;
        boss->SetPositionX(0.0f);
        const size_t before = Count<BulletBlueBig>(ID_BulletBlueBig);
        for (int frame = 1; frame <= 16 + 8; ++frame)
            boss->GameUpdate();
        result.aim = boss->ChargeDirection;
        result.sideShots = Count<BulletBlueBig>(ID_BulletBlueBig) - before;
        EXPECT_EQ(boss->DiveStep, 8);

        boss->Invulnerable = 0;
        boss->TakeDamage(boss->HP);
        result.bossGone = boss->IsGone();
        result.deathSprites = Count<Taurus_death>("TaurusDeathInstance");

        EXPECT_EQ(result.streamShots, row.expected.streamShots);
        EXPECT_EQ(result.arrows, row.expected.arrows);
        EXPECT_EQ(result.archers, row.expected.archers);
        EXPECT_EQ(result.sideShots, row.expected.sideShots);
        EXPECT_NEAR(result.aim.x, row.expected.aim.x, 1e-6);
        EXPECT_NEAR(result.aim.y, row.expected.aim.y, 1e-6);
        EXPECT_EQ(result.bossGone, row.expected.bossGone);
        EXPECT_EQ(result.deathSprites, row.expected.deathSprites);

        renames.Restore();
        VelmoraTest::RemoveLiveObjects(*layer, ship);
    }
}

TEST_F(BossTaurusTest, TheDeathAnimationEndsTheStageWithTheWinScreen) {
    Core::SmartPointer<BossTaurus> boss = Boss(-60.0f);
    harness->Step();
    boss->TakeDamage(boss->HP);
    // A second death in the same frame changes nothing.
    boss->Destroy();
    EXPECT_TRUE(boss->IsGone());
    EXPECT_EQ(score->Score, 10000);
    EXPECT_EQ(All(ID_CardPack).size(), 0u);
    const std::vector<Taurus_death*> deaths = All<Taurus_death>("TaurusDeathInstance");
    ASSERT_EQ(deaths.size(), 2u);
    Core::SmartPointer<Taurus_death> death = deaths[1];
    EXPECT_EQ(death->IsTemplate, 0);
    EXPECT_EQ(death->GetPositionX(), boss->GetPositionX());
    EXPECT_EQ(death->GetPositionY(), boss->GetPositionY());

    // The animation runs from its start; here it is taken to its end.
    harness->Step();
    ASSERT_NE(death->GetRenderSprite(), nullptr);
    EXPECT_TRUE(death->GetRenderSprite()->IsPlaying());
    death->SetCurrentFrameIndex(death->GetFramesCount(0) - 2, false);
    int frames = 0;
    while (death->Ended == 0 && frames++ < 30)
        harness->Step();
    ASSERT_EQ(death->Ended, 1);
    harness->Step(88);
    EXPECT_EQ(stage->Playing, 1);
    EXPECT_EQ(score->WinPending, 0);
    harness->Step();
    EXPECT_EQ(stage->Playing, 0);
    EXPECT_TRUE(death->IsDestroyRequested());
    EXPECT_EQ(score->WinPending, 1);
    EXPECT_EQ(score->LosePending, 0);
    ASSERT_NE(score->WinScreen, nullptr);
    EXPECT_TRUE(score->WinScreen->GetVisible());
}

}  // namespace
