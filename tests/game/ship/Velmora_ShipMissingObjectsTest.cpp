// The first stage built without one object the ship's side relies on: the
// ship dies and the stage runs on for 300 frames; only the missing object's
// step is skipped.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Quarrow_Layer.h"
#include "Velmora_Player.h"
#include "Velmora_PlayerDeath.h"
#include "Velmora_TextScore.h"
#include "VelmoraTestSupport.h"

namespace {

struct MissingCase {
    const char* objectName;
    // What is left of the ship's death after 300 frames.
    bool loseScreenShown;
};

TEST(ShipMissingObjects, TheShipDiesAndTheStageRunsOnWithoutTheObject) {
    const MissingCase cases[] = {{"TextScore", false}, {"PlayerDeathInstance", false}};
    for (const MissingCase& missing : cases) {
        SCOPED_TRACE(missing.objectName);
        VelmoraTest::ScriptedInput input;
        VelmoraTest::GameUnderTest harness(
            Velmora::kStartLevelIndex, false,
            new ("Velmora_ShipMissingObjectsTest", __LINE__)
                VelmoraTest::FactoryWithout(MyLevelFactory::kLevel1, missing.objectName));
        VelmoraTest::ResetClassWideValues();
        harness.GoTo(MyLevelFactory::kLevel1);
        LevelBase* stage = LevelBase::GetCurrent();
        ASSERT_NE(stage, nullptr);
        Quarrow::Layer* layer = stage->GetLayer(1);
        std::vector<Core::Object*> found;
        layer->GetGameObjectsByName(missing.objectName, found);
        ASSERT_TRUE(found.empty());

        stage->Playing = 1;
        if (!stage->Ship) {
            stage->Ship = layer->FindGameObject<Player>("PlayerInstance")->Clone();
            layer->AddGameObject(stage->Ship, false, nullptr);
            stage->Ship->PlaceAt(0.0f, 0.0f);
        }
        harness.Step();
        Player* ship = stage->Ship;
        ship->TakeDamage(1000.0);
        EXPECT_EQ(ship->HP, 0.0);
        // The ship's death as the stage places it, where its template exists.
        Core::SmartPointer<PlayerDeath> death;
        if (const auto* original = layer->FindGameObject<PlayerDeath>("PlayerDeathInstance")) {
            death = original->Clone();
            layer->AddGameObject(death.Get(), false, nullptr);
            death->PlaceAt(ship->GetPositionX(), ship->GetPositionY());
            stage->Playing = 0;
            ship->SetVisible(false);
        }
        harness.Step(300);

        EXPECT_EQ(LevelBase::GetCurrent(), stage);
        EXPECT_EQ(ship->HP, 0.0);
        EXPECT_FALSE(ship->IsDestroyRequested());
        if (death)
            EXPECT_TRUE(death->IsDestroyRequested());
        if (const auto* score = layer->FindGameObject<TextScore>("TextScore")) {
            EXPECT_EQ(score->LosePending != 0 || score->LoseScreen->GetVisible(), missing.loseScreenShown);
        }
        // The rest of the stage is there as built.
        EXPECT_NE(layer->FindGameObject<Player>("PlayerInstance"), nullptr);
        EXPECT_NE(layer->FindGameObject<Quarrow::Sprite>("UI_ScoreLoseScreen"), nullptr);
    }
}

}  // namespace
