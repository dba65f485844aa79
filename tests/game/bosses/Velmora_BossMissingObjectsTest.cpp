// A first stage lacking one object the boss fight looks up runs the fight to
// its end without it: only the step that needs the object is skipped. The
// fight looks its objects up when it needs them, so the object goes from the
// shared stage by a new name for the fight and comes back afterwards.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BossTestSupport.h"
#include "FieldTestSupport.h"
#include "Velmora_Identifiers.h"

namespace {

class BossMissingObjects : public VelmoraTest::FieldSuite {};

TEST_F(BossMissingObjects, AFightLackingOneObjectRunsToItsEnd) {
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
    for (const auto& row : cases) {
        SCOPED_TRACE(row.missing);
        BossTest::ClearTheField(*harness, *input);
        ASSERT_NO_FATAL_FAILURE(TakeAway(row.missing));

        const BossTest::FightResult result = BossTest::Fight(*harness);
        BossTest::ExpectEveryPhaseFired(result);
        row.check(result);
        renames.Restore();
    }
    // The shared stage as the next suite expects it: the win screen hidden.
    BossTest::ClearTheField(*harness, *input);
}

}  // namespace
