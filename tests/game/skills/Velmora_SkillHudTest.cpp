// The skill name beside the ship and the two card indicators circling it,
// running and paused.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CardsTestSupport.h"
#include "Velmora_ComboCircle1.h"
#include "Velmora_ComboCircle2.h"
#include "Velmora_skill_text.h"

namespace {

using CardsTest::CardsSuite;

// The step the fixture's game hands every object each frame.
const float kStep = static_cast<float>(VelmoraTest::kStepMilliseconds / 1000.0);

// Writes card numbers into the ship's two slots, steps the game and reads back how the name and
// the two indicators react. The three objects are found once in SetUp and belong to the layer; the
// tests only borrow them. Expected positions given as plain numbers rely on the ship standing at
// the origin until a test moves the cursor. Expected fades and angles are built up by the same
// float additions, frame by frame, so that they can be compared exactly.
class SkillHud : public CardsSuite {
protected:
    void SetUp() override {
        // The base comes first, since the layer searched below is its own. A failed ASSERT here
        // keeps the test body from running.
        CardsSuite::SetUp();
        name = Layer1()->FindGameObject<skill_text>("skill");
        circle1 = Layer1()->FindGameObject<ComboCircle1>("ComboCircle1");
        circle2 = Layer1()->FindGameObject<ComboCircle2>("ComboCircle2");
        ASSERT_NE(name, nullptr);
        ASSERT_NE(circle1, nullptr);
        ASSERT_NE(circle2, nullptr);
    }
    void TearDown() override {
        // One test renames the ship; giving the name back here covers a run that stopped before
        // doing so itself.
        ship->SetName(ID_Player);
        CardsSuite::TearDown();
    }
    // Empty slots for a frame: the name starts afresh.
    void ResetName() {
        // The name looks at the slots in its update, so emptying them has no effect until the
        // step.
        ship->Card1 = -1;
        ship->Card2 = -1;
        harness->Step();
    }
    void ExpectBlank(float x, float y) const {
        EXPECT_EQ(name->GetText(), "blank");
        EXPECT_FALSE(name->GetVisible());
        EXPECT_EQ(name->GetOpacity(), 1.0f);
        EXPECT_EQ(name->GetScaleX(), 1.0f);
        EXPECT_EQ(name->GetScaleY(), 1.0f);
        EXPECT_EQ(name->GetPositionX(), x);
        EXPECT_EQ(name->GetPositionY(), y);
    }
    // Where an indicator stands after the given angle, side +1 or -1.
    void ExpectOnCircle(const BSprite& circle, float angle, float side) const {
        // Side -1 mirrors both coordinates through the ship: at angle 0 the first indicator stands
        // 40 to its right and the second 40 to its left.
        EXPECT_EQ(circle.GetPositionX(), ship->GetPositionX() + side * 40.0f * std::cos(angle));
        EXPECT_EQ(circle.GetPositionY(), ship->GetPositionY() + side * 40.0f * std::sin(angle));
    }

    skill_text* name = nullptr;
    ComboCircle1* circle1 = nullptr;
    ComboCircle2* circle2 = nullptr;
};

TEST_F(SkillHud, EveryPairShowsItsSkillsNameBesideTheShipAndAnEmptySlotNone) {
    // Both orders of a pair give the same name, as {0, 1} and {1, 0} do. A null name marks a pair
    // with an empty slot.
    const struct {
        int card1, card2;
        const char* skill;
    } pairs[] = {
        {0, 0, "Star Blaster"},   {0, 1, "Meteor Blast"},   {0, 2, "Moon Mist"},      {0, 3, "Solar Bomb"},
        {1, 0, "Meteor Blast"},   {1, 1, "Gaia Shield"},    {1, 2, "Luna Healing"},   {1, 3, "Blackhole"},
        {2, 0, "Moon Mist"},      {2, 1, "Luna Healing"},   {2, 2, "Arctic Eruption"}, {2, 3, "Cosmic Freeze"},
        {3, 0, "Solar Bomb"},     {3, 1, "Blackhole"},      {3, 2, "Cosmic Freeze"},  {3, 3, "Galatic Twister"},
        {2, -1, nullptr},         {-1, 2, nullptr},         {-1, -1, nullptr},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(testing::Message() << pair.card1 << ", " << pair.card2);
        ResetName();
        ship->Card1 = pair.card1;
        ship->Card2 = pair.card2;
        harness->Step();
        if (!pair.skill) {
            // A blank name rests 100 left of the ship and 10 above it; a shown one stands 3
            // further left, at -103.
            ExpectBlank(-100.0f, 10.0f);
            continue;
        }
        EXPECT_EQ(name->GetText(), pair.skill);
        EXPECT_TRUE(name->GetVisible());
        // The frame that shows the name already fades and grows it once: 1 - 0.01 and 1 + 0.001.
        EXPECT_FLOAT_EQ(name->GetOpacity(), 0.99f);
        EXPECT_FLOAT_EQ(name->GetScaleX(), 1.001f);
        EXPECT_FLOAT_EQ(name->GetScaleY(), 1.001f);
        EXPECT_EQ(name->GetPositionX(), -103.0f);
        EXPECT_EQ(name->GetPositionY(), 10.0f);
    }
}

TEST_F(SkillHud, TheNameFadesAndGrowsFollowingTheShipUntilTheSkillIsSpent) {
    ResetName();
    ship->Card1 = 2;
    ship->Card2 = 3;
    // Summed step by step, because 1 - 100 * 0.01 worked out in one go could differ in the last
    // bits and fail the exact comparison.
    float opacity = 1.0f;
    float scale = 1.0f;
    for (int frame = 1; frame <= 100; ++frame) {
        harness->Step();
        opacity -= 0.01f;
        scale += 0.001f;
        ASSERT_EQ(name->GetOpacity(), opacity) << frame;
        ASSERT_EQ(name->GetScaleX(), scale) << frame;
    }
    EXPECT_NEAR(name->GetOpacity(), 0.0f, 1e-4f);
    EXPECT_NEAR(name->GetScaleX(), 1.1f, 1e-4f);
    // Fading out does not clear the text; that takes an empty slot.
    EXPECT_EQ(name->GetText(), "Cosmic Freeze");

    // The ship follows the cursor; the name follows the ship in the same frame.
    input->SetCursor(VelmoraTest::kWidth / 2 + 50, VelmoraTest::kHeight / 2 + 30);
    harness->Step();
    ASSERT_EQ(ship->GetPositionX(), 50.0f);
    ASSERT_EQ(ship->GetPositionY(), 30.0f);
    // 50 - 103 and 30 + 10: the shift of 3 is fixed and has not grown over the frames before.
    EXPECT_EQ(name->GetPositionX(), -53.0f);
    EXPECT_EQ(name->GetPositionY(), 40.0f);

    // Spent: reset at once, and the next skill's name starts fresh.
    ship->ClearCards();
    ship->Skill = -1;
    harness->Step();
    // Back at the resting offset from the moved ship: 50 - 100 and 30 + 10.
    ExpectBlank(-50.0f, 40.0f);
    ship->Card1 = 1;
    ship->Card2 = 1;
    harness->Step();
    EXPECT_EQ(name->GetText(), "Gaia Shield");
    EXPECT_FLOAT_EQ(name->GetOpacity(), 0.99f);
    EXPECT_FLOAT_EQ(name->GetScaleX(), 1.001f);
}

TEST_F(SkillHud, TheIndicatorsCircleFortyOutAtTwoRadiansASecondOnOppositeSides) {
    ship->Card1 = 2;
    ship->Card2 = -1;
    // The indicators have been turning since the stage was made, so the sums start from their
    // present angles and not from 0.
    float angle1 = circle1->OrbitAngle;
    float angle2 = circle2->OrbitAngle;
    const float rotation1 = circle1->GetRotationAngle();
    const float rotation2 = circle2->GetRotationAngle();
    // Over more than a second, the sheet's own frame time.
    const int frames = 65;
    for (int frame = 1; frame <= frames; ++frame) {
        harness->Step();
        // Two radians a second over one step of 1/60 second, about 0.033 a frame and 2.17 over the
        // 65 frames.
        angle1 += 2.0f * kStep;
        angle2 += 2.0f * kStep;
        ASSERT_EQ(circle1->OrbitAngle, angle1) << frame;
        ASSERT_EQ(circle2->OrbitAngle, angle2) << frame;
        ExpectOnCircle(*circle1, angle1, 1.0f);
        ExpectOnCircle(*circle2, angle2, -1.0f);
        // The first shows its card in every frame.
        ASSERT_EQ(circle1->GetCurrentFrameIndex(), 2u) << frame;
    }
    // Both were made with the stage: they stand on opposite sides.
    EXPECT_EQ(angle1, angle2);
    // Opposite points add up to twice the ship's position, which is 0 only because the ship stands
    // at the origin.
    EXPECT_NEAR(circle1->GetPositionX() + circle2->GetPositionX(), 0.0f, 1e-4f);
    EXPECT_NEAR(circle1->GetPositionY() + circle2->GetPositionY(), 0.0f, 1e-4f);
    // A degree of spin per frame.
    EXPECT_FLOAT_EQ(circle1->GetRotationAngle(), rotation1 + frames);
    EXPECT_FLOAT_EQ(circle2->GetRotationAngle(), rotation2 + frames);
    // The first shows its card, the second's slot is empty.
    EXPECT_EQ(circle1->GetCurrentFrameIndex(), 2u);
    EXPECT_EQ(circle1->GetOpacity(), 1.0f);
    EXPECT_EQ(circle2->GetOpacity(), 0.0f);
    ship->Card1 = -1;
    ship->Card2 = 3;
    harness->Step();
    EXPECT_EQ(circle1->GetOpacity(), 0.0f);
    // An empty slot hides the indicator through its opacity alone; the frame of the last card, 2,
    // stays set.
    EXPECT_EQ(circle1->GetCurrentFrameIndex(), 2u);
    EXPECT_EQ(circle2->GetCurrentFrameIndex(), 3u);
    EXPECT_EQ(circle2->GetOpacity(), 1.0f);
}

TEST_F(SkillHud, AFreshIndicatorStartsAtAngleZeroAndTurnsNOver30RadiansInNFrames) {
    // The smart pointers keep the copies alive for the checks, whatever the layer does with them.
    // A copy starts at angle 0 although its original has already turned.
    const Core::SmartPointer<ComboCircle1> first = circle1->Clone();
    const Core::SmartPointer<ComboCircle2> second = circle2->Clone();
    EXPECT_EQ(first->OrbitAngle, 0.0f);
    EXPECT_EQ(second->OrbitAngle, 0.0f);
    EXPECT_EQ(first->GetName(), "ComboCircle1");
    // The copies turn only once the layer updates them, so the 90 frames are counted from here.
    Layer1()->AddGameObject(first.Get(), false);
    Layer1()->AddGameObject(second.Get(), false);
    float angle = 0.0f;
    for (int frame = 1; frame <= 90; ++frame) {
        harness->Step();
        angle += 2.0f * kStep;
        ASSERT_EQ(first->OrbitAngle, angle) << frame;
        ASSERT_EQ(second->OrbitAngle, angle) << frame;
        // Two radians a second; the sum of float steps drifts a few units in
        // the last place from n / 30.
        ASSERT_NEAR(first->OrbitAngle, static_cast<float>(frame) / 30.0f, 1e-5f) << frame;
    }
    ExpectOnCircle(*first, angle, 1.0f);
    // Takes the extra indicators off the stage again; the step lets the layer act on the request.
    first->Destroy();
    second->Destroy();
    harness->Step();
}

TEST_F(SkillHud, WithoutAShipTheNameIsHiddenAndTheIndicatorsStay) {
    ship->Card1 = 0;
    ship->Card2 = 0;
    harness->Step(3);
    // Shows that the ship was found before, so the blank name below comes from the renaming.
    ASSERT_TRUE(name->GetVisible());
    // The ship under another name cannot be found.
    ship->SetName("NotTheShip");
    const float angle = circle1->OrbitAngle;
    const float x = circle1->GetPositionX();
    const float rotation = circle2->GetRotationAngle();
    const float nameX = name->GetPositionX();
    const float nameY = name->GetPositionY();
    harness->Step(2);
    // With no ship to follow, the name resets its look but keeps its last place, 3 left of where a
    // blank name rests beside a ship.
    ExpectBlank(nameX, nameY);
    // The indicators are neither hidden nor turned; they stand still until the ship is found
    // again.
    EXPECT_EQ(circle1->OrbitAngle, angle);
    EXPECT_EQ(circle1->GetPositionX(), x);
    EXPECT_EQ(circle2->GetRotationAngle(), rotation);
    ship->SetName(ID_Player);
    harness->Step();
    EXPECT_TRUE(name->GetVisible());
    // The cards stayed in their slots, so the name returns in the first frame that finds the ship.
    EXPECT_EQ(name->GetText(), "Star Blaster");
}

TEST_F(SkillHud, WhilePausedPacksStandTheNameFadesAndTheIndicatorsCircle) {
    ResetName();
    ship->Card1 = 0;
    ship->Card2 = 1;
    const Core::SmartPointer<CardPack> pack = LivePack(-200.0f, -150.0f, -2.5f, 1.5f, 2);
    ASSERT_NE(pack.Get(), nullptr);
    harness->Step();
    // One running step moves the pack by its speed, -200 - 2.5 and -150 + 1.5, so its standing
    // still below is due to the pause.
    EXPECT_EQ(pack->GetPositionX(), -202.5f);
    EXPECT_EQ(pack->GetPositionY(), -148.5f);
    float opacity = name->GetOpacity();
    float angle = circle1->OrbitAngle;
    // The pause menu throws both switches.
    BSprite::Paused = 1;
    // Both switches are static and outlast the test, so they must be reset below. The checks in
    // between are EXPECTs, which let a failing run still get there.
    LevelBase::Paused = 1;
    for (int frame = 1; frame <= 10; ++frame) {
        harness->Step();
        opacity -= 0.01f;
        angle += 2.0f * kStep;
    }
    // Ten running frames would have taken the pack to -227.5.
    EXPECT_EQ(pack->GetPositionX(), -202.5f);
    EXPECT_EQ(pack->GetPositionY(), -148.5f);
    EXPECT_EQ(name->GetText(), "Meteor Blast");
    EXPECT_EQ(name->GetOpacity(), opacity);
    EXPECT_EQ(circle1->OrbitAngle, angle);
    ExpectOnCircle(*circle1, angle, 1.0f);
    EXPECT_EQ(circle1->GetCurrentFrameIndex(), 0u);
    EXPECT_EQ(circle2->GetCurrentFrameIndex(), 1u);
    BSprite::Paused = 0;
    LevelBase::Paused = 0;
    harness->Step();
    // One step on from -202.5: the pack resumes at its old speed and does not make up for the
    // paused frames.
    EXPECT_EQ(pack->GetPositionX(), -205.0f);
    pack->Destroy();
    harness->Step();
}

}  // namespace
