// A first stage lacking one template, or the sounds, of the skills activates
// every skill in turn and runs on: only the step that needs the missing object is
// skipped. The skills look their templates and sounds up when they act, so
// each row takes them away from the shared stage by a new name, given back
// when the row ends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Quarrow_Layer.h"
#include "Quarrow_Sound.h"
#include "SkillActivationTestSupport.h"
#include "VelmoraTestSupport.h"
#include "Velmora_Enemy.h"
#include "Velmora_Ice.h"
#include "Velmora_Shield.h"

namespace {

std::vector<Core::Object*> Named(const Quarrow::Layer& layer, const std::string& name) {
    std::vector<Core::Object*> found;
    layer.GetGameObjectsByName(name, found);
    return found;
}

struct MissingRow {
    // The names taken away.
    std::vector<std::string> missing;
    // The skill whose objects they would have made, and their live name.
    int skill;
    const char* liveName;
    const char* label;
};

const MissingRow kRows[] = {
    {{"FireBombInstance"}, 21, "ID_FireBomb", "FireBomb"},
    {{"MeteorInstance"}, 22, "ID_Meteor", "Meteor"},
    {{"BlackHoleInstance"}, 23, "ID_Blackhole", "BlackHole"},
    {{"TornadoInstance"}, 24, "ID_Tornado", "Tornado"},
    {{"ShieldInstance"}, 25, "ID_Shield", "Shield"},
    {{"HealInstance"}, 27, "ID_Heal", "Heal"},
    {{"SteamInstance"}, 28, "ID_STEAM", "Steam"},
    {{"IceInstance"}, 29, "IceInstance", "Ice"},
    {{"WaterInstance"}, 30, "ID_Water", "Water"},
    {{"sound_freeze_up", "sound_freeze_crack", "sound_heal", "sound_mist"}, 0, nullptr, "Sounds"},
};

class SkillActivationMissingObjects : public SkillTest::SkillSuite,
                                      public ::testing::WithParamInterface<MissingRow> {};

TEST_P(SkillActivationMissingObjects, EveryStageLackingOneObjectActivatesEverySkill) {
    const MissingRow& row = GetParam();
    for (const std::string& name : row.missing) {
        ASSERT_FALSE(Named(*layer, name).empty()) << name;
        ASSERT_NO_FATAL_FAILURE(TakeAway(name));
    }
    // The ship under the centred cursor, as on a fresh stage.
    input->SetCursor(VelmoraTest::kWidth / 2, VelmoraTest::kHeight / 2);
    harness->Step(2);
    for (const std::string& name : row.missing)
        ASSERT_TRUE(Named(*layer, name).empty()) << name;
    // Two enemies to freeze, out of the ship's line of fire.
    std::vector<Core::SmartPointer<Enemy>> enemies;
    for (const float x : {-200.0f, 200.0f}) {
        enemies.push_back(Spawn<Enemy>("Enemy1Instance", x, 250.0f));
        ASSERT_NE(enemies.back(), nullptr);
        enemies.back()->SetHP(100000.0);
    }

    for (int skill = 21; skill <= 30; ++skill) {
        SCOPED_TRACE(skill);
        const SkillTest::CardPair cards = SkillTest::CardsFor(skill);
        Hold(skill);
        stage->ActivateSkill(ship);
        if (skill == row.skill) {
            EXPECT_TRUE(Named(*layer, row.liveName).empty() || std::string(row.liveName) == "IceInstance");
        }
        // Only the bomb keeps its cards when it cannot be made.
        const bool kept = row.skill == 21 && skill == 21;
        EXPECT_EQ(ship->Skill, kept ? 21 : -1);
        EXPECT_EQ(ship->Card1, kept ? cards.card1 : -1);
        if (skill == 25) {
            // Broken at once, cracking without its sound where that is missing.
            if (Shield* shield = layer->FindGameObject<Shield>(ID_Shield))
                shield->Hits = 10;
        }
        harness->Step(10);
    }
    if (row.skill == 29) {
        EXPECT_EQ(enemies[0]->Frozen, 0);
        EXPECT_EQ(enemies[1]->Frozen, 0);
    } else {
        EXPECT_EQ(enemies[0]->Frozen, 1);
    }
    // Long enough for the ice to break and the glow and mist to end.
    harness->Step(320);
    EXPECT_EQ(enemies[0]->Frozen, 0);
    EXPECT_EQ(enemies[1]->Frozen, 0);
    for (const char* name : {"ID_Heal", "ID_STEAM", "ID_Shield"})
        EXPECT_TRUE(Named(*layer, name).empty()) << name;
    std::vector<Core::Object*> blocks = Named(*layer, "IceInstance");
    for (Core::Object* block : blocks)
        EXPECT_EQ(static_cast<Ice*>(block)->IsTemplate, 1);
}

INSTANTIATE_TEST_SUITE_P(EachObject, SkillActivationMissingObjects, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<MissingRow>& info) { return std::string(info.param.label); });

}  // namespace
