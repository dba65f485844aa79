// The first boss on a played first stage: its entry and sweep, the phase its
// hit points choose, each phase's timing and shots, the music switch, its
// death animation ending the stage, and the walls as they are drawn.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "BossTestSupport.h"
#include "Core_Random.h"
#include "Quarrow_Random.h"
#include "Tools_ResourceTables.h"
#include "Velmora_Aries_death.h"
#include "Velmora_BulletRedBig.h"
#include "Velmora_BulletRedSmall.h"
#include "Velmora_Identifiers.h"
#include "Velmora_PlayerDeath.h"
#include "Velmora_Terrorist.h"

namespace {

using BossTest::AllNamed;
using Phase = BossAeries::Phase;

// The generator's sheets: their sizes and the colours it paints them in.
size_t SheetIndex(const std::string& file) {
    for (size_t index = 0; index < Tools::Sheets().size(); ++index)
        if (file == Tools::Sheets()[index].file)
            return index;
    ADD_FAILURE() << file;
    return 0;
}

const Tools::SheetEntry& Sheet(const std::string& file) { return Tools::Sheets()[SheetIndex(file)]; }

// Filtering may move a channel by a step or two.
bool IsNearSheetColor(const VelmoraTest::Rgb& seen, const std::string& file) {
    const Tools::Rgb expected = Tools::SheetColor(SheetIndex(file));
    return std::abs(seen.r - expected.r) <= 2 && std::abs(seen.g - expected.g) <= 2 &&
           std::abs(seen.b - expected.b) <= 2;
}

class BossAeriesTest : public VelmoraTest::VelmoraSuite {
protected:
    static void SetUpTestSuite() {
        StartGame(true);
        harness->GoTo(MyLevelFactory::kLevel1);
        // The stage comes out of its black screen.
        harness->Step(25);
    }
    void SetUp() override {
        VelmoraSuite::SetUp();
        BossTest::ClearTheField(*harness, *input);
    }

    static Quarrow::Layer& Layer1() { return *BossTest::StageLayer(Game()); }
    static LevelBase& Stage() { return *LevelBase::GetCurrent(); }
    // A boss held by the test, fighting at (0, 260) unless asked otherwise.
    Core::SmartPointer<BossAeries> Boss(float x = 0.0f, float y = BossAeries::kEntryLineY, bool entered = true) {
        return BossTest::AddBoss(Layer1(), x, y, entered);
    }
    static size_t Count(const std::string& name) { return AllNamed(Layer1(), name).size(); }

    // Runs a step of the boss a number of times and notes, for each call that
    // added objects of the name, the call's number (from 1) and what it added.
    template <class T, class Step>
    std::vector<std::pair<int, std::vector<T*>>> Record(const std::string& name, int calls, Step step) {
        std::vector<std::pair<int, std::vector<T*>>> added;
        for (int call = 1; call <= calls; ++call) {
            const size_t before = Count(name);
            step();
            const std::vector<T*> all = AllNamed<T>(Layer1(), name);
            if (all.size() > before)
                added.emplace_back(call, std::vector<T*>(all.begin() + static_cast<long>(before), all.end()));
        }
        return added;
    }
};

TEST_F(BossAeriesTest, ACloneCarriesTheBossNumbersAndSwitchesToTheBossMusic) {
    Quarrow::Sound* stageMusic = FindGameObjectInLevel<Quarrow::Sound>("sound_level1");
    Quarrow::Sound* bossMusic = FindGameObjectInLevel<Quarrow::Sound>("sound_level1boss");
    ASSERT_NE(stageMusic, nullptr);
    ASSERT_NE(bossMusic, nullptr);
    ASSERT_TRUE(stageMusic->IsPlaying());
    ASSERT_FALSE(bossMusic->IsPlaying());

    const auto* original = Layer1().FindGameObject<BossAeries>("BossAeriesInstance");
    ASSERT_NE(original, nullptr);
    Core::SmartPointer<BossAeries> boss = original->Clone();
    EXPECT_FALSE(stageMusic->IsPlaying());
    EXPECT_TRUE(bossMusic->IsPlaying());

    EXPECT_EQ(boss->GetName(), ID_AeriesBoss);
    EXPECT_EQ(boss->HP, 4000.0);
    EXPECT_EQ(boss->MaxHP, 4000.0);
    EXPECT_EQ(boss->DropChance, 0);
    EXPECT_EQ(boss->ContactDamage, 40.0);
    EXPECT_EQ(boss->Points, 10000);
    EXPECT_EQ(boss->Anchored, 1);
    EXPECT_EQ(boss->Invulnerable, 0);
    EXPECT_EQ(boss->EntryFinished, 0);
    EXPECT_EQ(boss->ShotIndex, -6);
    EXPECT_EQ(boss->StreamTimer, 70);
    EXPECT_EQ(boss->DropTimer, 119);
    EXPECT_EQ(boss->WallTimer, 119);
    EXPECT_EQ(boss->WallIndex, 1);
    EXPECT_EQ(boss->SweepSpeed, 3.0f);

    // Once in the layer its animation loops.
    Layer1().AddGameObject(boss.Get(), false, nullptr);
    boss->PlaceAt(0.0f, 600.0f);
    harness->Step();
    ASSERT_NE(boss->GetRenderSprite(), nullptr);
    EXPECT_TRUE(boss->GetRenderSprite()->IsPlaying());
    EXPECT_TRUE(boss->GetRenderSprite()->GetLoop());
}

TEST_F(BossAeriesTest, EachQuarterOfHitPointsLostMovesThePhaseOn) {
    // Each test is strictly below its share of the maximum.
    const struct {
        double hp;
        Phase phase;
    } cases[] = {
        {4000.0, Phase::TerroristDrops}, {3000.0, Phase::TerroristDrops}, {2999.0, Phase::AimedStream},
        {2000.0, Phase::AimedStream},    {1999.0, Phase::Walls},          {1000.0, Phase::Walls},
        {999.0, Phase::WallsAndStream},  {0.0, Phase::WallsAndStream},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.hp);
        Core::SmartPointer<BossAeries> boss = Boss();
        boss->HP = row.hp;
        EXPECT_EQ(boss->CurrentPhase(), row.phase);
        boss->GameUpdate();
        // Only the phase's own countdown moves.
        EXPECT_EQ(boss->DropTimer, row.phase == Phase::TerroristDrops ? 118 : 119);
        EXPECT_EQ(boss->StreamTimer,
                  row.phase == Phase::AimedStream || row.phase == Phase::WallsAndStream ? 69 : 70);
        EXPECT_EQ(boss->WallTimer, row.phase == Phase::Walls ? 118 : 119);
        EXPECT_EQ(boss->SweepSpeed, row.phase == Phase::WallsAndStream ? 5.0f : 3.0f);
        boss->Quarrow::GameObject::Destroy();
    }
}

TEST_F(BossAeriesTest, TheEntryEndsAtY260Exactly) {
    // From the wave's spawn point: 136 steps of 3 reach 260 itself, the
    // 137th passes below it.
    Core::SmartPointer<BossAeries> boss = Boss(40.0f, 668.0f, false);
    for (int frame = 1; frame <= 136; ++frame)
        boss->GameUpdate();
    EXPECT_EQ(boss->GetPositionY(), 260.0f);
    EXPECT_EQ(boss->EntryFinished, 0);
    boss->GameUpdate();
    EXPECT_EQ(boss->EntryFinished, 1);
    EXPECT_EQ(boss->GetPositionY(), 260.0f);
    // The entry neither sweeps nor attacks.
    EXPECT_EQ(boss->GetPositionX(), 40.0f);
    EXPECT_EQ(boss->DropTimer, 119);
    EXPECT_EQ(Count(ID_Terrorist), 0u);

    // Placed below the line, a boss is set onto it in its first frame.
    Core::SmartPointer<BossAeries> low = Boss(0.0f, 100.0f, false);
    harness->Step(2);
    EXPECT_EQ(low->EntryFinished, 1);
    // Its second frame already fights and sweeps.
    EXPECT_EQ(low->GetPositionY(), 260.0f);
    EXPECT_EQ(low->GetPositionX(), 3.0f);
    EXPECT_EQ(low->DropTimer, 118);
}

TEST_F(BossAeriesTest, TheSweepTurnsWhereTheGeneratedFrameMeetsTheFieldsEdge) {
    Core::SmartPointer<BossAeries> boss = Boss();
    // Half the generated frame inside the field's half width of 350.
    const int32_t frameWidth = Sheet("ARIES_BOSS.png").cellWidth;
    ASSERT_EQ(boss->GetFrameWidth(0), frameWidth);
    const float turn = static_cast<float>(Stage().PlayHalfWidth - frameWidth / 2);
    ASSERT_EQ(turn, 225.0f);

    const struct {
        float x;
        uint8_t left;
        float speed;
        float expectedX;
        uint8_t expectedLeft;
    } cases[] = {
        {turn, 0, 3.0f, turn + 3.0f, 0},        {turn + 1.0f, 0, 3.0f, turn - 2.0f, 1},
        {-turn, 1, 3.0f, -turn - 3.0f, 1},      {-turn - 1.0f, 1, 3.0f, -turn + 2.0f, 0},
        {0.0f, 1, 5.0f, -5.0f, 1},              {turn + 4.0f, 1, 5.0f, turn - 1.0f, 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.x);
        boss->SetPositionX(row.x);
        boss->SweepLeft = row.left;
        boss->SweepSpeed = row.speed;
        boss->Sweep();
        EXPECT_EQ(boss->GetPositionX(), row.expectedX);
        EXPECT_EQ(boss->SweepLeft, row.expectedLeft);
    }
}

TEST_F(BossAeriesTest, PhaseOneDropsThePairThenTheTrioSixtyAndFiftyNineFramesApart) {
    Core::SmartPointer<BossAeries> boss = Boss();
    const auto drops = Record<Terrorist>(ID_Terrorist, 240, [&] { boss->GameUpdate(); });
    ASSERT_EQ(drops.size(), 4u);
    const std::vector<int> frames = {drops[0].first, drops[1].first, drops[2].first, drops[3].first};
    EXPECT_EQ(frames, (std::vector<int>{60, 120, 179, 239}));
    const std::vector<std::vector<float>> xs = {{-450, 450}, {0, 100, -100}, {-450, 450}, {0, 100, -100}};
    for (size_t drop = 0; drop < drops.size(); ++drop) {
        SCOPED_TRACE(drop);
        ASSERT_EQ(drops[drop].second.size(), xs[drop].size());
        for (size_t i = 0; i < xs[drop].size(); ++i) {
            EXPECT_EQ(drops[drop].second[i]->GetPositionX(), xs[drop][i]);
            EXPECT_EQ(drops[drop].second[i]->GetPositionY(), 400.0f);
        }
    }
}

TEST_F(BossAeriesTest, PhaseTwoStreamsTenShotsFiveFramesApartEachSeventyFrames) {
    Core::SmartPointer<BossAeries> boss = Boss();
    boss->HP = 2500.0;
    const float bossY = boss->GetPositionY();
    std::vector<float> bossX;
    const auto shots = Record<BulletRedSmall>(ID_BulletRedSmall, 141, [&] {
        bossX.push_back(boss->GetPositionX());
        boss->GameUpdate();
    });
    ASSERT_EQ(shots.size(), 20u);
    for (size_t shot = 0; shot < shots.size(); ++shot) {
        SCOPED_TRACE(shot);
        // Frames 25, 30, ..., 70 of the first cycle, 95, ..., 140 of the next.
        const int expectedFrame = 25 + 5 * static_cast<int>(shot % 10) + 70 * static_cast<int>(shot / 10);
        EXPECT_EQ(shots[shot].first, expectedFrame);
        ASSERT_EQ(shots[shot].second.size(), 1u);
        const BulletRedSmall* bullet = shots[shot].second[0];
        // The index swings -5 .. 4, then 5 .. -4.
        const int index = shot < 10 ? -5 + static_cast<int>(shot) : 5 - static_cast<int>(shot - 10);
        Math::Vector2D direction(2.0f * index, std::abs(index) - 10.0f);
        direction.Normalize();
        EXPECT_EQ(bullet->Direction.x, direction.x);
        EXPECT_EQ(bullet->Direction.y, direction.y);
        EXPECT_NEAR(bullet->GetRotationAngle(), std::atan2(direction.y, direction.x) * 180.0 / 3.14 - 270.0, 1e-3);
        EXPECT_EQ(bullet->Speed, 10.0f);
        EXPECT_EQ(bullet->Damage, 10);
        EXPECT_EQ(bullet->GetPositionX(), bossX[static_cast<size_t>(shots[shot].first - 1)]);
        EXPECT_EQ(bullet->GetPositionY(), bossY - 50.0f);
    }
    // Index 5 fires down and to the right.
    const BulletRedSmall* five = shots[10].second[0];
    EXPECT_NEAR(five->Direction.x, 0.894, 1e-3);
    EXPECT_NEAR(five->Direction.y, -0.447, 1e-3);
    EXPECT_EQ(boss->ShotIndex, -4);
}

TEST_F(BossAeriesTest, PhaseThreeFiresTheWallsInTurn) {
    Core::SmartPointer<BossAeries> boss = Boss();
    boss->HP = 1500.0;
    const auto walls = Record<BulletRedBig>(ID_BulletRedBig, 200, [&] { boss->GameUpdate(); });
    ASSERT_EQ(walls.size(), 5u);
    const int frames[] = {39, 79, 119, 158, 198};
    const int order[] = {1, 2, 3, 4, 1};
    for (size_t wall = 0; wall < walls.size(); ++wall) {
        SCOPED_TRACE(wall);
        EXPECT_EQ(walls[wall].first, frames[wall]);
        const std::vector<float>& xs = BossAeries::Walls()[static_cast<size_t>(order[wall] - 1)];
        ASSERT_EQ(walls[wall].second.size(), xs.size());
        for (size_t i = 0; i < xs.size(); ++i) {
            const BulletRedBig* bullet = walls[wall].second[i];
            EXPECT_EQ(bullet->GetPositionX(), xs[i]);
            EXPECT_EQ(bullet->GetPositionY(), 210.0f);
            EXPECT_EQ(bullet->Direction.x, 0.0f);
            EXPECT_EQ(bullet->Direction.y, -1.0f);
            EXPECT_EQ(bullet->Speed, 5.0f);
            EXPECT_EQ(bullet->Damage, 20);
        }
    }
    // Wall 3 is ten bullets 100 apart.
    EXPECT_EQ(BossAeries::Walls()[2].size(), 10u);
    for (size_t i = 1; i < BossAeries::Walls()[2].size(); ++i)
        EXPECT_EQ(BossAeries::Walls()[2][i] - BossAeries::Walls()[2][i - 1], 100.0f);
}

TEST_F(BossAeriesTest, PhaseFourFiresTwoRandomWallsAndTenShotsSweepingTwiceAtFive) {
    Core::SmartPointer<BossAeries> boss = Boss();
    boss->HP = 900.0;
    boss->StreamTimer = 99;
    std::vector<int> wallFrames;
    std::vector<int> shotFrames;
    for (int frame = 1; frame <= 100; ++frame) {
        const size_t walls = Count(ID_BulletRedBig);
        const size_t shots = Count(ID_BulletRedSmall);
        // The wall is drawn at random; the draw is the first of the frame.
        Core::SeedRand(static_cast<uint32_t>(frame));
        const int expectedWall = Quarrow::RandomInt(1, 4);
        Core::SeedRand(static_cast<uint32_t>(frame));
        const float x = boss->GetPositionX();
        boss->GameUpdate();
        // At 3 then 5 in the first frame, twice at 5 from then on (until the
        // sweep first turns, at x 225).
        if (frame <= 20) {
            EXPECT_EQ(boss->GetPositionX(), x + (frame == 1 ? 8.0f : 10.0f)) << frame;
        }
        if (Count(ID_BulletRedBig) > walls) {
            wallFrames.push_back(frame);
            EXPECT_EQ(Count(ID_BulletRedBig) - walls, BossAeries::Walls()[static_cast<size_t>(expectedWall - 1)].size());
            EXPECT_EQ(AllNamed(Layer1(), ID_BulletRedBig).back()->GetPositionX(),
                      BossAeries::Walls()[static_cast<size_t>(expectedWall - 1)].back());
        }
        if (Count(ID_BulletRedSmall) > shots)
            shotFrames.push_back(frame);
    }
    EXPECT_EQ(wallFrames, (std::vector<int>{10, 40}));
    EXPECT_EQ(shotFrames, (std::vector<int>{54, 59, 64, 69, 74, 79, 84, 89, 94, 99}));
    EXPECT_EQ(boss->StreamTimer, 99);
    EXPECT_EQ(boss->SweepSpeed, 5.0f);
}

TEST_F(BossAeriesTest, PhaseFourAfterPhaseTwoKeepsTheStreamsTimerAndIndex) {
    Core::SmartPointer<BossAeries> boss = Boss();
    boss->HP = 2500.0;
    // Two shots of the stream: indexes -5 and -4, the countdown at 40.
    for (int frame = 0; frame < 30; ++frame)
        boss->GameUpdate();
    ASSERT_EQ(boss->StreamTimer, 40);
    ASSERT_EQ(boss->ShotIndex, -4);
    ASSERT_EQ(Count(ID_BulletRedSmall), 2u);

    boss->HP = 900.0;
    const auto shots = Record<BulletRedSmall>(ID_BulletRedSmall, 10, [&] { boss->GameUpdate(); });
    // The stream goes on five frames after its last shot, with the next
    // index, and no wall comes between.
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].first, 5);
    EXPECT_EQ(shots[1].first, 10);
    EXPECT_EQ(boss->ShotIndex, -2);
    EXPECT_EQ(Count(ID_BulletRedBig), 0u);
}

TEST_F(BossAeriesTest, HitsDuringTheEntryCannotKillTheBossTheFirstAfterItDoes) {
    Core::SmartPointer<BossAeries> boss = Boss(0.0f, 400.0f, false);
    boss->TakeDamage(5000.0);
    EXPECT_EQ(boss->HP, -1000.0);
    EXPECT_FALSE(boss->IsGone());
    boss->EntryFinished = 1;
    boss->TakeDamage(1.0);
    EXPECT_TRUE(boss->IsGone());
}

TEST_F(BossAeriesTest, TheDeathAnimationEndsTheStageNinetyFramesAfterItsLastFrame) {
    auto* score = Layer1().FindGameObject<TextScore>("TextScore");
    ASSERT_NE(score, nullptr);
    Quarrow::Sound* deathSound = FindGameObjectInLevel<Quarrow::Sound>("sound_player_death");
    ASSERT_NE(deathSound, nullptr);
    deathSound->Stop();
    Core::SmartPointer<BossAeries> boss = Boss(-60.0f, 260.0f);
    harness->Step();

    boss->TakeDamage(boss->HP);
    // A second death in the same frame changes nothing.
    boss->Destroy();
    EXPECT_TRUE(boss->IsGone());
    EXPECT_EQ(score->Score, 10000);
    const std::vector<Aries_death*> deaths = AllNamed<Aries_death>(Layer1(), "AriesDeathInstance");
    ASSERT_EQ(deaths.size(), 2u);
    Core::SmartPointer<Aries_death> death = deaths[1];
    EXPECT_EQ(death->IsTemplate, 0);
    EXPECT_EQ(death->GetPositionX(), boss->GetPositionX());
    EXPECT_EQ(death->GetPositionY(), boss->GetPositionY());
    EXPECT_TRUE(deathSound->IsPlaying());
    EXPECT_EQ(deathSound->GetVolume(), 1.0f);
    EXPECT_EQ(Count(ID_CardPack), 0u);

    // The animation runs from its start; here it is taken to its end.
    harness->Step();
    ASSERT_NE(death->GetRenderSprite(), nullptr);
    EXPECT_TRUE(death->GetRenderSprite()->IsPlaying());
    EXPECT_FALSE(death->GetRenderSprite()->GetLoop());
    death->SetCurrentFrameIndex(death->GetFramesCount(0) - 2, false);
    int frames = 0;
    while (death->Ended == 0 && frames++ < 30)
        harness->Step();
    ASSERT_EQ(death->Ended, 1);
    EXPECT_TRUE(death->IsEndOfAnimation());
    EXPECT_EQ(death->GetCurrentFrameIndex(), death->GetFramesCount(0) - 1);
    EXPECT_EQ(death->LingerCounter, 1);

    harness->Step(88);
    EXPECT_EQ(Stage().Playing, 1);
    EXPECT_FALSE(death->IsDestroyRequested());
    EXPECT_EQ(score->WinPending, 0);
    harness->Step();
    EXPECT_EQ(Stage().Playing, 0);
    EXPECT_TRUE(death->IsDestroyRequested());
    EXPECT_EQ(score->WinPending, 1);
    EXPECT_EQ(score->LosePending, 0);
    ASSERT_NE(score->WinScreen, nullptr);
    EXPECT_TRUE(score->WinScreen->GetVisible());
    // The win screen fades in; the score holds the boss's points.
    harness->Step(3);
    EXPECT_GT(score->WinScreen->GetOpacity(), 0.0f);
    EXPECT_EQ(score->Score, 10000);
}

TEST_F(BossAeriesTest, AShipLostDuringTheDeathAnimationLosesTheStage) {
    auto* score = Layer1().FindGameObject<TextScore>("TextScore");
    ASSERT_NE(score, nullptr);
    Core::SmartPointer<BossAeries> boss = Boss();
    harness->Step();
    boss->TakeDamage(boss->HP + 1.0);
    const std::vector<Aries_death*> deaths = AllNamed<Aries_death>(Layer1(), "AriesDeathInstance");
    ASSERT_EQ(deaths.size(), 2u);
    Core::SmartPointer<Aries_death> death = deaths[1];
    harness->Step(5);

    // The ship dies: the stage stops, and with it the boss's death animation.
    Stage().Ship->HP = 0.0;
    harness->Step();
    EXPECT_EQ(Stage().Playing, 0);
    int frames = 0;
    while (score->LosePending == 0 && frames++ < 200)
        harness->Step();
    ASSERT_EQ(score->LosePending, 1);
    harness->Step(100);
    // The later result decides: the boss's animation never ends the stage.
    EXPECT_EQ(death->Ended, 0);
    EXPECT_FALSE(death->IsDestroyRequested());
    EXPECT_EQ(score->WinPending, 0);
    EXPECT_EQ(score->LosePending, 1);
    EXPECT_EQ(score->Score, 10000);
}

TEST_F(BossAeriesTest, AFightWithoutItsSoundsRunsToItsEnd) {
    // The stage loads its sounds itself; here they go by other names for the
    // fight, and come back for the tests that follow.
    std::vector<Quarrow::Sound*> renamed;
    for (const char* name : BossTest::kFightSounds) {
        Quarrow::Sound* sound = FindGameObjectInLevel<Quarrow::Sound>(name);
        ASSERT_NE(sound, nullptr) << name;
        sound->SetName(std::string("away_") + name);
        renamed.push_back(sound);
    }
    const BossTest::FightResult result = BossTest::Fight(*harness);
    for (size_t i = 0; i < renamed.size(); ++i)
        renamed[i]->SetName(BossTest::kFightSounds[i]);

    BossTest::ExpectEveryPhaseFired(result);
    EXPECT_EQ(result.scoreAfterKill, 10000);
    EXPECT_EQ(result.deathSprites, 1u);
    EXPECT_EQ(result.playingAtEnd, 0);
}

TEST_F(BossAeriesTest, WallThreeShowsTheBigRedBulletAtItsTenPlaces) {
    // The boss and the side borders are taken away, so that every bullet of
    // the wall shows; the paused bullets stay where the wall put them.
    Core::SmartPointer<BossAeries> boss = Boss();
    harness->Step();
    boss->SetVisible(false);
    auto* border = Layer1().FindGameObject<Quarrow::Sprite>("SideBorder");
    ASSERT_NE(border, nullptr);
    border->SetVisible(false);
    BSprite::Paused = 1;
    boss->WallIndex = 3;
    boss->FireWall();
    harness->Step();
    const std::vector<uint8_t> pixels = harness->StepAndRead();
    border->SetVisible(true);

    const Tools::SheetEntry& sheet = Sheet("BULLET_RED_BIG.png");
    // The bullet's disc sits at its circle's place in the frame, y up.
    const int32_t windowY = VelmoraTest::kHeight / 2 + 210 + static_cast<int32_t>(sheet.circleY);
    for (const float x : BossAeries::Walls()[2]) {
        const int32_t windowX = VelmoraTest::kWidth / 2 + static_cast<int32_t>(x + sheet.circleX);
        const VelmoraTest::Rgb seen = VelmoraTest::GameUnderTest::PixelAt(pixels, windowX, windowY);
        EXPECT_TRUE(IsNearSheetColor(seen, sheet.file))
            << "wall 3 at x " << x << ": " << seen.r << ", " << seen.g << ", " << seen.b;
    }
    // Between two bullets the stage shows through.
    EXPECT_FALSE(IsNearSheetColor(
        VelmoraTest::GameUnderTest::PixelAt(pixels, VelmoraTest::kWidth / 2 - 30, windowY), sheet.file));
}

}  // namespace
