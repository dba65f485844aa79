// The three fish kinds of the third stage on a played third stage: their
// numbers, the patrol, the circling legs and the ellipse, when and how they
// fire, the elite's own time through ice and pause, and the splits of their
// deaths with the score a whole family yields. Steps are called directly,
// one call being one frame, except where the pause or the layer's passes
// matter.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Core_Random.h"
#include "FieldTestSupport.h"
#include "Velmora_BulletBlueSmall.h"
#include "Velmora_Identifiers.h"
#include "Velmora_Pisces1.h"
#include "Velmora_Pisces1Death.h"
#include "Velmora_Pisces2.h"
#include "Velmora_Pisces2Death.h"
#include "Velmora_PiscesElite.h"
#include "Velmora_PiscesEliteDeath.h"
#include "Velmora_TextScore.h"

namespace {

// Follows a family of fish through its life: an elite's death sprite splits into two Pisces2, and
// a Pisces2's into two Pisces1, whose own death sprite ends the line. The two smaller kinds are
// driven through GameUpdate. The elite is driven through Update with this frame length, since its
// angle runs on there even while it is frozen. Deaths are tried both ways, by letting the sprite's
// animation run out in whole frames and by destroying the sprite directly. Many positions are
// compared exactly, so the expected values repeat the same formulas and the same rounding to
// float.
constexpr float kFrame = 1.0f / 60.0f;

// The facing of a sprite drawn nose down along (x, y), pi taken as 3.14.
float Facing(double x, double y) { return static_cast<float>(std::atan2(y, x) * 180.0 / 3.14 - 270.0); }

// Shared base of the fish tests, on the third stage because that is where their templates are
// looked up. Score and bullets are read from the layer afresh at each call, so a test can take
// them before and after a step and compare.
class PiscesKinds : public VelmoraTest::ThirdStageFieldSuite {
protected:
    void SetUp() override {
        ThirdStageFieldSuite::SetUp();
        ClearTheField();
        // Seeded last, so the numbers drawn in a test do not depend on what the stage or the
        // clearing used up before.
        Core::SeedRand(1);
    }

    // Tests take the last entry as the latest shot, so this relies on the list keeping the order
    // in which bullets were added.
    std::vector<BulletBlueSmall*> Bullets() const { return All<BulletBlueSmall>(ID_BulletBlueSmall); }

    // The calls (from 1) in which the step added bullets.
    std::vector<int> FiringCalls(const std::function<void()>& step, int calls) {
        std::vector<int> firing;
        size_t count = Bullets().size();
        for (int call = 1; call <= calls; ++call) {
            // The step is passed in as a function because the kinds are driven differently: the
            // elite through Update, the others through GameUpdate.
            step();
            const size_t now = Bullets().size();
            if (now != count)
                firing.push_back(call);
            count = now;
        }
        return firing;
    }
    // Gives -1 when the score text cannot be found, so a missing text shows up as a failed
    // comparison instead of a crash.
    int Score() const {
        const auto* score = layer->FindGameObject<TextScore>("TextScore");
        return score ? score->Score : -1;
    }
    // Covers both stages of a removal: just requested, as after a direct destroy, and carried out,
    // as after the layer has stepped.
    static bool Gone(const BSprite& sprite) { return sprite.IsDestroyRequested() || sprite.IsDestroyed(); }
};

// The three kinds differ in health, drop chance and points, but share the contact damage of 5 and
// the death sound.
TEST_F(PiscesKinds, EachKindsCopyTakesItsNumbersAndName) {
    const struct {
        const char* templateName;
        const std::string* name;
        double hp;
        int drop;
        int points;
    } kinds[] = {
        {"Pisces1Instance", &ID_Pisces1, 40.0, 30, 200},
        {"Pisces2Instance", &ID_Pisces2, 80.0, 70, 400},
        {"PiscesEliteInstance", &ID_PiscesElite, 125.0, 70, 800},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.templateName);
        const auto* original = layer->FindGameObject<Enemy>(kind.templateName);
        ASSERT_NE(original, nullptr);
        Core::SmartPointer<Enemy> copy = original->Clone();
        EXPECT_EQ(copy->GetName(), *kind.name);
        EXPECT_EQ(copy->IsTemplate, 0);
        EXPECT_EQ(copy->HP, kind.hp);
        EXPECT_EQ(copy->DropChance, kind.drop);
        EXPECT_EQ(copy->ContactDamage, 5.0);
        EXPECT_EQ(copy->Points, kind.points);
        // Compares the characters, as the name is a C string and comparing two of them with ==
        // would compare addresses.
        EXPECT_STREQ(copy->DeathSound, "sound_monster_death");
    }
    // The starting values that the movement tests build on: a Pisces2 circles clockwise unless
    // told otherwise, and an elite begins at angle 1 without having entered its ellipse.
    Core::SmartPointer<Pisces2> circling = layer->FindGameObject<Pisces2>("Pisces2Instance")->Clone();
    EXPECT_EQ(circling->Clockwise, 1);
    Core::SmartPointer<PiscesElite> elite = layer->FindGameObject<PiscesElite>("PiscesEliteInstance")->Clone();
    EXPECT_EQ(elite->Angle, 1.0f);
    EXPECT_EQ(elite->Entered, 0);
}

// Diving goes 7.5 a frame and climbing 5. The turns at 250 and -250 include the limit itself and
// take effect in the same call, so a fish at 250 set to climb must already be at 242.5 after one.
TEST_F(PiscesKinds, APisces1DivesFromTheTopAndClimbsFromTheBottomTurningToFaceItsWay) {
    const struct {
        float y;
        float rotation;
        uint8_t movingDown;
        int calls;
        float endY;
        float endRotation;
        uint8_t endMovingDown;
    } cases[] = {
        // From the top it dives 7.5 a frame, already facing down.
        {300.0f, 0.0f, 0, 1, 292.5f, 0.0f, 1},
        {300.0f, 0.0f, 0, 4, 270.0f, 0.0f, 1},
        // At 250 it turns down, facing back by 5 degrees a frame.
        {250.0f, 180.0f, 0, 1, 242.5f, 175.0f, 1},
        // From the bottom it climbs 5 a frame, turning up to 180 in 36 frames.
        {-250.0f, 0.0f, 1, 1, -245.0f, 5.0f, 0},
        {-250.0f, 0.0f, 1, 36, -70.0f, 180.0f, 0},
        {-250.0f, 0.0f, 1, 40, -50.0f, 180.0f, 0},
        {-260.0f, 90.0f, 1, 2, -250.0f, 100.0f, 0},
        // Between the turns it keeps its way: a split's two offspring.
        {-100.0f, 0.0f, 0, 1, -95.0f, 5.0f, 0},
        {-100.0f, 0.0f, 1, 1, -107.5f, 0.0f, 1},
    };
    // Where a row starts at or beyond a turn, MovingDown is set against the expected way, so the
    // result has to come from the turn and not from the starting value.
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << "from y " << row.y << " for " << row.calls << " frames");
        Core::SmartPointer<Pisces1> fish = Spawn<Pisces1>("Pisces1Instance", 40.0f, row.y);
        ASSERT_NE(fish, nullptr);
        // The facing is set by hand so that a row can begin in the middle of a turn: from 90, two
        // calls of 5 degrees give 100.
        fish->SetRotationAngle(row.rotation);
        fish->MovingDown = row.movingDown;
        for (int call = 0; call < row.calls; ++call)
            fish->GameUpdate();
        EXPECT_EQ(fish->GetPositionX(), 40.0f);
        // Exact comparison works here because 7.5 and 5 have no rounding error in a float: 36
        // climbs from -250 give exactly -70.
        EXPECT_EQ(fish->GetPositionY(), row.endY);
        // Reaching 180 takes 36 calls of 5 degrees, and the row with 40 calls checks that the
        // turning stops there.
        EXPECT_EQ(fish->GetRotationAngle(), row.endRotation);
        EXPECT_EQ(fish->MovingDown, row.endMovingDown);
        fish->Quarrow::GameObject::Destroy();
    }
}

// One call both picks the leg and walks it. The edges are not alike at their limits: x 250 still
// keeps the start leg, while x -250 and y 350 or -350 already turn the fish.
TEST_F(PiscesKinds, APisces2TakesTheFirstEdgesLegInTheTablesOrder) {
    const struct {
        uint8_t clockwise;
        float x;
        float y;
        // A heading holds just the signs of the two steps. The lengths, 5 across and 7 up or down,
        // are put in when the position is checked.
        float headingX;
        float headingY;
    } cases[] = {
        // Inside the box each sense keeps its start leg.
        {1, 0.0f, 0.0f, 1.0f, -1.0f},
        {0, 0.0f, 0.0f, -1.0f, 1.0f},
        // The right edge starts beyond 250, the left one at -250.
        {1, 250.0f, 0.0f, 1.0f, -1.0f},
        {1, 260.0f, 0.0f, -1.0f, -1.0f},
        {1, -250.0f, 0.0f, 1.0f, 1.0f},
        {1, 0.0f, -350.0f, -1.0f, 1.0f},
        {1, 0.0f, 350.0f, 1.0f, -1.0f},
        {0, 260.0f, 0.0f, -1.0f, 1.0f},
        {0, -250.0f, 0.0f, 1.0f, -1.0f},
        {0, 0.0f, -350.0f, 1.0f, 1.0f},
        {0, 0.0f, 350.0f, -1.0f, -1.0f},
        // Beyond two edges, the top is tested before the right.
        {1, 300.0f, 400.0f, 1.0f, -1.0f},
        {0, 300.0f, 400.0f, -1.0f, -1.0f},
        // The left before the bottom.
        {1, -300.0f, -400.0f, 1.0f, 1.0f},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << (row.clockwise ? "clockwise" : "counter-clockwise") << " at (" << row.x
                                        << ", " << row.y << ")");
        Core::SmartPointer<Pisces2> fish = Spawn<Pisces2>("Pisces2Instance", row.x, row.y);
        ASSERT_NE(fish, nullptr);
        // Beyond both top and right the two edges ask for different legs. Clockwise, the top gives
        // (1, -1) and the right (-1, -1), so the result shows which one was tested first.
        fish->Clockwise = row.clockwise;
        fish->GameUpdate();
        EXPECT_EQ(fish->Heading().x, row.headingX);
        EXPECT_EQ(fish->Heading().y, row.headingY);
        // Clockwise from (260, 0) the leg (-1, -1) leads to (255, -7).
        EXPECT_EQ(fish->GetPositionX(), row.x + 5.0f * row.headingX);
        EXPECT_EQ(fish->GetPositionY(), row.y + 7.0f * row.headingY);
        // The facing follows the real step, not the bare signs: for 5 across and 7 down atan2
        // gives about -54.49 degrees with 3.14 as pi, and less 270 that is -324.49. The signs
        // alone would give a diagonal.
        EXPECT_EQ(fish->GetRotationAngle(), Facing(5.0 * row.headingX, 7.0 * row.headingY));
        fish->Quarrow::GameObject::Destroy();
    }
}

// Starts above the top edge, so the first leg is the top's in either sense. The fifth leg equals
// the first, which shows that the round closes.
TEST_F(PiscesKinds, APisces2CirclesTheBoxInDiagonalLegsEachWayFromTheTop) {
    const struct {
        uint8_t clockwise;
        std::vector<std::pair<float, float>> legs;
    } cases[] = {
        {1, {{1, -1}, {-1, -1}, {-1, 1}, {1, 1}, {1, -1}}},
        {0, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.clockwise ? "clockwise" : "counter-clockwise");
        Core::SmartPointer<Pisces2> fish = Spawn<Pisces2>("Pisces2Instance", 0.0f, 400.0f);
        ASSERT_NE(fish, nullptr);
        fish->Clockwise = row.clockwise;
        std::vector<std::pair<float, float>> legs;
        // Ends once all five legs were seen. The bound of 400 calls keeps a fish that stops
        // turning from looping on, and the shorter list then fails the comparison.
        for (int call = 0; call < 400 && legs.size() < row.legs.size(); ++call) {
            fish->GameUpdate();
            const std::pair<float, float> leg(fish->Heading().x, fish->Heading().y);
            // A leg is listed when it differs from the last one, so the many calls along one side
            // count once.
            if (legs.empty() || legs.back() != leg)
                legs.push_back(leg);
            // An edge is seen one step beyond it at most.
            EXPECT_LE(std::fabs(fish->GetPositionX()), 255.0f);
            EXPECT_LE(std::fabs(fish->GetPositionY()), 400.0f);
        }
        EXPECT_EQ(legs, row.legs);
        fish->Quarrow::GameObject::Destroy();
    }
}

// Pisces1 fires every 61 calls and Pisces2 every 31. The elite keeps the same 31 counts but runs
// through two in a frame: shots due on counts 1, 32, 63 and 94 fall in frames 1, 16, 32 and 47,
// which is why its gaps change between 15 and 16.
TEST_F(PiscesKinds, EachKindFiresAimedShotsFromItsFirstFrameAtItsPace) {
    Core::SmartPointer<Pisces1> small = Spawn<Pisces1>("Pisces1Instance", 100.0f, 0.0f);
    Core::SmartPointer<Pisces2> middle = Spawn<Pisces2>("Pisces2Instance", -100.0f, 0.0f);
    Core::SmartPointer<PiscesElite> elite = Spawn<PiscesElite>("PiscesEliteInstance", 0.0f, 400.0f);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(middle, nullptr);
    ASSERT_NE(elite, nullptr);
    const struct {
        const char* kind;
        std::function<void()> step;
        int calls;
        std::vector<int> firing;
        float muzzleDrop;
        // The kinds turn their bullets with different factors: 57.29578 for the two smaller ones
        // and 180 / 3.14, about 57.3248, for the elite. The rotation is compared exactly, so the
        // factors cannot be exchanged.
        double degreesPerRadian;
        float speed;
    } cases[] = {
        {"Pisces1", [&] { small->GameUpdate(); }, 130, {1, 62, 123}, 10.0f, 57.29578, 4.0f},
        {"Pisces2", [&] { middle->GameUpdate(); }, 70, {1, 32, 63}, 20.0f, 57.29578, 4.0f},
        // On its ellipse the elite's counter runs twice a frame.
        {"PiscesElite", [&] { elite->Update(kFrame); }, 47, {1, 16, 32, 47}, 30.0f, 180.0 / 3.14, 8.0f},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.kind);
        // Earlier rows leave their bullets lying, so a new shot shows as a larger count and not
        // merely as a list that is not empty.
        const size_t before = Bullets().size();
        EXPECT_EQ(FiringCalls(row.step, row.calls), row.firing);
        const std::vector<BulletBlueSmall*> bullets = Bullets();
        ASSERT_GT(bullets.size(), before);
        const BulletBlueSmall& last = *bullets.back();
        EXPECT_EQ(last.Speed, row.speed);
        const Math::Vector2D aim = last.Direction;
        // The direction has length 1, so the bullet's Speed alone says how far it goes in a frame.
        EXPECT_NEAR(aim.x * aim.x + aim.y * aim.y, 1.0f, 1e-5f);
        EXPECT_EQ(last.GetRotationAngle(),
                  static_cast<float>(std::atan2(static_cast<double>(aim.y), static_cast<double>(aim.x)) *
                                         row.degreesPerRadian -
                                     270.0));
        // Aimed from where it was placed, below the fish, at the parked ship.
        const float fromX = last.GetPositionX();
        const float fromY = last.GetPositionY();
        const float towardsX = ship->GetPositionX() - fromX;
        // Adding the muzzle drop gives the height of the fish itself: the bullet is placed below
        // it, but the aim is taken from its middle.
        const float towardsY = ship->GetPositionY() - (fromY + row.muzzleDrop);
        const float length = std::sqrt(towardsX * towardsX + towardsY * towardsY);
        EXPECT_NEAR(aim.x, towardsX / length, 1e-4f);
        EXPECT_NEAR(aim.y, towardsY / length, 1e-4f);
    }
    // The elite's last shot left in its last frame, after it had moved.
    const std::vector<BulletBlueSmall*> bullets = Bullets();
    // The 47 calls end on a firing call, so the elite has not moved since the shot. A bullet
    // placed before the move would lie at the elite's previous point.
    EXPECT_EQ(bullets.back()->GetPositionX(), elite->GetPositionX());
    EXPECT_EQ(bullets.back()->GetPositionY(), elite->GetPositionY() - 30.0f);
}

// Uses two elites because the start height decides: from y 400 the first update already enters the
// ellipse, from y 200 it does not and the elite sinks by 5.
TEST_F(PiscesKinds, APiscesEliteDescendsUntilY350ThenJumpsOntoItsEllipse) {
    Core::SmartPointer<PiscesElite> low = Spawn<PiscesElite>("PiscesEliteInstance", 100.0f, 200.0f);
    Core::SmartPointer<PiscesElite> high = Spawn<PiscesElite>("PiscesEliteInstance", 0.0f, 400.0f);
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    low->Update(kFrame);
    EXPECT_EQ(low->Entered, 0);
    // A copy begins with angle 1, so 0 here shows that an update outside the ellipse changes the
    // angle too.
    EXPECT_EQ(low->Angle, 0.0f);
    EXPECT_EQ(low->GetPositionX(), 100.0f);
    EXPECT_EQ(low->GetPositionY(), 195.0f);

    high->Update(kFrame);
    // The angle runs at 2 a second: one frame takes it from 1 to about 1.0333.
    const float angle = 1.0f + 2.0f * kFrame;
    EXPECT_EQ(high->Entered, 1);
    EXPECT_EQ(high->Angle, angle);
    // The place comes from the angle alone, so the elite jumps: from (0, 400) to about (128,
    // 300.7), that is 250 x cos(1.0333) and 350 x sin(1.0333).
    EXPECT_EQ(high->GetPositionX(), static_cast<float>(250.0 * std::cos(static_cast<double>(angle))));
    EXPECT_EQ(high->GetPositionY(), static_cast<float>(350.0 * std::sin(static_cast<double>(angle))));
    // The facing is taken from (-sin, cos) of the angle, without the 250 and 350 that stretch the
    // path.
    EXPECT_EQ(high->GetRotationAngle(),
              Facing(-std::sin(static_cast<double>(angle)), std::cos(static_cast<double>(angle))));
    // Once entered it stays on the ellipse below y 350.
    for (int call = 0; call < 30; ++call)
        high->Update(kFrame);
    EXPECT_EQ(high->Entered, 1);
    // Compared with a small tolerance, as the angle is summed up frame by frame and each addition
    // rounds.
    EXPECT_NEAR(high->Angle, angle + 30.0f * 2.0f * kFrame, 1e-4f);
}

// The angle goes on while place and fire are held, so the ice does not delay the elite on its
// round; it costs the points in between.
TEST_F(PiscesKinds, APiscesEliteHeldInIceStandsStillButJumpsOnAlongItsEllipseWhenFreed) {
    Core::SmartPointer<PiscesElite> elite = Spawn<PiscesElite>("PiscesEliteInstance", 0.0f, 400.0f);
    ASSERT_NE(elite, nullptr);
    elite->Update(kFrame);
    const float startAngle = elite->Angle;
    const float x = elite->GetPositionX();
    const float y = elite->GetPositionY();
    const size_t bullets = Bullets().size();
    elite->Frozen = 1;
    // 180 frames at 2 / 60 each advance the angle by 6, almost a full round of about 6.28.
    for (int call = 0; call < 180; ++call)
        elite->Update(kFrame);
    EXPECT_EQ(elite->GetPositionX(), x);
    EXPECT_EQ(elite->GetPositionY(), y);
    EXPECT_EQ(Bullets().size(), bullets);
    EXPECT_NEAR(elite->Angle - startAngle, 6.0f, 1e-3f);

    elite->Frozen = 0;
    // The first free frame puts the elite at the point of the advanced angle, not one step on from
    // where it was held.
    elite->Update(kFrame);
    EXPECT_NEAR(elite->Angle - startAngle, 6.0f + 2.0f * kFrame, 1e-3f);
    EXPECT_EQ(elite->GetPositionX(), static_cast<float>(250.0 * std::cos(static_cast<double>(elite->Angle))));
    EXPECT_EQ(elite->GetPositionY(), static_cast<float>(350.0 * std::sin(static_cast<double>(elite->Angle))));
}

// Needs whole frames, because the pause acts when the layer steps its sprites and a direct
// GameUpdate from the test would not show it.
TEST_F(PiscesKinds, WhilePausedOnlyTheEliteCirclesAndFiresAndItsBulletsWait) {
    Core::SmartPointer<PiscesElite> elite = Spawn<PiscesElite>("PiscesEliteInstance", 0.0f, 400.0f);
    Core::SmartPointer<Pisces1> small = Spawn<Pisces1>("Pisces1Instance", 100.0f, 0.0f);
    Core::SmartPointer<Pisces2> middle = Spawn<Pisces2>("Pisces2Instance", -100.0f, 0.0f);
    ASSERT_NE(elite, nullptr);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(middle, nullptr);
    harness->Step();  // join the layer and act once
    BSprite::Paused = 1;
    // One paused frame passes before anything is read, so the positions noted below were taken
    // with the pause already in force.
    harness->Step();
    const float angle = elite->Angle;
    const float smallY = small->GetPositionY();
    const float middleX = middle->GetPositionX();
    const std::vector<BulletBlueSmall*> before = Bullets();
    ASSERT_FALSE(before.empty());
    const float bulletX = before.front()->GetPositionX();
    const float bulletY = before.front()->GetPositionY();

    // 20 frames advance the angle by about 0.67, above the 0.5 asked for, and are longer than the
    // elite's gap of 15 or 16 frames, so at least one shot falls into them.
    harness->Step(20);
    EXPECT_GT(elite->Angle, angle + 0.5f);
    EXPECT_EQ(elite->GetPositionX(), static_cast<float>(250.0 * std::cos(static_cast<double>(elite->Angle))));
    EXPECT_GT(Bullets().size(), before.size());
    EXPECT_EQ(small->GetPositionY(), smallY);
    EXPECT_EQ(middle->GetPositionX(), middleX);
    // A bullet fired earlier stays where it was, so the pause holds the shots although it does not
    // hold the elite that fires them.
    EXPECT_EQ(before.front()->GetPositionX(), bulletX);
    EXPECT_EQ(before.front()->GetPositionY(), bulletY);
}

TEST_F(PiscesKinds, EachKindDiesOnceIntoItsDeathSpriteWhereItStoodTurnedAsItWas) {
    Core::SmartPointer<Pisces1> small = Spawn<Pisces1>("Pisces1Instance", 100.0f, -20.0f);
    Core::SmartPointer<Pisces2> middle = Spawn<Pisces2>("Pisces2Instance", -100.0f, 30.0f);
    Core::SmartPointer<PiscesElite> elite = Spawn<PiscesElite>("PiscesEliteInstance", 0.0f, 400.0f);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(middle, nullptr);
    ASSERT_NE(elite, nullptr);
    small->SetRotationAngle(35.0f);
    middle->SetRotationAngle(-80.0f);
    // One update puts the elite on its ellipse, so the facing noted in the table below is that of
    // the place where it dies.
    elite->Update(kFrame);
    const struct {
        Enemy* fish;
        const char* deathTemplate;
        float rotation;
    } cases[] = {
        {small.Get(), "Pisces1DeathInstance", 35.0f},
        {middle.Get(), "Pisces2DeathInstance", -80.0f},
        {elite.Get(), "PiscesEliteDeathInstance", elite->OrbitFacing()},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.deathTemplate);
        const int score = Score();
        // Damage equal to the health brings it to exactly 0 and so destroys the fish. The direct
        // destroy after it must add neither points nor a second death sprite.
        row.fish->TakeDamage(row.fish->HP);
        row.fish->Destroy();
        EXPECT_TRUE(Gone(*row.fish));
        EXPECT_EQ(Score(), score + row.fish->Points);
        std::vector<BSprite*> deaths;
        for (BSprite* death : All<BSprite>(row.deathTemplate)) {
            // A death sprite keeps the name of its template, so the list holds the template as
            // well and has to be sorted by the mark.
            if (death->IsTemplate == 0)
                deaths.push_back(death);
        }
        ASSERT_EQ(deaths.size(), 1u);
        // The fish can still be asked for its place, as the smart pointers above hold it beyond
        // its removal.
        EXPECT_EQ(deaths.front()->GetPositionX(), row.fish->GetPositionX());
        EXPECT_EQ(deaths.front()->GetPositionY(), row.fish->GetPositionY());
        EXPECT_EQ(deaths.front()->GetRotationAngle(), row.rotation);
    }
}

// The two offspring start at the same point and are told apart by their way: the first keeps the
// usual one, the second takes the other, so that they part at once.
TEST_F(PiscesKinds, DeathSpritesSplitOnceIntoTwoOffspringTheSecondMirrored) {
    const struct {
        const char* fishTemplate;
        const char* deathTemplate;
        const std::string* offspringName;
        // Whether an offspring takes the other way: diving, or counter-clockwise.
        std::function<bool(const Enemy&)> otherWay;
    } cases[] = {
        {"Pisces2Instance", "Pisces2DeathInstance", &ID_Pisces1,
         [](const Enemy& fish) { return dynamic_cast<const Pisces1&>(fish).MovingDown != 0; }},
        {"PiscesEliteInstance", "PiscesEliteDeathInstance", &ID_Pisces2,
         [](const Enemy& fish) { return dynamic_cast<const Pisces2&>(fish).Clockwise == 0; }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.fishTemplate);
        Core::SmartPointer<Enemy> fish = Spawn<Enemy>(row.fishTemplate, 60.0f, -100.0f);
        ASSERT_NE(fish, nullptr);
        fish->Destroy();
        std::vector<BSprite*> deaths;
        for (BSprite* death : All<BSprite>(row.deathTemplate)) {
            if (death->IsTemplate == 0)
                deaths.push_back(death);
        }
        ASSERT_EQ(deaths.size(), 1u);
        // Held by a smart pointer, because the sprite is still asked and destroyed once more after
        // the layer has let it go.
        Core::SmartPointer<BSprite> death = deaths.front();
        // The split belongs to the end of the death sprite, not to the death of the fish, so there
        // must be no offspring yet.
        EXPECT_TRUE(All<Enemy>(*row.offspringName).empty());
        // Runs the animation to its end in whole frames and stops as soon as the sprite goes. The
        // offspring have not acted by then, which is why their places can be compared exactly.
        for (int step = 0; step < 100 && !Gone(*death); ++step)
            harness->Step();
        ASSERT_TRUE(Gone(*death));
        const std::vector<Enemy*> offspring = All<Enemy>(*row.offspringName);
        ASSERT_EQ(offspring.size(), 2u);
        for (const Enemy* young : offspring) {
            EXPECT_EQ(young->GetPositionX(), 60.0f);
            EXPECT_EQ(young->GetPositionY(), -100.0f);
            EXPECT_EQ(young->IsTemplate, 0);
        }
        // The order matters here: the list's first entry must be the one that goes the usual way.
        // The casts are to references, so an offspring of another type would throw instead of
        // passing.
        EXPECT_FALSE(row.otherWay(*offspring[0]));
        EXPECT_TRUE(row.otherWay(*offspring[1]));
        // A second destroy finds it gone.
        death->Destroy();
        harness->Step();
        EXPECT_EQ(All<Enemy>(*row.offspringName).size(), 2u);
        // Removes the offspring before the next row, which looks for a fresh family.
        ClearTheField();
    }
}

// One elite of 800, two Pisces2 of 400 and four Pisces1 of 200 give 800 in each generation, 2400
// together.
TEST_F(PiscesKinds, AWholeEliteFamilyYields2400Points) {
    const int score = Score();
    Core::SmartPointer<PiscesElite> elite = Spawn<PiscesElite>("PiscesEliteInstance", 0.0f, 100.0f);
    ASSERT_NE(elite, nullptr);
    elite->Destroy();
    // Each generation's deaths split at once, then that generation dies.
    const struct {
        const char* deathTemplate;
        const std::string* offspringName;
        size_t count;
    } generations[] = {
        {"PiscesEliteDeathInstance", &ID_Pisces2, 2},
        {"Pisces2DeathInstance", &ID_Pisces1, 4},
        {"Pisces1DeathInstance", nullptr, 0},
    };
    for (const auto& generation : generations) {
        SCOPED_TRACE(generation.deathTemplate);
        // Walks over a list made before the loop, so offspring added by the destroys inside it do
        // not disturb the walk. Destroying the sprite directly splits it without waiting for its
        // animation.
        for (BSprite* death : All<BSprite>(generation.deathTemplate)) {
            if (death->IsTemplate == 0)
                death->Destroy();
        }
        // The smallest kind has no offspring: its death sprite is destroyed like the others, and
        // the family ends there.
        if (!generation.offspringName)
            continue;
        const std::vector<Enemy*> offspring = All<Enemy>(*generation.offspringName);
        EXPECT_EQ(offspring.size(), generation.count);
        for (Enemy* young : offspring) {
            young->Destroy();
            // The second destroy must yield nothing. If it scored again, the total would pass
            // 2400.
            young->Destroy();
        }
    }
    EXPECT_EQ(Score(), score + 2400);
}

// Takes away one link at a time: a death template, then an offspring template, then the bullet,
// then the ship. What does not depend on the missing one has to go on.
TEST_F(PiscesKinds, AMissingTemplateOrShipSkipsOnlyItsStep) {
    const struct {
        const char* missing;
        const char* fishTemplate;
        int points;
    } deaths[] = {
        {"Pisces1DeathInstance", "Pisces1Instance", 200},
        {"Pisces2DeathInstance", "Pisces2Instance", 400},
        {"PiscesEliteDeathInstance", "PiscesEliteInstance", 800},
    };
    for (const auto& row : deaths) {
        SCOPED_TRACE(row.missing);
        Rename(layer->FindGameObject<BSprite>(row.missing), std::string(row.missing) + "Away");
        const int score = Score();
        Core::SmartPointer<Enemy> fish = Spawn<Enemy>(row.fishTemplate, 0.0f, 0.0f);
        ASSERT_NE(fish, nullptr);
        fish->Destroy();
        // The points are given even when no death sprite can be placed.
        EXPECT_EQ(Score(), score + row.points);
        EXPECT_TRUE(All<BSprite>(row.missing).empty());
        // Exactly one object under the new name is the renamed template itself, so no copy was
        // made from it either.
        EXPECT_EQ(All<BSprite>(std::string(row.missing) + "Away").size(), 1u);
    }
    // The names have to be back before the next part, which spawns these same death sprites from
    // their templates.
    renames.Restore();

    const struct {
        const char* missing;
        const char* deathTemplate;
        const std::string* offspringName;
    } splits[] = {
        {"Pisces1Instance", "Pisces2DeathInstance", &ID_Pisces1},
        {"Pisces2Instance", "PiscesEliteDeathInstance", &ID_Pisces2},
    };
    for (const auto& row : splits) {
        SCOPED_TRACE(row.missing);
        Rename(layer->FindGameObject<BSprite>(row.missing), std::string(row.missing) + "Away");
        // Spawned directly, without a fish dying first, so the split is tested by itself. The
        // sprite must still go, although it has nothing to split into.
        Core::SmartPointer<BSprite> death = Spawn<BSprite>(row.deathTemplate, 0.0f, 0.0f);
        ASSERT_NE(death, nullptr);
        death->Destroy();
        EXPECT_TRUE(Gone(*death));
        EXPECT_TRUE(All<Enemy>(*row.offspringName).empty());
    }
    renames.Restore();

    // Without bullets the fish still moves; without a ship it places an
    // unaimed bullet every frame.
    Rename(layer->FindGameObject<BSprite>("BulletBlueSmallInstance"), "BulletBlueSmallInstanceAway");
    Core::SmartPointer<Pisces1> small = Spawn<Pisces1>("Pisces1Instance", 0.0f, 0.0f);
    ASSERT_NE(small, nullptr);
    small->GameUpdate();
    // One climbing step of 5 from y 0: the missing bullet template stops the shot but not the
    // movement in the same call.
    EXPECT_EQ(small->GetPositionY(), 5.0f);
    EXPECT_TRUE(Bullets().empty());
    renames.Restore();

    Rename(ship, "ShipAway");
    // The same fish was already stepped once above, so its firing state is set back by hand and
    // the count of shots starts afresh.
    small->FireCounter = 0;
    small->FireNow = 0;
    small->FireInterval = 0;
    EXPECT_EQ(FiringCalls([&] { small->GameUpdate(); }, 3), (std::vector<int>{1, 2, 3}));
    // Still set after the third bullet, which fits a shot on every call instead of one every 61.
    EXPECT_EQ(small->FireNow, 1);
}

}  // namespace
