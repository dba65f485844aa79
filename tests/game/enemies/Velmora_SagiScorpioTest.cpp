// The archer and circling kinds of the later stages on a played second
// stage: their numbers, each kind's movement and firing cycle, what a black
// hole's pull and the pause leave them, their death sprites, and what they
// do when the ship or a template is missing. Steps are called directly, one
// call being one frame, except where the pause or the layer's passes matter.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Core_Random.h"
#include "FieldTestSupport.h"
#include "Quarrow_Random.h"
#include "Velmora_BlackHole.h"
#include "Velmora_BulletArrow.h"
#include "Velmora_Identifiers.h"
#include "Velmora_Sagi.h"
#include "Velmora_Sagi2.h"
#include "Velmora_SagiElite.h"
#include "Velmora_Scorpio.h"
#include "Velmora_ScorpioElite.h"
#include "Velmora_SpriteDeath.h"
#include "Velmora_TextScore.h"

namespace {

// Seconds handed to Update when a test calls it by hand. The gate test also expects the elite's
// Clock to equal exactly this value after one such call.
constexpr float kArrowFrame = 1.0f / 60.0f;

// Every arrow colour's copy bears the arrow kind's one identifier.
const std::string& ArrowName() { return ID_BulletYellowArrow; }

float AimRotation(float x, float y) {
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)) * 180.0 / 3.14 - 270.0);
}

// Most tests spawn a copy, drive it with GameUpdate through FiringCalls and read the arrows back
// from the field. Tests about the gates call Update, and those about joining or leaving the layer
// use harness->Step, so the three ways of advancing a frame are not interchangeable.
class SagiScorpio : public VelmoraTest::SecondStageFieldSuite {
protected:
    void SetUp() override {
        SecondStageFieldSuite::SetUp();
        ClearTheField();
        // A fixed seed makes each test start from the same random sequence, whichever tests ran
        // before it.
        Core::SeedRand(1);
    }

    std::vector<BulletArrow*> Arrows() const { return All<BulletArrow>(ArrowName()); }

    // The calls (from 1) in which the enemy added arrows.
    std::vector<int> FiringCalls(Enemy& enemy, int calls) {
        // The arrow count before the first call is the baseline, so arrows left from earlier in a
        // test are not reported. A call that adds several arrows is listed once: a fan of five on
        // call 5 yields just 5. Call numbers restart at 1 on each use, so a later result is
        // relative to the calls already made.
        std::vector<int> firing;
        size_t count = Arrows().size();
        for (int call = 1; call <= calls; ++call) {
            enemy.GameUpdate();
            const size_t now = Arrows().size();
            if (now != count)
                firing.push_back(call);
            count = now;
        }
        return firing;
    }

    // The normalised vector from a point to the ship.
    Math::Vector2D ToShip(float x, float y) const {
        // Measured from the point passed in, so callers give the enemy's own position at the
        // moment of firing and not the arrow's, which is offset from it.
        Math::Vector2D towards(ship->GetPositionX() - x, ship->GetPositionY() - y);
        towards.Normalize();
        return towards;
    }

    // The live copies of a death template (they keep the template's name).
    std::vector<SpriteDeath*> DeathSprites(const std::string& templateName) const {
        std::vector<SpriteDeath*> live;
        for (SpriteDeath* sprite : All<SpriteDeath>(templateName)) {
            // The search by name returns the template along with its copies; leaving it in would
            // make every count one too high.
            if (sprite->IsTemplate == 0)
                live.push_back(sprite);
        }
        return live;
    }

    // A black hole standing still 150 to the right: it pulls without hurting.
    Core::SmartPointer<BlackHole> StillBlackHoleBeside(const Enemy& enemy) {
        // Spawn may yield null, which is passed on, so the caller has to check the result before
        // using it.
        Core::SmartPointer<BlackHole> hole =
            Spawn<BlackHole>("BlackHoleInstance", enemy.GetPositionX() + 150.0f, enemy.GetPositionY());
        if (hole) {
            hole->IsTemplate = 1;
            hole->Play(false);
        }
        return hole;
    }
};

TEST_F(SagiScorpio, EachKindsCopyTakesItsNumbersAndName) {
    const struct {
        const char* templateName;
        const char* className;
        // Sagi and Sagi2 share one identifier, so the class name is what tells their copies apart
        // in this table.
        const std::string* name;
        double hp;
        int drop;
        double contact;
        int points;
    } kinds[] = {
        {"SagiInstance", "Sagi", &ID_Sagi, 25.0, 30, 5.0, 200},
        {"Sagi2Instance", "Sagi2", &ID_Sagi, 25.0, 30, 5.0, 200},
        {"SagiEliteInstance", "SagiElite", &ID_SagiElite, 75.0, 30, 5.0, 500},
        {"ScorpioInstance", "Scorpio", &ID_SCORPIO, 50.0, 30, 5.0, 400},
        {"ScorpioEliteInstance", "ScorpioElite", &ID_ScorpioElite, 75.0, 70, 10.0, 800},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.templateName);
        const auto* original = layer->FindGameObject<Enemy>(kind.templateName);
        ASSERT_NE(original, nullptr);
        Core::SmartPointer<Enemy> copy = original->Clone();
        EXPECT_STREQ(copy->GetClassName(), kind.className);
        EXPECT_EQ(copy->GetName(), *kind.name);
        EXPECT_EQ(copy->IsTemplate, 0);
        EXPECT_EQ(copy->HP, kind.hp);
        EXPECT_EQ(copy->MaxHP, kind.hp);
        EXPECT_EQ(copy->DropChance, kind.drop);
        EXPECT_EQ(copy->ContactDamage, kind.contact);
        EXPECT_EQ(copy->Points, kind.points);
        // A copy of a hurt copy starts afresh.
        copy->HP = 3.0;
        // The second clone is taken from a copy at 3 HP and must still have the kind's full HP, so
        // cloning may not carry over the current value.
        Core::SmartPointer<Enemy> again = copy->Clone();
        EXPECT_EQ(again->HP, kind.hp);
    }
}

TEST_F(SagiScorpio, ASagiDescends147ThenAimsAndShootsOnItsEightiethFrame) {
    Quarrow::Sound* bow = FindSound("sound_sagi");
    ASSERT_NE(bow, nullptr);
    // Clears the sound's source first, so that a non-null source later proves that this shot
    // played it.
    Silence(*bow);
    Core::SmartPointer<Sagi> sagi = Spawn<Sagi>("SagiInstance", -200.0f, 400.0f);
    ASSERT_NE(sagi, nullptr);
    // An odd starting angle, so that the 0 expected after the descent shows the Sagi turned itself
    // upright.
    sagi->SetRotationAngle(33.0f);

    // The descent takes 49 calls of 3 units: 49 * 3 = 147, from 400 down to 253. Whole steps like
    // these are exact in float, so plain equality is enough.
    EXPECT_TRUE(FiringCalls(*sagi, 49).empty());
    EXPECT_EQ(sagi->GetPositionY(), 400.0f - 147.0f);
    EXPECT_EQ(sagi->GetRotationAngle(), 0.0f);
    EXPECT_EQ(sagi->FireFlag, 0);

    // Calls 50 to 79: the Sagi stands at 253, turns to the ship and raises FireFlag, but no arrow
    // leaves and the bow stays silent.
    EXPECT_TRUE(FiringCalls(*sagi, 30).empty());
    EXPECT_EQ(sagi->GetPositionY(), 253.0f);
    EXPECT_EQ(sagi->FireFlag, 1);
    const float towardsX = ship->GetPositionX() + 200.0f;
    const float towardsY = ship->GetPositionY() - 253.0f;
    EXPECT_EQ(sagi->GetRotationAngle(), AimRotation(towardsX, towardsY));
    EXPECT_EQ(bow->GetSource(), nullptr);

    // Call 80 shoots and puts both the counter and the flag back to 0, which starts the next
    // cycle.
    EXPECT_EQ(FiringCalls(*sagi, 1), std::vector<int>{1});
    EXPECT_EQ(sagi->StepCounter, 0);
    EXPECT_EQ(sagi->FireFlag, 0);
    EXPECT_NE(bow->GetSource(), nullptr);
    ASSERT_EQ(Arrows().size(), 1u);
    const BulletArrow& arrow = *Arrows().back();
    // The aim is taken from the Sagi's own position at y 253, although the arrow starts 10 lower
    // at 243. Using the arrow's position would give a slightly different direction and fail the
    // exact comparison.
    const Math::Vector2D aim = ToShip(-200.0f, 253.0f);
    EXPECT_EQ(arrow.GetPositionX(), -200.0f);
    EXPECT_EQ(arrow.GetPositionY(), 243.0f);
    EXPECT_EQ(arrow.Direction.x, aim.x);
    EXPECT_EQ(arrow.Direction.y, aim.y);
    EXPECT_EQ(arrow.Speed, 10.0f);
    EXPECT_EQ(arrow.GetRotationAngle(), AimRotation(aim.x, aim.y));

    // The next cycle descends again and shoots 80 frames later.
    EXPECT_EQ(FiringCalls(*sagi, 80), std::vector<int>{80});
    EXPECT_EQ(sagi->GetPositionY(), 253.0f - 147.0f);
}

TEST_F(SagiScorpio, ASagi2CrossesFromTheHalfItWasPlacedInWithTheSagiCycle) {
    const struct {
        float x;
        float rotation;
        float step;
    } cases[] = {
        {390.0f, 270.0f, -3.0f},
        {-390.0f, 90.0f, 3.0f},
        {0.0f, 90.0f, 3.0f},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.x);
        Core::SmartPointer<Sagi2> sagi = Spawn<Sagi2>("Sagi2Instance", row.x, 150.0f);
        ASSERT_NE(sagi, nullptr);
        EXPECT_EQ(sagi->GetName(), ID_Sagi);
        harness->Step();  // joins the layer, acts once
        EXPECT_EQ(sagi->GetRotationAngle(), row.rotation);
        EXPECT_EQ(sagi->GetPositionX(), row.x + row.step);
        // The layer step above was the first frame of the cycle, so the shot on the 80th frame is
        // call 79 here.
        EXPECT_EQ(FiringCalls(*sagi, 79), std::vector<int>{79});
        // The crossing lasts 49 of the 80 frames, like the Sagi's descent: from 390 it ends at 390
        // - 147 = 243, from -390 at -243.
        EXPECT_EQ(sagi->GetPositionX(), row.x + 49.0f * row.step);
        EXPECT_EQ(sagi->GetPositionY(), 150.0f);
        // The qualified call skips the enemy's own Destroy, which would add points and leave a
        // death sprite, and just takes the object off the field.
        sagi->Quarrow::GameObject::Destroy();
    }
}

TEST_F(SagiScorpio, ASagiEliteZigzagsTurningAtPlusMinus325Inclusive) {
    const struct {
        float x;
        uint8_t movingLeft;
        float nextX;
        uint8_t nextMovingLeft;
    } cases[] = {
        {325.0f, 0, 320.0f, 1},  {324.0f, 0, 329.0f, 0},   {330.0f, 0, 325.0f, 1},
        {-325.0f, 1, -320.0f, 0}, {-324.0f, 1, -329.0f, 1}, {0.0f, 1, -5.0f, 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.x);
        Core::SmartPointer<SagiElite> elite = Spawn<SagiElite>("SagiEliteInstance", row.x, 200.0f);
        ASSERT_NE(elite, nullptr);
        elite->MovingLeft = row.movingLeft;
        elite->GameUpdate();
        EXPECT_EQ(elite->GetPositionX(), row.nextX);
        EXPECT_EQ(elite->MovingLeft, row.nextMovingLeft);
        EXPECT_EQ(elite->XLimit, 325);
        EXPECT_EQ(elite->GetPositionY(), 200.0f);  // the clock still at 0
        elite->Quarrow::GameObject::Destroy();
    }
    // It bobs by twice 2 sin(pi t).
    Core::SmartPointer<SagiElite> elite = Spawn<SagiElite>("SagiEliteInstance", 0.0f, 200.0f);
    // Half a second is the top of the sine: 2 * 2 * sin(pi / 2) = 4, which gives 204. The
    // tolerance allows for float rounding in the sine.
    elite->Clock = 0.5f;
    elite->GameUpdate();
    EXPECT_NEAR(elite->GetPositionY(), 204.0f, 1e-4f);
    // The elite turns after it has moved, so the aim is measured from its new place at (5, 204),
    // not from where it was spawned.
    EXPECT_EQ(elite->GetRotationAngle(), AimRotation(ship->GetPositionX() - 5.0f, ship->GetPositionY() - 204.0f));
}

TEST_F(SagiScorpio, ASagiEliteFiresEvery31FramesItsBlueAndYellowArrowsWidenedAndNarrowed) {
    Core::SmartPointer<SagiElite> elite = Spawn<SagiElite>("SagiEliteInstance", -100.0f, 200.0f);
    ASSERT_NE(elite, nullptr);
    EXPECT_EQ(FiringCalls(*elite, 30), std::vector<int>{});
    // Read before the firing call, because the elite shoots from where it stands and moves
    // afterwards in the same call. After 30 steps of 5 from -100 it stands at x 50, so the arrows
    // start at 50, 65 and 35.
    const float x = elite->GetPositionX();
    const float y = elite->GetPositionY();
    EXPECT_EQ(FiringCalls(*elite, 1), std::vector<int>{1});
    const std::vector<BulletArrow*> arrows = Arrows();
    ASSERT_EQ(arrows.size(), 3u);
    const Math::Vector2D aim = ToShip(x, y);
    const struct {
        const char* colour;
        float x;
        float directionX;
    } expected[] = {
        {"red", x, aim.x},
        {"blue", x + 15.0f, 1.2f * aim.x},
        {"yellow", x - 15.0f, 0.8f * aim.x},
    };
    // The arrows come back in the order they were fired, red, blue, yellow, and the index relies
    // on that.
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(expected[index].colour);
        const BulletArrow& arrow = *arrows[index];
        EXPECT_EQ(arrow.GetPositionX(), expected[index].x);
        EXPECT_EQ(arrow.GetPositionY(), y - 15.0f);
        EXPECT_EQ(arrow.Direction.x, expected[index].directionX);
        EXPECT_EQ(arrow.Direction.y, aim.y);
        EXPECT_EQ(arrow.Speed, 10.0f);
        EXPECT_EQ(arrow.GetRotationAngle(), AimRotation(expected[index].directionX, aim.y));
    }
    EXPECT_EQ(elite->FireFlag, 0);
    // The firing call puts the counter back to 0, so the next volley again needs 30 counting calls
    // and a 31st to shoot.
    EXPECT_EQ(FiringCalls(*elite, 31), std::vector<int>{31});
}

TEST_F(SagiScorpio, WhilePausedOnlyTheSagiEliteMovesAndFiresAndItsArrowsWait) {
    Core::SmartPointer<SagiElite> elite = Spawn<SagiElite>("SagiEliteInstance", 0.0f, 200.0f);
    Core::SmartPointer<Sagi> sagi = Spawn<Sagi>("SagiInstance", -200.0f, 300.0f);
    ASSERT_NE(elite, nullptr);
    ASSERT_NE(sagi, nullptr);
    harness->Step();
    const float eliteX = elite->GetPositionX();
    // A full counter makes the very next step fire, so the volley falls inside the pause.
    elite->FireCounter = elite->FireInterval;
    // The flag is shared by all sprites, so setting it once holds the Sagi and the arrows and
    // would hold the elite too if it obeyed it.
    BSprite::Paused = 1;

    harness->Step();
    EXPECT_EQ(elite->GetPositionX(), eliteX + 5.0f);
    const std::vector<BulletArrow*> arrows = Arrows();
    ASSERT_EQ(arrows.size(), 3u);
    std::vector<Math::Point2D> placed;
    for (const BulletArrow* arrow : arrows)
        placed.push_back(arrow->GetPosition());

    harness->Step(3);
    // Four paused steps of 5 in all. The volley reset the counter on the first of them, so it has
    // counted to 3 since.
    EXPECT_EQ(elite->GetPositionX(), eliteX + 20.0f);
    EXPECT_EQ(elite->FireCounter, 3);
    for (size_t index = 0; index < arrows.size(); ++index) {
        EXPECT_FALSE(arrows[index]->IsDestroyRequested()) << index;
        EXPECT_EQ(arrows[index]->GetPositionX(), placed[index].x) << index;
        EXPECT_EQ(arrows[index]->GetPositionY(), placed[index].y) << index;
    }
    // One step of 3 from 300, taken before the pause; neither the position nor the counter has
    // changed during it.
    EXPECT_EQ(sagi->GetPositionY(), 297.0f);
    EXPECT_EQ(sagi->StepCounter, 1);

    // Play resumes: the arrows fly on.
    BSprite::Paused = 0;
    harness->Step();
    EXPECT_NE(arrows[0]->GetPositionY(), placed[0].y);
    EXPECT_EQ(sagi->StepCounter, 2);
}

TEST_F(SagiScorpio, TheSagiElitesOwnGateHoldsTemplatesObjectsOnTheirWayOutAndIce) {
    Core::SmartPointer<SagiElite> elite = Spawn<SagiElite>("SagiEliteInstance", 0.0f, 200.0f);
    ASSERT_NE(elite, nullptr);
    // The stage ended: it acts on.
    stage->Playing = 0;
    // Update is called directly, because the conditions checked here stand between it and the
    // elite's movement.
    elite->Update(kArrowFrame);
    EXPECT_EQ(elite->GetPositionX(), 5.0f);
    EXPECT_EQ(elite->Clock, kArrowFrame);
    stage->Playing = 1;

    // Ice holds the movement, the fire counter and the clock. The clock is compared further down,
    // after the next held update, and must still show the one frame that was let through.
    elite->Frozen = 1;
    elite->Update(kArrowFrame);
    EXPECT_EQ(elite->GetPositionX(), 5.0f);
    EXPECT_EQ(elite->FireCounter, 1);
    elite->Frozen = 0;

    elite->Quarrow::GameObject::Destroy();
    elite->Update(kArrowFrame);
    EXPECT_EQ(elite->GetPositionX(), 5.0f);
    EXPECT_EQ(elite->Clock, kArrowFrame);

    auto* original = layer->FindGameObject<SagiElite>("SagiEliteInstance");
    ASSERT_NE(original, nullptr);
    const float templateX = original->GetPositionX();
    original->Update(kArrowFrame);
    EXPECT_EQ(original->GetPositionX(), templateX);
    EXPECT_EQ(original->Clock, 0.0f);
}

TEST_F(SagiScorpio, AScorpioDescends5AFrameThenCirclesFiringEvery6Frames) {
    Quarrow::Sound* sting = FindSound("sound_scorpio");
    ASSERT_NE(sting, nullptr);
    Silence(*sting);
    Core::SmartPointer<Scorpio> scorpio = Spawn<Scorpio>("ScorpioInstance", 100.0f, 400.0f);
    ASSERT_NE(scorpio, nullptr);
    // Checked on every frame, so a change of speed on the way down is caught too. After 41 frames
    // the Scorpio is at 400 - 205 = 195.
    for (int frame = 1; frame <= 41; ++frame) {
        scorpio->GameUpdate();
        ASSERT_EQ(scorpio->GetPositionY(), 400.0f - 5.0f * static_cast<float>(frame)) << frame;
    }
    // The height is tested before the step: on frame 41 it was still at exactly 200, which is not
    // below the limit, so circling does not start until frame 42.
    EXPECT_EQ(scorpio->Circling, 0);
    EXPECT_TRUE(Arrows().empty());

    // First below 200: it circles from this frame on, one unit a frame.
    EXPECT_EQ(FiringCalls(*scorpio, 5), std::vector<int>{});
    EXPECT_EQ(scorpio->Circling, 1);
    // Five calls have lowered it by just 5, from 195 to 190, so the descent ends with one last
    // step.
    EXPECT_EQ(scorpio->GetPositionY(), 190.0f);
    EXPECT_EQ(FiringCalls(*scorpio, 1), std::vector<int>{1});
    EXPECT_NE(sting->GetSource(), nullptr);
    const BulletArrow& first = *Arrows().back();
    EXPECT_EQ(first.GetPositionX(), 100.0f);
    // The arrow starts 25 above the Scorpio's 190 and at the x it had before this call's movement.
    EXPECT_EQ(first.GetPositionY(), 215.0f);
    EXPECT_EQ(first.Speed, 5.0f);
    // With x first and -y second, atan2 measures the angle from straight down, positive towards
    // the right. About 14.32 degrees is a direction of roughly (0.247, -0.969).
    const double offDown = std::atan2(static_cast<double>(first.Direction.x), -static_cast<double>(first.Direction.y));
    EXPECT_NEAR(offDown * 180.0 / 3.14159265358979, 14.322088, 1e-4);
    EXPECT_EQ(first.GetRotationAngle(), AimRotation(first.Direction.x, first.Direction.y));
    EXPECT_EQ(scorpio->Direction.x, first.Direction.x);
    // The Scorpio moves along the same direction its arrow was given, one unit of it per call, so
    // it has shifted by about 0.247 so far.
    EXPECT_EQ(scorpio->GetPositionX(), 100.0f + first.Direction.x);

    EXPECT_EQ(FiringCalls(*scorpio, 12), (std::vector<int>{6, 12}));
    // The arrows fan out, each turned further counter-clockwise.
    const std::vector<BulletArrow*> arrows = Arrows();
    ASSERT_EQ(arrows.size(), 3u);
    // While the angle from straight down is under 90 degrees, a growing x means a turn further
    // counter-clockwise, so comparing x is enough.
    EXPECT_GT(arrows[1]->Direction.x, arrows[0]->Direction.x);
    EXPECT_GT(arrows[2]->Direction.x, arrows[1]->Direction.x);
}

TEST_F(SagiScorpio, AScorpioEliteFiresThreeFansJumpsAndFadesInWithoutFiring) {
    Quarrow::Sound* fanSound = FindSound("sound_scorpio_elite");
    ASSERT_NE(fanSound, nullptr);
    Silence(*fanSound);
    Core::SmartPointer<ScorpioElite> elite = Spawn<ScorpioElite>("ScorpioEliteInstance", 0.0f, 250.0f);
    ASSERT_NE(elite, nullptr);
    // The elite fires no fan until it is fully shown, so without this the first calls would go to
    // fading in.
    elite->SetOpacity(1.0f);
    EXPECT_EQ(FiringCalls(*elite, 15), (std::vector<int>{5, 10, 15}));
    EXPECT_NE(fanSound->GetSource(), nullptr);

    // The first fan: five arrows from above its centre, not aimed.
    const std::vector<BulletArrow*> arrows = Arrows();
    ASSERT_EQ(arrows.size(), 15u);
    // The x parts before normalising, in firing order, each with y = -1. For example (-0.5, -1)
    // becomes about (-0.447, -0.894), so all five arrows have the same length of direction and the
    // same speed.
    const float fanX[] = {0.0f, -0.25f, -0.5f, 0.5f, 0.25f};
    for (int index = 0; index < 5; ++index) {
        SCOPED_TRACE(index);
        const Math::Vector2D expected = Math::Vector2D(fanX[index], -1.0f).GetNormalized();
        EXPECT_EQ(arrows[index]->GetPositionX(), 0.0f);
        EXPECT_EQ(arrows[index]->GetPositionY(), 275.0f);
        EXPECT_EQ(arrows[index]->Direction.x, expected.x);
        EXPECT_EQ(arrows[index]->Direction.y, expected.y);
        EXPECT_EQ(arrows[index]->AimVector.x, expected.x);
        EXPECT_EQ(arrows[index]->Speed, 8.0f);
    }

    // Count 16: the jump, the y drawn first.
    Core::SeedRand(7);
    const int jumpY = Quarrow::RandomInt(150, 300);
    const int jumpX = Quarrow::RandomInt(-300, 300);
    Core::SeedRand(7);
    elite->GameUpdate();
    EXPECT_EQ(elite->GetPositionX(), static_cast<float>(jumpX));
    EXPECT_EQ(elite->GetPositionY(), static_cast<float>(jumpY));
    EXPECT_EQ(elite->GetOpacity(), 0.0f);
    EXPECT_EQ(elite->Ready, 0);
    EXPECT_EQ(elite->VolleyCounter, 0);

    // Fading in, it does not fire; once shown, the next series begins.
    int fadeFrames = 0;
    // The limit of 100 ends the loop if the opacity never reaches 1.
    while (elite->GetOpacity() < 1.0f && fadeFrames < 100) {
        EXPECT_TRUE(FiringCalls(*elite, 1).empty()) << fadeFrames;
        ++fadeFrames;
    }
    // Some 50 equal steps, about 0.02 each, lead from 0 to 1. Adding them up in float may fall
    // just short and need one more, hence the range.
    EXPECT_GE(fadeFrames, 50);
    EXPECT_LE(fadeFrames, 51);
    // Reaching full opacity does not set Ready at once; that happens in the calls that follow,
    // where the count to the next fan also starts from 0.
    EXPECT_EQ(elite->Ready, 0);
    EXPECT_EQ(FiringCalls(*elite, 6), std::vector<int>{5});
    EXPECT_EQ(elite->Ready, 1);
}

TEST_F(SagiScorpio, ScorpioEliteJumpsLandWithin300AcrossAndBetween150And300High) {
    Core::SmartPointer<ScorpioElite> elite = Spawn<ScorpioElite>("ScorpioEliteInstance", 0.0f, 250.0f);
    ASSERT_NE(elite, nullptr);
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        // Each jump leaves the opacity at 0, and a fading elite does not count, so it has to be
        // shown again for every seed.
        elite->SetOpacity(1.0f);
        // The next call makes the count 16, the one that jumps instead of firing.
        elite->VolleyCounter = 15;
        Core::SeedRand(seed);
        elite->GameUpdate();
        EXPECT_EQ(elite->VolleyCounter, 0) << seed;
        EXPECT_GE(elite->GetPositionX(), -300.0f) << seed;
        EXPECT_LE(elite->GetPositionX(), 300.0f) << seed;
        EXPECT_GE(elite->GetPositionY(), 150.0f) << seed;
        EXPECT_LE(elite->GetPositionY(), 300.0f) << seed;
    }
}

TEST_F(SagiScorpio, UnderABlackHolesPullOnlyTheSagiEliteAndTheScorpioActOnTheirOwn) {
    const struct {
        const char* templateName;
        // What its own step would change: (x, y) and the kind's counter.
        float moveX;
        float moveY;
        bool actsWhilePulled;
    } cases[] = {
        {"SagiInstance", 0.0f, -3.0f, false},
        {"Sagi2Instance", 3.0f, 0.0f, false},
        {"ScorpioEliteInstance", 0.0f, 0.0f, false},
        {"ScorpioInstance", 0.0f, -5.0f, true},
        {"SagiEliteInstance", 0.0f, 0.0f, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.templateName);
        Core::SmartPointer<Enemy> enemy = Spawn<Enemy>(row.templateName, -100.0f, 250.0f);
        ASSERT_NE(enemy, nullptr);
        enemy->Anchored = 1;  // pulled without being moved
        // Half opacity and a 45 degree turn are values that an own step would change: the
        // ScorpioElite would fade in further and a descending Sagi would turn to 0. Finding them
        // unchanged shows the step was skipped.
        enemy->SetOpacity(0.5f);
        enemy->SetRotationAngle(45.0f);
        Core::SmartPointer<BlackHole> hole = StillBlackHoleBeside(*enemy);
        ASSERT_NE(hole, nullptr);
        const size_t arrowsBefore = Arrows().size();
        if (auto* elite = dynamic_cast<SagiElite*>(enemy.Get()))
            elite->FireCounter = elite->FireInterval;

        enemy->Update(kArrowFrame);
        EXPECT_EQ(enemy->Pulled, 1);
        EXPECT_EQ(enemy->HP, enemy->MaxHP);
        if (row.actsWhilePulled) {
            EXPECT_EQ(enemy->GetPositionX(), -100.0f + row.moveX);
            // The Scorpio is above 200, so it still descends, from 250 to 245.
            EXPECT_EQ(enemy->GetPositionY(), 250.0f + row.moveY);
        } else {
            EXPECT_EQ(enemy->GetPositionX(), -100.0f);
            EXPECT_EQ(enemy->GetPositionY(), 250.0f);
            EXPECT_EQ(enemy->GetOpacity(), 0.5f);
            EXPECT_EQ(enemy->GetRotationAngle(), 45.0f);
        }
        if (auto* sagi = dynamic_cast<Sagi*>(enemy.Get())) {
            EXPECT_EQ(sagi->StepCounter, 0);
        }
        if (auto* elite = dynamic_cast<ScorpioElite*>(enemy.Get())) {
            EXPECT_EQ(elite->VolleyCounter, 0);
        }
        if (dynamic_cast<SagiElite*>(enemy.Get())) {
            // Still fires and turns.
            EXPECT_EQ(Arrows().size(), arrowsBefore + 3);
            EXPECT_NE(enemy->GetRotationAngle(), 45.0f);
        }
        enemy->Quarrow::GameObject::Destroy();
        hole->Quarrow::GameObject::Destroy();
        // Lets the layer remove this row's enemy and black hole, so that the next row meets just
        // its own.
        harness->Step();
    }
}

TEST_F(SagiScorpio, EachKindDiesIntoItsDeathSpriteWhereItStoodTurnedAsItWas) {
    Quarrow::Sound* deathSound = FindSound("sound_monster_death");
    TextScore* score = layer->FindGameObject<TextScore>("TextScore");
    ASSERT_NE(deathSound, nullptr);
    ASSERT_NE(score, nullptr);
    const struct {
        const char* templateName;
        const char* deathTemplate;
        int points;
    } kinds[] = {
        {"SagiInstance", "SagiDeathInstance", 200},
        {"Sagi2Instance", "SagiDeathInstance", 200},
        {"SagiEliteInstance", "SagiEliteDeathInstance", 500},
        {"ScorpioInstance", "ScorpioDeathInstance", 400},
        {"ScorpioEliteInstance", "ScorpioEliteDeathInstance", 800},
    };
    float x = -150.0f;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.templateName);
        // Cleared for each kind, or the sound left from the row before would pass the check.
        Silence(*deathSound);
        // Sagi and Sagi2 share a death template, so a sprite from the first row may still be there
        // when the second is counted.
        const size_t before = DeathSprites(kind.deathTemplate).size();
        Core::SmartPointer<Enemy> enemy = Spawn<Enemy>(kind.templateName, x, 120.0f);
        ASSERT_NE(enemy, nullptr);
        enemy->SetRotationAngle(-37.5f);
        const int scoreBefore = score->Score;
        enemy->TakeDamage(enemy->HP);
        // The damage has already killed it. The score must have risen by the points once, and one
        // sprite must have been added, not two.
        enemy->Destroy();  // a second death adds nothing
        EXPECT_TRUE(enemy->IsDestroyRequested());
        EXPECT_EQ(score->Score, scoreBefore + kind.points);
        EXPECT_NE(deathSound->GetSource(), nullptr);
        const std::vector<SpriteDeath*> deaths = DeathSprites(kind.deathTemplate);
        ASSERT_EQ(deaths.size(), before + 1);
        EXPECT_EQ(deaths.back()->GetPositionX(), x);
        EXPECT_EQ(deaths.back()->GetPositionY(), 120.0f);
        EXPECT_EQ(deaths.back()->GetRotationAngle(), -37.5f);
        // Each kind dies 75 further right, from -150 to 150, so the last sprite's position cannot
        // be mistaken for an earlier one's.
        x += 75.0f;
    }
}

TEST_F(SagiScorpio, AKilledSagisDeathSpriteLeavesTheLayerWhenItsAnimationEnds) {
    Core::SmartPointer<Sagi> sagi = Spawn<Sagi>("SagiInstance", 150.0f, 150.0f);
    ASSERT_NE(sagi, nullptr);
    harness->Step();
    sagi->TakeDamage(25.0);
    const std::vector<SpriteDeath*> deaths = DeathSprites("SagiDeathInstance");
    ASSERT_EQ(deaths.size(), 1u);
    // Holding a smart pointer keeps the sprite readable in the loop below even if the layer lets
    // go of it.
    Core::SmartPointer<SpriteDeath> death = deaths.front();
    // 27 frames of 0.015 s: about 24 updates of a 60th of a second.
    int frames = 0;
    while (!death->IsDestroyRequested() && !death->IsDestroyed() && frames < 120) {
        harness->Step();
        ++frames;
    }
    EXPECT_GE(frames, 20);
    EXPECT_LE(frames, 30);
    // The loop ends when removal is requested; the layer needs one more step to drop the sprite.
    harness->Step();
    EXPECT_TRUE(DeathSprites("SagiDeathInstance").empty());
}

TEST_F(SagiScorpio, WithoutAShipTheArchersKeepTheirFireFlagAndTheEliteVolleysEveryFrame) {
    // The ship is looked up by name, so renaming it makes it missing to the enemies without
    // destroying it.
    Rename(ship, "ShipAway");
    Core::SmartPointer<Sagi> sagi = Spawn<Sagi>("SagiInstance", -200.0f, 300.0f);
    Core::SmartPointer<SagiElite> elite = Spawn<SagiElite>("SagiEliteInstance", 100.0f, 200.0f);
    ASSERT_NE(sagi, nullptr);
    ASSERT_NE(elite, nullptr);
    // Skips the 49 frames of descent. The next 30 calls are the aiming part, and with no ship to
    // turn to, the angle of 12 stays.
    sagi->StepCounter = 49;
    sagi->SetRotationAngle(12.0f);
    EXPECT_TRUE(FiringCalls(*sagi, 30).empty());
    EXPECT_EQ(sagi->GetRotationAngle(), 12.0f);
    EXPECT_EQ(FiringCalls(*sagi, 1), std::vector<int>{1});
    // The arrow leaves and the cycle restarts, but the flag stays up, unlike a shot with a ship,
    // after which it is 0.
    EXPECT_EQ(sagi->FireFlag, 1);
    EXPECT_EQ(sagi->StepCounter, 0);

    elite->FireCounter = elite->FireInterval;
    const size_t before = Arrows().size();
    elite->GameUpdate();
    elite->GameUpdate();
    // Two calls, two volleys of three: without a ship the counter is not put back, so the elite
    // does not wait its 30 calls in between.
    EXPECT_EQ(Arrows().size(), before + 6);
    EXPECT_EQ(elite->FireFlag, 1);
    // The arrows placed without a ship remove themselves as they join.
    sagi->Quarrow::GameObject::Destroy();
    elite->Quarrow::GameObject::Destroy();
    harness->Step();
    for (const BulletArrow* arrow : Arrows())
        EXPECT_TRUE(arrow->IsDestroyRequested() || arrow->IsDestroyed());
}

TEST_F(SagiScorpio, AMissingArrowOrDeathTemplateSkipsOnlyItsStep) {
    for (const char* name : {"BulletArrowGreenInstance", "BulletArrowRedInstance", "BulletArrowYellowInstance",
                             "SagiDeathInstance", "ScorpioDeathInstance"}) {
        Quarrow::GameObject* original = FindGameObjectInLevel<Quarrow::GameObject>(name);
        ASSERT_NE(original, nullptr) << name;
        // Templates are found by name, so a renamed one counts as missing. The blue arrow is left
        // alone to show that one missing colour does not stop the others.
        Rename(original, std::string(name) + "Away");
    }
    // A Sagi's cycle goes on without its arrow.
    Core::SmartPointer<Sagi> sagi = Spawn<Sagi>("SagiInstance", -200.0f, 300.0f);
    ASSERT_NE(sagi, nullptr);
    // The next call is the 80th, the one that shoots. Without the arrow it must still put back the
    // counter and the flag.
    sagi->StepCounter = 79;
    sagi->FireFlag = 1;
    EXPECT_TRUE(FiringCalls(*sagi, 1).empty());
    EXPECT_EQ(sagi->StepCounter, 0);
    EXPECT_EQ(sagi->FireFlag, 0);

    // The elite's blue arrow still leaves, aimed.
    Core::SmartPointer<SagiElite> elite = Spawn<SagiElite>("SagiEliteInstance", 100.0f, 200.0f);
    elite->FireCounter = elite->FireInterval;
    const size_t before = Arrows().size();
    elite->GameUpdate();
    ASSERT_EQ(Arrows().size(), before + 1);
    EXPECT_EQ(Arrows().back()->GetPositionX(), 115.0f);
    EXPECT_EQ(Arrows().back()->Speed, 10.0f);

    // The Scorpio turns on its circle; the fan is not fired.
    Core::SmartPointer<Scorpio> scorpio = Spawn<Scorpio>("ScorpioInstance", 0.0f, 100.0f);
    // At y 100 it is already below 200 and circles at once, and with a count of 5 the next call is
    // the sixth, on which it turns and would fire.
    scorpio->FireCounter = 5;
    scorpio->GameUpdate();
    EXPECT_GT(scorpio->Direction.x, 0.2f);
    Core::SmartPointer<ScorpioElite> scorpioElite = Spawn<ScorpioElite>("ScorpioEliteInstance", 0.0f, 250.0f);
    scorpioElite->SetOpacity(1.0f);
    // The next call is the fifth, on which the first fan is due. The arrow count below covers this
    // and the Scorpio's missing shot together.
    scorpioElite->VolleyCounter = 4;
    scorpioElite->GameUpdate();
    EXPECT_EQ(Arrows().size(), before + 1);

    // Without their death templates they still score and sound.
    Quarrow::Sound* deathSound = FindSound("sound_monster_death");
    ASSERT_NE(deathSound, nullptr);
    Silence(*deathSound);
    TextScore* score = layer->FindGameObject<TextScore>("TextScore");
    ASSERT_NE(score, nullptr);
    const int scoreBefore = score->Score;
    sagi->Destroy();
    scorpio->Destroy();
    // 200 for the Sagi and 400 for the Scorpio.
    EXPECT_EQ(score->Score, scoreBefore + 600);
    EXPECT_NE(deathSound->GetSource(), nullptr);
    // Copies keep their template's name, so a sprite made from the renamed template would be found
    // under the new name.
    EXPECT_TRUE(DeathSprites("SagiDeathInstanceAway").empty());
    EXPECT_TRUE(DeathSprites("ScorpioDeathInstanceAway").empty());
}

}  // namespace
