// A first stage lacking one template, or the sounds, of the skills activates
// every skill in turn and runs on: only the step that needs the missing object is
// skipped.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Quarrow_Layer.h"
#include "Quarrow_Sound.h"
#include "SkillActivationTestSupport.h"
#include "VelmoraTestSupport.h"
#include "Velmora_Enemy.h"
#include "Velmora_Ice.h"
#include "Velmora_Shield.h"

namespace {

// The game's factory building the first stage without the templates of a
// name that the test may change between builds.
class FactoryLacking : public MyLevelFactory {
public:
    std::vector<Placement> LevelComposition(uint32_t index) const override {
        std::vector<Placement> placements = MyLevelFactory::LevelComposition(index);
        std::vector<Placement> kept;
        for (const Placement& placement : placements) {
            if (index != kLevel1 || placement.row->name != missing)
                kept.push_back(placement);
        }
        return kept;
    }
    std::string missing;
};

std::vector<Core::Object*> Named(const Quarrow::Layer& layer, const std::string& name) {
    std::vector<Core::Object*> found;
    layer.GetGameObjectsByName(name, found);
    return found;
}

TEST(SkillActivationMissingObjects, EveryStageLackingOneObjectActivatesEverySkill) {
    const struct {
        const char* missing;
        bool isSound;
        // The skill whose objects it would have made, and their live name.
        int skill;
        const char* liveName;
    } cases[] = {
        {"FireBombInstance", false, 21, "ID_FireBomb"},
        {"MeteorInstance", false, 22, "ID_Meteor"},
        {"BlackHoleInstance", false, 23, "ID_Blackhole"},
        {"TornadoInstance", false, 24, "ID_Tornado"},
        {"ShieldInstance", false, 25, "ID_Shield"},
        {"HealInstance", false, 27, "ID_Heal"},
        {"SteamInstance", false, 28, "ID_STEAM"},
        {"IceInstance", false, 29, "IceInstance"},
        {"WaterInstance", false, 30, "ID_Water"},
        // The sounds, made by the stage itself, leave together: each stage
        // build costs many seconds under the sanitizer.
        {"sound_freeze_up sound_freeze_crack sound_heal sound_mist", true, 0, nullptr},
    };
    const std::vector<std::string> sounds = {"sound_freeze_up", "sound_freeze_crack", "sound_heal", "sound_mist"};
    VelmoraTest::ScriptedInput input;
    auto* factory = new ("Velmora_SkillActivationMissingObjectsTest", __LINE__) FactoryLacking();
    VelmoraTest::GameUnderTest harness(Velmora::kStartLevelIndex, false, factory);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.missing);
        VelmoraTest::ResetClassWideValues();
        factory->missing = row.isSound ? "" : row.missing;
        harness.GoTo(MyLevelFactory::kLevel1);
        LevelBase* stage = LevelBase::GetCurrent();
        ASSERT_NE(stage, nullptr);
        Quarrow::Layer* layer = stage->GetLayer(1);
        const std::vector<std::string> missing = row.isSound ? sounds : std::vector<std::string>{row.missing};
        if (row.isSound) {
            for (const std::string& name : sounds) {
                for (Core::Object* sound : Named(*layer, name))
                    static_cast<Quarrow::GameObject*>(sound)->Destroy();
            }
        }
        stage->WaveDelay = std::numeric_limits<int>::max();
        stage->Playing = 1;
        stage->ShipControl = 1;
        input.SetCursor(VelmoraTest::kWidth / 2, VelmoraTest::kHeight / 2);
        harness.Step(2);
        for (const std::string& name : missing)
            ASSERT_TRUE(Named(*layer, name).empty()) << name;
        Player* ship = stage->Ship.Get();
        ASSERT_NE(ship, nullptr);
        // Two enemies to freeze, out of the ship's line of fire.
        std::vector<Core::SmartPointer<Enemy>> enemies;
        for (const float x : {-200.0f, 200.0f}) {
            enemies.emplace_back(layer->FindGameObject<Enemy>("Enemy1Instance")->Clone());
            layer->AddGameObject(enemies.back().Get(), false);
            enemies.back()->PlaceAt(x, 250.0f);
            enemies.back()->SetHP(100000.0);
        }

        for (int skill = 21; skill <= 30; ++skill) {
            SCOPED_TRACE(skill);
            const SkillTest::CardPair cards = SkillTest::CardsFor(skill);
            ship->Card1 = cards.card1;
            ship->Card2 = cards.card2;
            ship->Skill = skill;
            stage->ActivateSkill(ship);
            if (skill == row.skill) {
                EXPECT_TRUE(Named(*layer, row.liveName).empty() ||
                            std::string(row.liveName) == "IceInstance");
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
            harness.Step(10);
        }
        if (row.skill == 29) {
            EXPECT_EQ(enemies[0]->Frozen, 0);
            EXPECT_EQ(enemies[1]->Frozen, 0);
        } else {
            EXPECT_EQ(enemies[0]->Frozen, 1);
        }
        // Long enough for the ice to break and the glow and mist to end.
        harness.Step(320);
        EXPECT_EQ(enemies[0]->Frozen, 0);
        EXPECT_EQ(enemies[1]->Frozen, 0);
        for (const char* name : {"ID_Heal", "ID_STEAM", "ID_Shield"})
            EXPECT_TRUE(Named(*layer, name).empty()) << name;
        std::vector<Core::Object*> blocks = Named(*layer, "IceInstance");
        for (Core::Object* block : blocks)
            EXPECT_EQ(static_cast<Ice*>(block)->IsTemplate, 1);
    }
}

}  // namespace
