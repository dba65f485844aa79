// A first stage lacking one object the boss fight looks up runs the fight to
// its end without it: only the step that needs the object is skipped.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BossTestSupport.h"
#include "Velmora_Identifiers.h"

namespace {

using VelmoraTest::GameUnderTest;

TEST(BossMissingObjects, AFightLackingOneObjectRunsToItsEnd) {
    const struct {
        const char* missing;
        void (*check)(const BossTest::FightResult& result);
    } cases[] = {
        {"AriesDeathInstance",
         [](const BossTest::FightResult& result) {
             // Scored, but no animation comes to end the stage.
             EXPECT_EQ(result.scoreAfterKill, 10000);
             EXPECT_EQ(result.deathSprites, 0u);
             EXPECT_EQ(result.playingAtEnd, 1);
         }},
        {"TextScore",
         [](const BossTest::FightResult& result) {
             // No score to add to and no win screen to show; the stage still ends.
             EXPECT_EQ(result.scoreAfterKill, -1);
             EXPECT_EQ(result.deathSprites, 1u);
             EXPECT_EQ(result.playingAtEnd, 0);
         }},
    };
    // The fight without its sounds runs on the boss suite's stage, which
    // needs no stage of its own.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.missing);
        VelmoraTest::ScriptedInput input;
        auto harness = std::make_unique<GameUnderTest>(
            Velmora::kStartLevelIndex, false,
            new ("Velmora_BossMissingObjectsTest", __LINE__)
                VelmoraTest::FactoryWithout(MyLevelFactory::kLevel1, row.missing));
        harness->GoTo(MyLevelFactory::kLevel1);
        ASSERT_NE(LevelBase::GetCurrent(), nullptr);
        Quarrow::Layer& layer = *BossTest::StageLayer(*harness->game);
        ASSERT_EQ(layer.FindGameObject<Quarrow::GameObject>(row.missing), nullptr);
        BossTest::ClearTheField(*harness, input);

        const BossTest::FightResult result = BossTest::Fight(*harness);
        BossTest::ExpectEveryPhaseFired(result);
        row.check(result);
    }
}

}  // namespace
