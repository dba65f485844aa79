// The first stage without one object the ship's side relies on: the ship
// dies and the stage runs on for 300 frames; only the missing object's step
// is skipped. The death looks its objects up when it acts, so the object
// goes from the shared stage by a new name and comes back afterwards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FieldTestSupport.h"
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

class ShipMissingObjects : public VelmoraTest::FieldSuite {
protected:
    // The stage's score with its result screens hidden again.
    void ResetScore() {
        if (auto* score = layer->FindGameObject<TextScore>("TextScore")) {
            score->OnStart();
            score->Score = 0;
            score->WinPending = 0;
            score->LosePending = 0;
        }
    }
};

TEST_F(ShipMissingObjects, TheShipDiesAndTheStageRunsOnWithoutTheObject) {
    const MissingCase cases[] = {{"TextScore", false}, {"PlayerDeathInstance", false}};
    for (const MissingCase& missing : cases) {
        SCOPED_TRACE(missing.objectName);
        ClearTheField();
        ship->SetVisible(true);
        ResetScore();
        ASSERT_NO_FATAL_FAILURE(TakeAway(missing.objectName));
        std::vector<Core::Object*> found;
        layer->GetGameObjectsByName(missing.objectName, found);
        ASSERT_TRUE(found.empty());

        stage->Playing = 1;
        harness->Step();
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
        harness->Step(300);

        EXPECT_EQ(LevelBase::GetCurrent(), stage);
        EXPECT_EQ(ship->HP, 0.0);
        EXPECT_FALSE(ship->IsDestroyRequested());
        if (death) {
            EXPECT_TRUE(death->IsDestroyRequested());
        }
        if (const auto* score = layer->FindGameObject<TextScore>("TextScore")) {
            EXPECT_EQ(score->LosePending != 0 || score->LoseScreen->GetVisible(), missing.loseScreenShown);
        }
        // The rest of the stage is there as built.
        EXPECT_NE(layer->FindGameObject<Player>("PlayerInstance"), nullptr);
        EXPECT_NE(layer->FindGameObject<Quarrow::Sprite>("UI_ScoreLoseScreen"), nullptr);
        renames.Restore();
    }
    // The shared stage as the next suite expects it: the ship alive and shown.
    ClearTheField();
    ship->SetVisible(true);
    ResetScore();
}

}  // namespace
