// Enemy bullets on a played first stage: the kinds' values, the flight inside
// the bullet rectangle, the appear modes, arrows' start, the big yellow
// shot's burst, the boss arrow and the exploding kinds, and what a bullet
// does when a template it bursts into is missing.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BulletTestSupport.h"
#include "Velmora_BBYExplosion.h"
#include "Velmora_BulletBossArrow.h"
#include "Velmora_Identifiers.h"

namespace {

using BulletTest::AllNamed;
using BulletTest::Spawn;
using BulletTest::StillShield;

// The tests share one running game, so the stage and whatever they change on it outlive a single
// test. That is why the field is cleared before a test body runs and the play rectangle is put
// back after it.
class BulletSuite : public VelmoraTest::VelmoraSuite {
protected:
    // The harness and the scripted input are shared by the whole suite, so they are made here once
    // rather than per test. A game left running by an earlier suite has to end first, because its
    // first stage was composed without the extra shots.
    static void SetUpTestSuite() {
        // A game of its own, with the extra shots in its first stage.
        EndGame();
        input = std::make_unique<VelmoraTest::ScriptedInput>();
        harness = std::make_unique<VelmoraTest::GameUnderTest>(
            Velmora::kStartLevelIndex, false,
            new ("Velmora_BulletTest", __LINE__) BulletTest::FactoryWithExtraShots());
        // The factory adds its rows at the first stage's index alone, so the extra templates can
        // be found only after this move.
        harness->GoTo(MyLevelFactory::kLevel1);
    }
    // The stage is checked before the clearing because a failed assertion inside the helper
    // returns from the helper alone, not from here. The layer is fetched again for each test, so
    // it belongs to the stage that is current now.
    void SetUp() override {
        VelmoraSuite::SetUp();
        ASSERT_NE(LevelBase::GetCurrent(), nullptr);
        BulletTest::ClearTheField(*harness, *input);
        layer = LevelBase::GetCurrent()->ObjectLayer();
    }
    // Restores the rectangle even when a failed assertion left a test between changing it and
    // resetting it; otherwise the next test would fly its bullets in a narrower or lower field.
    void TearDown() override {
        LevelBase* stage = LevelBase::GetCurrent();
        stage->PlayHalfWidth = 350;
        stage->ScreenHeight = 768;
        VelmoraSuite::TearDown();
    }

    // Counts by the name that live copies carry. A template answers to its own "...Instance" name,
    // so it does not add to the count.
    size_t Count(const std::string& name) const { return AllNamed(*layer, name).size(); }

    // Borrowed from the current stage and set in SetUp; the suite does not own it.
    Quarrow::Layer* layer = nullptr;
};

// Cloning is checked in three stages: a clone of the template, a clone of a clone whose fields
// were altered, and a bare Bullet copied from that altered clone. Together they show which values
// come from the kind and which from the plain copy beneath it.
TEST_F(BulletSuite, EachKindsCopyTakesItsNameAndFlightFromThePlainCopy) {
    const struct {
        const char* templateName;
        const std::string* name;
        float speed;
        int damage;
        float dx;
        float dy;
    } kinds[] = {
        {"BulletRedSmallInstance", &ID_BulletRedSmall, 10.0f, 10, 0.0f, 0.0f},
        {"BulletRedBigInstance", &ID_BulletRedBig, 5.0f, 20, 0.0f, -1.0f},
        {"BulletYellowBigInstance", &ID_BulletYellowBig, 5.0f, 20, 0.0f, -1.0f},
        {"BulletBlueBigInstance", &ID_BulletBlueBig, 5.0f, 20, 0.0f, -1.0f},
        {"BulletYellowSmallInstance", &ID_BulletYellowSmall, 4.0f, 10, 0.0f, 0.0f},
        {"BulletBlueSmallInstance", &ID_BulletBlueSmall, 4.0f, 10, 0.0f, 0.0f},
        {"BulletArrowYellowInstance", &ID_BulletYellowArrow, 4.0f, 10, 0.0f, 0.0f},
        {"BulletArrowRedTestInstance", &ID_BulletRedArrow, 4.0f, 10, 0.0f, 0.0f},
        {"BulletBossArrowInstance", &ID_BulletBossArrow, 5.0f, 20, 0.0f, -1.0f},
        // The exploding kinds keep the plain copy's values for their shooter.
        {"ExplodingArrowInstance", &ID_ExplodingArrow, 5.0f, 1, 0.0f, 0.0f},
        {"ExplodingBigBulletInstance", &ID_ExplodingBigBullet, 5.0f, 1, 0.0f, 0.0f},
    };
    // Shared by the first clone and the clone of a clone, so both must meet the same row. Exact
    // float comparison works because these values are assigned rather than accumulated over
    // frames.
    auto expectKind = [](const Bullet& bullet, const auto& kind) {
        EXPECT_EQ(bullet.GetName(), *kind.name);
        EXPECT_EQ(bullet.IsTemplate, 0);
        EXPECT_EQ(bullet.Speed, kind.speed);
        EXPECT_EQ(bullet.Damage, kind.damage);
        EXPECT_EQ(bullet.Direction.x, kind.dx);
        EXPECT_EQ(bullet.Direction.y, kind.dy);
        EXPECT_EQ(bullet.AimVector.x, 0.0f);
        EXPECT_EQ(bullet.AimVector.y, 0.0f);
        EXPECT_EQ(bullet.AppearMode, 0);
        EXPECT_EQ(bullet.ScaleStep, 0.0);
        EXPECT_EQ(bullet.FadeStep, 0.0);
        EXPECT_EQ(bullet.ScaleLimit, 0.0);
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.templateName);
        const auto* original = layer->FindGameObject<Bullet>(kind.templateName);
        ASSERT_NE(original, nullptr);
        Core::SmartPointer<Bullet> copy = original->Clone();
        expectKind(*copy, kind);

        // A copy of a copy that a shooter has set up starts afresh.
        copy->Speed = 33.0f;
        // The values given here differ from those in the table: no kind has speed 33, damage 7 or
        // the direction (0.6, 0.8). Anything carried over by the next Clone would therefore show
        // up as a mismatch.
        copy->Damage = 7;
        copy->Direction.Set(0.6f, 0.8f);
        copy->AimVector.Set(1.0f, 1.0f);
        copy->AppearMode = Bullet::AppearGrow;
        copy->ScaleStep = 0.05;
        copy->FadeStep = 0.1;
        copy->ScaleLimit = 1.0;
        Core::SmartPointer<Bullet> again = copy->Clone();
        expectKind(*again, kind);

        // The plain copy keeps its source's name and takes the plain values.
        Core::SmartPointer<Bullet> plain = new ("Velmora_BulletTest", __LINE__) Bullet(*copy);
        // Copying into a Bullet drops the derived kind, so just the base copy constructor runs. It
        // keeps the name but sets speed 5, damage 1 and no direction, ignoring the 33 and 7 of its
        // source. A kind such as the small red shot puts its own 10 and 10 on top of these when
        // cloned.
        EXPECT_EQ(plain->GetName(), *kind.name);
        EXPECT_EQ(plain->Speed, 5.0f);
        EXPECT_EQ(plain->Damage, 1);
        EXPECT_EQ(plain->Direction.x, 0.0f);
        EXPECT_EQ(plain->Direction.y, 0.0f);
        EXPECT_EQ(plain->AppearMode, 0);
    }
}

// The edge test looks at the position the bullet would reach, and the edge itself still counts as
// inside. From 346 at speed 4 the bullet reaches 350 and lives; from 348 it would reach 352, so it
// is destroyed and stays at 348.
TEST_F(BulletSuite, ABulletThatWouldLeaveTheRectangleIsDestroyedWhereItIs) {
    LevelBase* stage = LevelBase::GetCurrent();
    const struct {
        const char* what;
        float x, y, dx, dy, speed;
        // The edges lie at plus and minus halfWidth, and at plus and minus half of screenHeight in
        // whole numbers. 768 gives 384, so a bullet at -381 moving down by 4 would reach -385 and
        // goes; 701 gives 350, not 350.5.
        int halfWidth, screenHeight;
        bool destroyed;
        float endX, endY;
    } rows[] = {
        {"past the right edge", 348.0f, 200.0f, 1.0f, 0.0f, 4.0f, 350, 768, true, 348.0f, 200.0f},
        {"onto the right edge", 346.0f, 200.0f, 1.0f, 0.0f, 4.0f, 350, 768, false, 350.0f, 200.0f},
        {"onto the left edge", -346.0f, 200.0f, -1.0f, 0.0f, 4.0f, 350, 768, false, -350.0f, 200.0f},
        {"onto the top edge", 100.0f, 380.0f, 0.0f, 1.0f, 4.0f, 350, 768, false, 100.0f, 384.0f},
        {"past the bottom edge", 100.0f, -381.0f, 0.0f, -1.0f, 4.0f, 350, 768, true, 100.0f, -381.0f},
        // The rectangle is the stage's as it is in that frame.
        {"onto a narrower field's edge", 296.0f, 200.0f, 1.0f, 0.0f, 4.0f, 300, 768, false, 300.0f, 200.0f},
        {"past a narrower field's edge", 298.0f, 200.0f, 1.0f, 0.0f, 4.0f, 300, 768, true, 298.0f, 200.0f},
        {"past a lower screen's top", 100.0f, 347.0f, 0.0f, 1.0f, 4.0f, 350, 700, true, 100.0f, 347.0f},
        {"onto an odd screen's top (half rounded down)", 100.0f, 346.0f, 0.0f, 1.0f, 4.0f, 350, 701, false, 100.0f,
         350.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Set before the step, since the bullet reads the stage's sizes in the frame in which it
        // moves.
        stage->PlayHalfWidth = row.halfWidth;
        stage->ScreenHeight = row.screenHeight;
        Core::SmartPointer<Bullet> bullet = Spawn(*layer, "BulletRedSmallInstance", row.x, row.y);
        ASSERT_NE(bullet, nullptr);
        // A copy of the small red shot has no direction of its own, so the row alone decides where
        // it flies.
        bullet->Direction.Set(row.dx, row.dy);
        bullet->Speed = row.speed;
        harness->Step();
        EXPECT_EQ(bullet->IsDestroyRequested(), row.destroyed);
        EXPECT_EQ(bullet->GetPositionX(), row.endX);
        EXPECT_EQ(bullet->GetPositionY(), row.endY);
        stage->PlayHalfWidth = 350;
        stage->ScreenHeight = 768;
    }
}

// The three bullets differ in mode alone: one grows, one fades in, and one carries step values
// with no mode set. None has a direction, so scale and opacity are all that may change over the 21
// frames.
TEST_F(BulletSuite, AppearModesGrowOrFadeInToTheirLimitAndStay) {
    Core::SmartPointer<Bullet> growing = Spawn(*layer, "BulletRedSmallInstance", 100.0f, 200.0f);
    Core::SmartPointer<Bullet> fading = Spawn(*layer, "BulletRedSmallInstance", 150.0f, 200.0f);
    Core::SmartPointer<Bullet> plain = Spawn(*layer, "BulletRedSmallInstance", 200.0f, 200.0f);
    ASSERT_TRUE(growing && fading && plain);
    growing->SetScale(0.1f, 0.1f);
    growing->AppearMode = Bullet::AppearGrow;
    growing->ScaleStep = 0.05;
    growing->ScaleLimit = 1.0;
    fading->SetOpacity(0.0f);
    fading->AppearMode = Bullet::AppearFadeIn;
    fading->FadeStep = 0.3;
    // Steps without a mode do nothing.
    plain->SetScale(0.5f, 0.5f);
    plain->SetOpacity(0.5f);
    plain->ScaleStep = 0.05;
    plain->FadeStep = 0.3;

    // Three fades of 0.3 make 0.9. The fourth would make 1.2, and the opacity is held at exactly
    // 1.
    harness->Step(3);
    EXPECT_NEAR(fading->GetOpacity(), 0.9f, 1e-6f);
    harness->Step();
    EXPECT_EQ(fading->GetOpacity(), 1.0f);
    // This brings the count to 17 frames, where the scale is 0.1 + 17 x 0.05 = 0.95, still short
    // of the limit.
    harness->Step(13);
    EXPECT_LT(growing->GetScaleX(), 1.0f);
    // 0.1 + 18 x 0.05 = 1.
    harness->Step();
    EXPECT_EQ(growing->GetScaleX(), 1.0f);
    EXPECT_EQ(growing->GetScaleY(), 1.0f);
    // Without the limit, three more frames would take the scale to 1.15.
    harness->Step(3);
    EXPECT_EQ(growing->GetScaleX(), 1.0f);
    EXPECT_EQ(growing->GetScaleY(), 1.0f);
    EXPECT_EQ(fading->GetOpacity(), 1.0f);
    EXPECT_EQ(plain->GetScaleX(), 0.5f);
    EXPECT_EQ(plain->GetOpacity(), 0.5f);
    // A bullet without a direction stays where it was placed.
    EXPECT_EQ(growing->GetPositionX(), 100.0f);
    EXPECT_EQ(growing->GetPositionY(), 200.0f);
}

// The rotation is the heading in degrees less 270. Flying right is heading 0 and gives exactly
// -270, so that row needs no tolerance. Flying down is heading -90, which becomes -90.0457 when
// divided by 3.14, and so gives -360.0457.
TEST_F(BulletSuite, AnArrowTurnsAlongItsFlightWhenItStarts) {
    const struct {
        float dx, dy;
        float rotation;
        float tolerance;
    } rows[] = {
        // 3.14 for pi leaves a twentieth of a degree: -360.05 to two places.
        {0.0f, -1.0f, -360.0457f, 0.0001f},
        {1.0f, 0.0f, -270.0f, 0.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rotation);
        Core::SmartPointer<Bullet> arrow = Spawn(*layer, "BulletArrowYellowInstance", 100.0f, 200.0f);
        ASSERT_NE(arrow, nullptr);
        // The direction has to be in place before the first step, because the arrow turns when it
        // starts. With speed 0 it turns without moving.
        arrow->Direction.Set(row.dx, row.dy);
        arrow->Speed = 0.0f;
        harness->Step();
        EXPECT_FALSE(arrow->IsDestroyRequested());
        EXPECT_NEAR(arrow->GetRotationAngle(), row.rotation, row.tolerance);
    }
}

// Some kinds look for the ship when they start and leave if there is none; others do not care. The
// table holds both sorts, so a general failure to survive the first frame would show in the rows
// that should stay.
TEST_F(BulletSuite, ShotsAimedAtTheShipLeaveWhenTheyStartWithoutOne) {
    Player* ship = LevelBase::GetCurrent()->Ship.Get();
    ASSERT_NE(ship, nullptr);
    const struct {
        const char* templateName;
        bool asTemplate;
        bool leaves;
    } rows[] = {
        {"BulletBlueSmallInstance", false, true},
        {"BulletArrowYellowInstance", false, true},
        {"BulletArrowRedTestInstance", false, true},
        // A template checks too when it joins a stage.
        {"BulletBlueSmallInstance", true, true},
        {"BulletYellowSmallInstance", false, false},
        {"BulletRedBigInstance", false, false},
    };
    // Holding the bullets here keeps them readable after the step in which some of them ask to be
    // destroyed.
    std::vector<Core::SmartPointer<Bullet>> bullets;
    // The ship is looked up by name, so renaming it makes it missing for the bullets while the
    // stage still holds it.
    ship->SetName("ShipElsewhere");
    for (const auto& row : rows) {
        bullets.push_back(Spawn(*layer, row.templateName, 100.0f, 200.0f));
        ASSERT_NE(bullets.back(), nullptr);
        // At speed 0 no bullet can reach an edge, so a destroy request must come from the check at
        // the start.
        bullets.back()->Speed = 0.0f;
        bullets.back()->IsTemplate = row.asTemplate ? 1 : 0;
    }
    harness->Step();
    // The name returns right after the one step that needed it gone, before anything is checked.
    ship->SetName(ID_Player);
    for (size_t index = 0; index < bullets.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(bullets[index]->IsDestroyRequested(), rows[index].leaves);
        // The aimed kinds store half their height beyond the 768 screen's edges.
        const int top = rows[index].leaves ? bullets[index]->GetFrameHeight(0) / 2 + 384 : 0;
        // A height above 1 makes its half at least 1, which tells a stored limit that includes the
        // height from a bare 384. A frame 31 high would give 15 + 384 = 399. The kinds that do not
        // aim leave both limits at 0.
        EXPECT_GT(bullets[index]->GetFrameHeight(0), 1);
        EXPECT_EQ(bullets[index]->TopLimit, top);
        EXPECT_EQ(bullets[index]->BottomLimit, -top);
        bullets[index]->IsTemplate = 0;
    }

    // With the ship back, the same shots stay.
    Core::SmartPointer<Bullet> blue = Spawn(*layer, "BulletBlueSmallInstance", 100.0f, 200.0f);
    // The counterpart to the rows above: both are aimed kinds that left without the ship, so
    // surviving here shows that its absence was the cause.
    Core::SmartPointer<Bullet> arrow = Spawn(*layer, "BulletArrowRedTestInstance", 100.0f, 200.0f);
    blue->Speed = 0.0f;
    arrow->Speed = 0.0f;
    harness->Step();
    EXPECT_FALSE(blue->IsDestroyRequested());
    EXPECT_FALSE(arrow->IsDestroyRequested());
}

// The burst belongs to being stopped, not to being destroyed in general, and it happens once
// however often Destroy is called afterwards.
TEST_F(BulletSuite, ABigYellowShotStoppedInTheFieldBurstsOnceAndOneLeavingItNever) {
    // Leaving the field: no burst.
    Core::SmartPointer<Bullet> leaving = Spawn(*layer, "BulletYellowBigInstance", 200.0f, -382.0f);
    ASSERT_NE(leaving, nullptr);
    // The copy already flies down at 5, so from -382 it would reach -387, beyond the bottom edge
    // at -384.
    harness->Step();
    EXPECT_TRUE(leaving->IsDestroyRequested());
    EXPECT_EQ(Count(ID_BBYExplosion), 0u);

    // Stopped by a shield: one burst where the bullet stood, and the shield
    // takes one hit.
    Core::SmartPointer<Shield> shield = StillShield(*layer, 200.0f, 170.0f);
    Core::SmartPointer<Bullet> stopped = Spawn(*layer, "BulletYellowBigInstance", 200.0f, 200.0f);
    ASSERT_TRUE(shield && stopped);
    harness->Step();
    EXPECT_TRUE(stopped->IsDestroyRequested());
    // One hit, although this kind's damage is 20: the shield does not count this shot by its
    // damage.
    EXPECT_EQ(shield->Hits, 1);
    std::vector<BBYExplosion*> bursts = AllNamed<BBYExplosion>(*layer, ID_BBYExplosion);
    ASSERT_EQ(bursts.size(), 1u);
    // Kept in a smart pointer because the burst is read again after it has asked to be destroyed.
    Core::SmartPointer<BBYExplosion> burst = bursts[0];
    EXPECT_EQ(burst->GetPositionX(), 200.0f);
    // The shot moved its 5 units before the shield stopped it, so the burst stands at 195 rather
    // than at the 200 where it was placed.
    EXPECT_EQ(burst->GetPositionY(), 195.0f);

    // The ship taking a bullet that stopped itself earlier in the frame, or
    // in an earlier frame, destroys it again: no second burst either way.
    stopped->Destroy();
    EXPECT_EQ(Count(ID_BBYExplosion), 1u);
    harness->Step();
    // A request is carried out by a later step, so this second Destroy meets a bullet that is
    // already gone, while the one above met a bullet with its request still pending.
    ASSERT_TRUE(stopped->IsDestroyed());
    stopped->Destroy();
    EXPECT_EQ(Count(ID_BBYExplosion), 1u);
    EXPECT_EQ(shield->Hits, 1);

    // The burst fades and shrinks over one run of its animation.
    EXPECT_NEAR(burst->GetOpacity(), 0.9f, 1e-6f);
    // One frame has passed since the burst appeared, taking 0.1 from its opacity and 0.02 from its
    // scale.
    EXPECT_NEAR(burst->GetScaleX(), 0.98f, 1e-6f);
    EXPECT_NEAR(burst->GetScaleY(), 0.98f, 1e-6f);
    const uint32_t frames = burst->GetFramesCount(0);
    int steps = 0;
    // The cap of 20 ends the loop if the burst never finishes; the check after it then reports the
    // failure.
    while (!burst->IsDestroyRequested() && steps < 20) {
        harness->Step();
        ++steps;
    }
    EXPECT_TRUE(burst->IsDestroyRequested());
    // The burst has already spent a frame before this loop, so it cannot need more steps than its
    // animation has frames.
    EXPECT_LE(steps, static_cast<int>(frames));
}

// Here the ship's collision stops the shot instead of a shield, and the result must be the same
// single burst.
TEST_F(BulletSuite, TheShipTakingABigYellowShotLeavesOneBurst) {
    Player* ship = LevelBase::GetCurrent()->Ship.Get();
    ASSERT_NE(ship, nullptr);
    ship->BlinkCount = 0;
    const double hp = ship->HP;
    const float x = ship->GetPositionX();
    const float y = ship->GetPositionY();
    // Arriving from above, so that the collision pass sweeps it onto the ship.
    Core::SmartPointer<Bullet> bullet = Spawn(*layer, "BulletYellowBigInstance", x, y + 50.0f);
    ASSERT_NE(bullet, nullptr);
    // Placing it first at 50 above and then at 15 above leaves a downward path behind it for the
    // collision pass.
    bullet->SetPositionXY(x, y + 15.0f);
    int steps = 0;
    // The shot falls 5 a frame, so four frames carry it 20 units, past the ship's own height if
    // nothing takes it. The exact frame of contact is left open.
    while (!bullet->IsDestroyRequested() && steps < 4) {
        harness->Step();
        ++steps;
    }
    ASSERT_TRUE(bullet->IsDestroyRequested());
    // The shot costs its full damage of 20. The comparison can be exact because a double holds a
    // thousand million less 20 without rounding.
    EXPECT_EQ(ship->HP, hp - 20.0);
    EXPECT_EQ(Count(ID_BBYExplosion), 1u);
    harness->Step();
    bullet->Destroy();
    // At most one rather than exactly one, since the first burst ages in the meantime and may be
    // gone; a second one is what must not appear.
    EXPECT_LE(Count(ID_BBYExplosion), 1u);
}

// The arrow waits 15 frames while fading in, then flies, gaining 0.3 in speed after each move.
TEST_F(BulletSuite, ABossArrowFadesInPlaceThenSpeedsUp) {
    Core::SmartPointer<Bullet> arrow = Spawn(*layer, "BulletBossArrowInstance", 100.0f, 300.0f);
    ASSERT_NE(arrow, nullptr);
    // The frame counter belongs to the derived class, hence the cast. The raw pointer stays good
    // because the smart pointer above still holds the arrow.
    auto* boss = dynamic_cast<BulletBossArrow*>(arrow.Get());
    ASSERT_NE(boss, nullptr);
    for (int frame = 1; frame <= 15; ++frame) {
        harness->Step();
        SCOPED_TRACE(frame);
        EXPECT_EQ(boss->FrameCounter, frame);
        // The opacity rises by a fifteenth a frame: 0.2 after frame 3 and 1 after frame 15.
        EXPECT_NEAR(boss->GetOpacity(), frame / 15.0f, 1e-5f);
        EXPECT_EQ(boss->GetPositionY(), 300.0f);
        EXPECT_EQ(boss->Speed, 5.0f);
    }
    harness->Step();
    // The sixteenth frame moves by the old speed of 5 and only then raises it to 5.3, so the
    // seventeenth moves by 5.3.
    EXPECT_EQ(boss->GetPositionY(), 295.0f);
    EXPECT_EQ(boss->Speed, 5.0f + 0.3f);
    harness->Step();
    EXPECT_EQ(boss->GetPositionY(), 295.0f - (5.0f + 0.3f));
    // Written as repeated float additions so that it rounds just as the arrow's own sum does; a
    // literal 5.6f could differ in the last bit.
    EXPECT_EQ(boss->Speed, 5.0f + 0.3f + 0.3f);
    EXPECT_EQ(boss->GetPositionX(), 100.0f);
    // The fade has no upper limit.
    EXPECT_GT(boss->GetOpacity(), 1.0f);

    // Ten from a shield: stopped in its first frame, the shield taking its 20.
    Core::SmartPointer<Shield> shield = StillShield(*layer, -100.0f, 190.0f);
    Core::SmartPointer<Bullet> stopped = Spawn(*layer, "BulletBossArrowInstance", -100.0f, 200.0f);
    // Waiting or not, one that would leave the field goes at once.
    Core::SmartPointer<Bullet> leaving = Spawn(*layer, "BulletBossArrowInstance", 200.0f, -383.0f);
    ASSERT_TRUE(shield && stopped && leaving);
    harness->Step();
    EXPECT_TRUE(stopped->IsDestroyRequested());
    EXPECT_EQ(stopped->GetPositionY(), 200.0f);
    // Unlike the big yellow shot, which costs a shield one hit, this one costs it as many hits as
    // its damage.
    EXPECT_EQ(shield->Hits, 20);
    EXPECT_TRUE(leaving->IsDestroyRequested());
    // From -383 a move of 5 would end at -388, below the edge at -384. The check applies during
    // the wait too, when the arrow would not have moved.
    EXPECT_EQ(leaving->GetPositionY(), -383.0f);
}

// Two separate conditions set off the burst. A step that would leave the field bursts the shot
// before it moves; a step that ends between the inner margin and the edge is taken first, and the
// shot bursts at its new place.
TEST_F(BulletSuite, ExplodingShotsBurstOnceAtTheInnerMargin) {
    const double kDegreesToRadians = 0.017453292;
    const struct {
        const char* what;
        const char* templateName;
        float x;
        float speed;
        bool shield;
        float burstX;
        const std::string* fragmentName;
        size_t fragments;
        float angleStep;
        float fragmentSpeed;
    } rows[] = {
        // The next x, 354, lies outside the field: it bursts where it is.
        {"arrow at the edge", "ExplodingArrowInstance", 329.0f, 25.0f, false, 329.0f, &ID_BulletYellowArrow, 13,
         30.0f, 10.0f},
        // It reaches 335, outside the inner margin at 330.
        {"arrow past the margin", "ExplodingArrowInstance", 320.0f, 15.0f, false, 335.0f, &ID_BulletYellowArrow, 13,
         30.0f, 10.0f},
        // A shield stops it there too: still one burst.
        {"arrow on a shield past the margin", "ExplodingArrowInstance", 320.0f, 15.0f, true, 335.0f,
         &ID_BulletYellowArrow, 13, 30.0f, 10.0f},
        {"big bullet past the margin", "ExplodingBigBulletInstance", 320.0f, 15.0f, false, 335.0f,
         &ID_BulletYellowSmall, 8, 51.0f, 8.0f},
        {"big bullet on a shield past the margin", "ExplodingBigBulletInstance", 320.0f, 15.0f, true, 335.0f,
         &ID_BulletYellowSmall, 8, 51.0f, 8.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Fragments of the previous row would otherwise be counted in this one.
        BulletTest::ClearTheField(*harness, *input);
        // Declared outside the condition so that a null pointer later marks the rows that have no
        // shield.
        Core::SmartPointer<Shield> shield;
        if (row.shield)
            shield = StillShield(*layer, 335.0f, 215.0f);
        Core::SmartPointer<Bullet> shot = Spawn(*layer, row.templateName, row.x, 200.0f);
        ASSERT_NE(shot, nullptr);
        // Copies of the exploding kinds come without a direction, since their shooter sets it.
        shot->Direction.Set(1.0f, 0.0f);
        shot->Speed = row.speed;
        harness->Step();
        EXPECT_TRUE(shot->IsDestroyRequested());
        EXPECT_EQ(shot->GetPositionX(), row.burstX);
        if (shield) {
            EXPECT_EQ(shield->Hits, 1);
        }

        const std::vector<Bullet*> fragments = AllNamed<Bullet>(*layer, *row.fragmentName);
        // Thirteen fragments at 30 degrees span a full 360, so the last flies along with the
        // first. Eight at 51 degrees span 357, leaving the last 3 degrees short of the first.
        ASSERT_EQ(fragments.size(), row.fragments);
        for (size_t k = 0; k < fragments.size(); ++k) {
            SCOPED_TRACE(k);
            // The k-th fragment found is taken as the k-th one made, so this relies on the search
            // returning them in the order they were added. The fan opens at 270, straight down; in
            // steps of 30, k = 3 gives 360, to the right.
            const float angle = 270.0f + row.angleStep * static_cast<float>(k);
            const Bullet& fragment = *fragments[k];
            EXPECT_EQ(fragment.GetPositionX(), row.burstX);
            EXPECT_EQ(fragment.GetPositionY(), 200.0f);
            EXPECT_NEAR(fragment.Direction.x, std::cos(angle * kDegreesToRadians), 1e-6);
            EXPECT_NEAR(fragment.Direction.y, std::sin(angle * kDegreesToRadians), 1e-6);
            EXPECT_EQ(fragment.Speed, row.fragmentSpeed);
            // The burst gives its fragments 20, overriding the 10 that a clone of these kinds
            // starts with.
            EXPECT_EQ(fragment.Damage, 20);
            // Read before the fragments' first step, because an arrow turns itself again when it
            // starts.
            EXPECT_EQ(fragment.GetRotationAngle(), angle + 90.0f);
        }
        // The first fragment flies straight down; with the ship there, all fly
        // on, unless the shield is still there to stop every one of them.
        Core::SmartPointer<Bullet> first = fragments[0];
        harness->Step();
        EXPECT_NEAR(first->GetPositionY(), 200.0f - row.fragmentSpeed, 1e-4f);
        // Without a shield even the fragment flying right stays in the field: from 335 at speed 10
        // it reaches 345, inside the edge at 350.
        EXPECT_EQ(AllNamed<Bullet>(*layer, *row.fragmentName).size(), row.shield ? 0u : row.fragments);
        if (shield) {
            // One hit for the shot and one for each fragment: 1 + 13 = 14 for the arrow, 1 + 8 = 9
            // for the big bullet, whatever their damage.
            EXPECT_EQ(shield->Hits, 1 + static_cast<int>(row.fragments));
        }
    }
}

// A shot that cannot find its burst template must still be destroyed and still cost the shield its
// hit; just the burst or the fragments are left out.
TEST_F(BulletSuite, AMissingBurstTemplateSkipsOnlyTheBurst) {
    const char* const templates[] = {"BBYExplosionInstance", "GemeniBulletArrowYellowInstance",
                                     "GemeniBulletYellowSmallInstance"};
    // Pointers to the renamed templates, in the same order as the names above. They are needed
    // because the old names no longer find them.
    std::vector<Quarrow::GameObject*> hidden;
    for (const char* name : templates) {
        Quarrow::GameObject* original = layer->FindGameObject<Quarrow::GameObject>(name);
        ASSERT_NE(original, nullptr) << name;
        // The renaming comes before the step because the templates are looked up at the moment of
        // bursting.
        original->SetName(std::string(name) + "Elsewhere");
        hidden.push_back(original);
    }
    Core::SmartPointer<Shield> shield = StillShield(*layer, -200.0f, 170.0f);
    Core::SmartPointer<Bullet> yellow = Spawn(*layer, "BulletYellowBigInstance", -200.0f, 200.0f);
    // Both exploding shots go from 320 to 335, past the inner margin at 330, so they reach the
    // point where they would burst.
    Core::SmartPointer<Bullet> arrow = Spawn(*layer, "ExplodingArrowInstance", 320.0f, 200.0f);
    Core::SmartPointer<Bullet> big = Spawn(*layer, "ExplodingBigBulletInstance", 320.0f, 100.0f);
    ASSERT_TRUE(shield && yellow && arrow && big);
    for (Bullet* shot : {arrow.Get(), big.Get()}) {
        shot->Direction.Set(1.0f, 0.0f);
        shot->Speed = 15.0f;
    }
    harness->Step();
    for (size_t index = 0; index < hidden.size(); ++index)
        hidden[index]->SetName(templates[index]);

    // The names are back by now, so the later tests on this shared stage find their templates
    // whatever these checks report.
    EXPECT_TRUE(yellow->IsDestroyRequested());
    EXPECT_TRUE(arrow->IsDestroyRequested());
    EXPECT_TRUE(big->IsDestroyRequested());
    EXPECT_EQ(shield->Hits, 1);
    EXPECT_EQ(Count(ID_BBYExplosion), 0u);
    EXPECT_EQ(Count(ID_BulletYellowArrow), 0u);
    EXPECT_EQ(Count(ID_BulletYellowSmall), 0u);
    // One more frame lets the pending destroy requests be carried out while the test still holds
    // the shots.
    harness->Step();
}

}  // namespace
