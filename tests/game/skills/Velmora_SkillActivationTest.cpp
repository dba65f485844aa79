// A left click spends the ship's ready skill: each skill's objects around the
// ship, the level's Star Blaster state or the freeze, then the closing steps.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Math_Vector2D.h"
#include "PAL_SystemInput.h"
#include "SkillActivationTestSupport.h"
#include "Velmora_BossAeries.h"
#include "Velmora_ComboCircle1.h"
#include "Velmora_ComboCircle2.h"
#include "Velmora_Enemy.h"
#include "Velmora_Heal.h"
#include "Velmora_Ice.h"
#include "Velmora_Meteor.h"
#include "Velmora_Shield.h"
#include "Velmora_Tornado.h"
#include "Velmora_skill_text.h"

namespace {

using SkillTest::kShipX;
using SkillTest::kShipY;

// Readies a skill on the ship, spends it through ActivateSkill or a left click, and reads back
// what that left in the layer, on the ship and in the count of uses. Most checks come straight
// after the call, before a step can move or fade the new objects. The name and indicators react in
// their own update, so ExpectHudCleared needs a step after the skill is spent. SkillUses adds up
// over a whole test, so a closing count is the sum of the activations that closed.
class SkillActivation : public SkillTest::SkillSuite {
protected:
    // The name and both indicators as the next frame shows them.
    void ExpectHudCleared() {
        // A failed ASSERT returns from this helper alone, so the caller's loop still goes on to
        // its next skill.
        const auto* name = layer->FindGameObject<skill_text>("skill");
        const auto* circle1 = layer->FindGameObject<ComboCircle1>("ComboCircle1");
        const auto* circle2 = layer->FindGameObject<ComboCircle2>("ComboCircle2");
        ASSERT_NE(name, nullptr);
        ASSERT_NE(circle1, nullptr);
        ASSERT_NE(circle2, nullptr);
        EXPECT_EQ(name->GetText(), "blank");
        EXPECT_FALSE(name->GetVisible());
        EXPECT_EQ(circle1->GetOpacity(), 0.0f);
        EXPECT_EQ(circle2->GetOpacity(), 0.0f);
    }
};

// An offset from the ship, added to kShipX and kShipY; positive dy is up.
struct Spot {
    float dx;
    float dy;
};

// Marks a row whose opacity is not compared. It lies outside the range of 0 to 1, so it cannot
// clash with an expected opacity.
constexpr float kAnyOpacity = -1.0f;

// A tornado's heading as the activation gives it.
Math::Vector2D Heading(float x, float y) {
    // The tests compare headings with exact equality, so this has to go through the same Normalize
    // even where cosine and sine already give a length close to 1.
    Math::Vector2D heading(x, y);
    heading.Normalize();
    return heading;
}

// Each row runs on the state left by the rows before it, so objects of earlier skills may still be
// in the layer; looking them up by name keeps the rows apart.
TEST_F(SkillActivation, EachSkillMakesItsObjectsAroundTheShipThenSpendsTheCards) {
    // In radians, just under 45 degrees: the outer tornadoes lean about (-0.707, 0.707) and
    // (0.707, 0.707).
    const float angle = 0.785f;
    const struct {
        int skill;
        // The live objects' name, and where they stand from the ship.
        std::string objects;
        // Matched by index with the objects found, so the order here is the order in which they
        // are listed. An empty list demands that none is there.
        std::vector<Spot> places;
        float opacity;
        // Runs before the cards are checked; nullptr gives an empty function, which the loop
        // skips.
        std::function<void()> check;
    } cases[] = {
        // The bomb leaves from the gun: 10 left, half the 110-high ship less 53 up.
        {21, ID_FireBomb, {{-10, 2}}, kAnyOpacity, nullptr},
        {22, ID_Meteor, {{-100, 160}, {0, 200}, {100, 160}}, 0.0f, nullptr},
        {23, ID_Blackhole, {{0, 150}}, 0.0f, nullptr},
        {24, ID_Tornado, {{0, 0}, {0, 0}, {0, 0}}, 0.0f,
         [this, angle] {
             const std::vector<Tornado*> tornadoes = All<Tornado>(ID_Tornado);
             ASSERT_EQ(tornadoes.size(), 3u);
             const Math::Vector2D headings[] = {Heading(-std::cos(angle), std::sin(angle)), Heading(0, 1),
                                                Heading(std::cos(angle), std::sin(angle))};
             for (size_t index = 0; index < 3; ++index) {
                 EXPECT_EQ(tornadoes[index]->Direction.x, headings[index].x) << index;
                 EXPECT_EQ(tornadoes[index]->Direction.y, headings[index].y) << index;
                 EXPECT_NEAR(tornadoes[index]->Direction.Length(), 1.0f, 1e-6f);
             }
             // Pins the order, left first and right last, without relying on the computed
             // headings.
             EXPECT_LT(tornadoes[0]->Direction.x, 0.0f);
             EXPECT_GT(tornadoes[2]->Direction.x, 0.0f);
         }},
        {25, ID_Shield, {{0, 0}}, 0.0f,
         [this] {
             EXPECT_EQ(ship->ShieldOn, 1);
             EXPECT_EQ(All<Shield>(ID_Shield)[0]->Hits, 0);
         }},
        {26, ID_Flame, {}, kAnyOpacity,
         [this] {
             // Activation only sets the level's state; no flame exists yet, hence the empty list
             // of places.
             EXPECT_EQ(stage->StarBlaster, 1);
             EXPECT_EQ(stage->StarBlasterVolleys, 0);
         }},
        // Made at 50 HP: the copy has healed the ship and is half opaque.
        {27, ID_Heal, {{0, 0}}, 0.5f,
         [this] {
             EXPECT_EQ(ship->HP, 80.0);
             EXPECT_TRUE(All<Heal>(ID_Heal)[0]->GetRenderSprite()->IsPlaying());
         }},
        {28, ID_STEAM, {{0, 0}}, 0.0f, nullptr},
        // No enemy about: only the sound, and the cards are spent all the same.
        {29, "IceInstance", {}, kAnyOpacity,
         [] { EXPECT_NE(Sound("sound_freeze_up")->GetSource(), nullptr); }},
        {30, ID_Water, {{50, 0}, {-50, 0}}, 0.0f, nullptr},
    };
    // Set once for the whole table: the healing row expects 50 + 30 = 80, so no row before it may
    // change the ship's HP.
    ship->HP = 50.0;
    // With the sound silenced first, a source found in the freeze row must come from that
    // activation.
    Silence(*Sound("sound_freeze_up"));
    for (const auto& row : cases) {
        SCOPED_TRACE(row.skill);
        Hold(row.skill);
        // The name of the held skill shows first.
        harness->Step();
        // Without a visible name here, finding it hidden after the activation would prove nothing.
        ASSERT_TRUE(layer->FindGameObject<skill_text>("skill")->GetVisible());
        const int usesBefore = SkillUses();

        stage->ActivateSkill(ship);

        const std::vector<BSprite*> made = All<BSprite>(row.objects);
        ASSERT_EQ(made.size(), row.places.size());
        for (size_t index = 0; index < made.size(); ++index) {
            // For the first meteor this is kShipX - 100 and kShipY + 160.
            EXPECT_EQ(made[index]->GetPositionX(), kShipX + row.places[index].dx) << index;
            EXPECT_EQ(made[index]->GetPositionY(), kShipY + row.places[index].dy) << index;
            if (row.opacity != kAnyOpacity) {
                EXPECT_EQ(made[index]->GetOpacity(), row.opacity) << index;
            }
        }
        if (row.check)
            row.check();
        EXPECT_EQ(ship->Skill, -1);
        EXPECT_EQ(ship->Card1, -1);
        EXPECT_EQ(ship->Card2, -1);
        EXPECT_EQ(SkillUses(), usesBefore + 1);
        harness->Step();
        ExpectHudCleared();
    }
    EXPECT_EQ(SkillUses(), 10);
}

// Skill 20 empties the slots and counts one use; the other ids must leave skill, cards and count
// alone. The -2 row shows that a negative id other than the empty -1 is not cleared either.
TEST_F(SkillActivation, TwentyOnlyClosesOtherIdsDoNothingAndNoSkillMakesNoCall) {
    const struct {
        int skill;
        bool closes;
    } cases[] = {{20, true}, {4, false}, {19, false}, {31, false}, {-2, false}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.skill);
        // Filled again for each row, because the row that closes empties both slots.
        ship->Card1 = 1;
        ship->Card2 = 7;
        ship->Skill = row.skill;
        const int usesBefore = SkillUses();
        stage->ActivateSkill(ship);
        EXPECT_EQ(ship->Skill, row.closes ? -1 : row.skill);
        EXPECT_EQ(ship->Card1, row.closes ? -1 : 1);
        EXPECT_EQ(ship->Card2, row.closes ? -1 : 7);
        EXPECT_EQ(SkillUses(), usesBefore + (row.closes ? 1 : 0));
    }

    // A click with no skill ready leaves the held card where it is.
    ship->Card1 = 2;
    ship->Card2 = -1;
    ship->Skill = -1;
    // One frame sees the button go down and the next sees it released, so a full click passes with
    // no skill to spend.
    input->SetButtons(PAL::kMouseLeft);
    harness->Step();
    input->SetButtons(0);
    harness->Step();
    EXPECT_EQ(ship->Card1, 2);
    // The single use is the one counted for skill 20 above.
    EXPECT_EQ(SkillUses(), 1);
}

TEST_F(SkillActivation, TheLeftButtonGoingDownSpendsTheSkillOnce) {
    Hold(22);
    input->SetButtons(PAL::kMouseLeft);
    harness->Step();
    // The meteors are there after the very step that saw the button go down.
    EXPECT_EQ(All<Meteor>(ID_Meteor).size(), 3u);
    EXPECT_EQ(ship->Skill, -1);
    EXPECT_EQ(SkillUses(), 1);

    // Held down, the button spends nothing more.
    Hold(23);
    harness->Step();
    EXPECT_EQ(ship->Skill, 23);
    // The release needs a frame of its own; otherwise the button would still count as held and the
    // next press would not be a new one.
    input->SetButtons(0);
    harness->Step();
    input->SetButtons(PAL::kMouseLeft);
    harness->Step();
    EXPECT_EQ(ship->Skill, -1);
    EXPECT_EQ(All(ID_Blackhole).size(), 1u);
    EXPECT_EQ(SkillUses(), 2);
}

TEST_F(SkillActivation, ANewShieldReplacesTheOldAndStarBlasterRestartsItsCount) {
    Hold(25);
    stage->ActivateSkill(ship);
    Shield* first = All<Shield>(ID_Shield).at(0);
    harness->Step(30);
    // Five hits and half opacity set the old shield apart from a new one, which must start with 0
    // of both.
    first->Hits = 5;
    ASSERT_EQ(first->GetOpacity(), 0.5f);
    // A blinking ship shows itself under the new shield.
    ship->SetVisible(false);

    Hold(25);
    stage->ActivateSkill(ship);
    // No step has run since the activation, so the old shield is marked but can still be read
    // through this raw pointer.
    EXPECT_TRUE(first->IsDestroyRequested());
    const std::vector<Shield*> live = Live<Shield>(ID_Shield);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_NE(live[0], first);
    EXPECT_EQ(live[0]->Hits, 0);
    EXPECT_EQ(live[0]->GetOpacity(), 0.0f);
    EXPECT_EQ(ship->ShieldOn, 1);
    EXPECT_TRUE(ship->GetVisible());

    // Without the template to make a new one, the old shield stays up.
    Shield* original = layer->FindGameObject<Shield>("ShieldInstance");
    // The template is looked up by name at activation, so renaming it is enough to hide it. The
    // name is given back right after the call.
    original->SetName("ShieldInstance away");
    Hold(25);
    stage->ActivateSkill(ship);
    original->SetName("ShieldInstance");
    EXPECT_FALSE(live[0]->IsDestroyRequested());
    EXPECT_EQ(Live<Shield>(ID_Shield).size(), 1u);
    EXPECT_EQ(ship->ShieldOn, 1);
    // The cards are spent even though no shield could be made.
    EXPECT_EQ(ship->Skill, -1);

    Hold(26);
    stage->ActivateSkill(ship);
    // Any count other than 0 would do; it shows that a second activation starts the volleys over.
    stage->StarBlasterVolleys = 57;
    Hold(26);
    stage->ActivateSkill(ship);
    EXPECT_EQ(stage->StarBlaster, 1);
    EXPECT_EQ(stage->StarBlasterVolleys, 0);
    // Three shield activations, the one without a template included, and two of Star Blaster.
    EXPECT_EQ(SkillUses(), 5);
}

// The enemies are placed in a different order from the one expected of the blocks, so the order of
// the freeze list shows.
TEST_F(SkillActivation, CosmicFreezePutsABlockOnEveryRegularEnemyTwoOnASagiNoneOnTheBoss) {
    Enemy* first = Place<Enemy>("Enemy1Instance", -200.0f, 200.0f);
    Enemy* second = Place<Enemy>("Enemy1Instance", -100.0f, 220.0f);
    Enemy* terrorist = Place<Enemy>("TerroristInstance", 0.0f, 240.0f);
    Enemy* sagi = Place<Enemy>("Enemy1Instance", 100.0f, 260.0f, ID_Sagi);
    Enemy* boss = Place<BossAeries>("BossAeriesInstance", 200.0f, 280.0f);
    // Something else bearing a listed name is left alone.
    Meteor* impostor = Place<Meteor>("MeteorInstance", 250.0f, 0.0f, ID_Enemy2);
    ASSERT_TRUE(first && second && terrorist && sagi && boss && impostor);
    Silence(*Sound("sound_freeze_up"));

    Hold(29);
    stage->ActivateSkill(ship);

    EXPECT_NE(Sound("sound_freeze_up")->GetSource(), nullptr);
    const std::vector<Ice*> blocks = All<Ice>("IceInstance");
    // One for the terrorist, one for each of the two plain enemies and two for the Sagi; the boss
    // and the meteor add none.
    ASSERT_EQ(blocks.size(), 5u);
    // In the order of the freeze list, then of the layer.
    const Enemy* expected[] = {terrorist, first, second, sagi, sagi};
    for (size_t index = 0; index < blocks.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(blocks[index]->Target.Get(), expected[index]);
        EXPECT_EQ(blocks[index]->GetPositionX(), expected[index]->GetPositionX());
        EXPECT_EQ(blocks[index]->GetPositionY(), expected[index]->GetPositionY());
        EXPECT_EQ(blocks[index]->GetOpacity(), 0.5f);
        EXPECT_EQ(blocks[index]->Counter, 0);
        // Frozen is 1 for the Sagi as well: it does not count the blocks.
        EXPECT_EQ(blocks[index]->Target->Frozen, 1);
    }
    EXPECT_EQ(boss->Frozen, 0);
    EXPECT_EQ(ship->Skill, -1);
    EXPECT_EQ(SkillUses(), 1);
}

}  // namespace
