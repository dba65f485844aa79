// A first stage lacking one object the boss fight looks up runs the fight to
// its end without it: only the step that needs the object is skipped.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BossTestSupport.h"
#include "Velmora_Aries_death.h"
#include "Velmora_Identifiers.h"

namespace {

using BossTest::AllNamed;
using VelmoraTest::GameUnderTest;

// The sounds the boss and its death animation play.
const char* const kFightSounds[] = {"sound_level1", "sound_level1boss", "sound_monsterbullet", "sound_aries",
                                    "sound_player_death"};

struct FightResult {
    size_t terrorists = 0;
    size_t streamShots = 0;
    size_t wallBullets = 0;
    bool bossGone = false;
    size_t deathSprites = 0;
    int scoreAfterKill = -1;
    uint8_t playingAtEnd = 1;
};

// Every phase three frames, set just before its next drop, shot or wall: the
// pair of Terrorists, one stream shot, wall 1 and a random wall; then the
// kill and the death animation taken to its end.
FightResult Fight(GameUnderTest& harness) {
    FightResult result;
    Quarrow::Layer& layer = *BossTest::StageLayer(*harness.game);
    Core::SmartPointer<BossAeries> boss = BossTest::AddBoss(layer, 0.0f, 262.0f, false);
    if (!boss)
        return result;
    harness.Step();
    EXPECT_EQ(boss->EntryFinished, 1);

    boss->DropTimer = 61;
    harness.Step(3);
    boss->HP = 2500.0;
    boss->StreamTimer = 47;
    harness.Step(3);
    boss->HP = 1500.0;
    boss->WallTimer = 81;
    harness.Step(3);
    boss->HP = 900.0;
    boss->StreamTimer = 91;
    harness.Step(3);
    result.terrorists = AllNamed(layer, ID_Terrorist).size();
    result.streamShots = AllNamed(layer, ID_BulletRedSmall).size();
    result.wallBullets = AllNamed(layer, ID_BulletRedBig).size();

    boss->TakeDamage(boss->HP + 1.0);
    result.bossGone = boss->IsGone();
    if (auto* score = layer.FindGameObject<TextScore>("TextScore"))
        result.scoreAfterKill = score->Score;
    const std::vector<Aries_death*> deaths = AllNamed<Aries_death>(layer, "AriesDeathInstance");
    for (Aries_death* death : deaths) {
        if (death->IsTemplate == 0) {
            ++result.deathSprites;
            death->SetCurrentFrameIndex(death->GetFramesCount(0) - 1, false);
        }
    }
    harness.Step(100);
    result.playingAtEnd = LevelBase::GetCurrent()->Playing;
    return result;
}

TEST(BossMissingObjects, AFightLackingOneObjectRunsToItsEnd) {
    const struct {
        const char* missing;
        void (*check)(const FightResult& result);
    } cases[] = {
        {"AriesDeathInstance",
         [](const FightResult& result) {
             // Scored, but no animation comes to end the stage.
             EXPECT_EQ(result.scoreAfterKill, 10000);
             EXPECT_EQ(result.deathSprites, 0u);
             EXPECT_EQ(result.playingAtEnd, 1);
         }},
        {"TextScore",
         [](const FightResult& result) {
             // No score to add to and no win screen to show; the stage still ends.
             EXPECT_EQ(result.scoreAfterKill, -1);
             EXPECT_EQ(result.deathSprites, 1u);
             EXPECT_EQ(result.playingAtEnd, 0);
         }},
        {"the fight's sounds",
         [](const FightResult& result) {
             EXPECT_EQ(result.scoreAfterKill, 10000);
             EXPECT_EQ(result.deathSprites, 1u);
             EXPECT_EQ(result.playingAtEnd, 0);
         }},
    };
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
        // The sounds are not templates: the stage loads them itself.
        if (std::string(row.missing) == "the fight's sounds") {
            for (const char* name : kFightSounds) {
                Quarrow::Sound* sound = FindGameObjectInLevel<Quarrow::Sound>(name);
                ASSERT_NE(sound, nullptr) << name;
                sound->Destroy();
            }
        }
        BossTest::ClearTheField(*harness, input);

        const FightResult result = Fight(*harness);
        // Every phase fired whatever the stage lacks.
        EXPECT_EQ(result.terrorists, 2u);
        EXPECT_EQ(result.streamShots, 1u);
        // The walls' bullets beyond the field's edges have gone again.
        EXPECT_GT(result.wallBullets, 0u);
        EXPECT_TRUE(result.bossGone);
        row.check(result);
    }
}

}  // namespace
