#pragma once
// The first stage held for boss tests: played, the ship in control in the
// lower left corner where it neither fires nor dies, and the wave schedule
// held back, so that only what a test puts into the object layer acts. Each
// test starts from a field cleared of every live gameplay object but the
// ship, removed without their own destroy steps (no score, no blasts, no
// death sprites), and from the stage music playing.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Quarrow_Layer.h"
#include "Quarrow_Sound.h"
#include "FieldTestSupport.h"
#include "VelmoraTestSupport.h"
#include "Velmora_Aries_death.h"
#include "Velmora_BSprite.h"
#include "Velmora_BossAeries.h"
#include "Velmora_Identifiers.h"
#include "Velmora_LevelBase.h"
#include "Velmora_Player.h"
#include "Velmora_TextScore.h"

namespace BossTest {

using VelmoraTest::AllNamed;

// The first stage's object layer of a game.
inline Quarrow::Layer* StageLayer(const Velmora& game) { return game.GetCurrentLevel()->GetLayer(1); }

// Readies a held stage for a boss fight: no boss card packs, the warning
// hidden, a ship nothing kills, the result screens hidden at score 0, and
// the stage's music playing rather than its boss's. Answers the score text.
inline TextScore* ReadyForTheBoss(LevelBase& stage, Quarrow::Layer& layer, const char* stageMusic,
                                  const char* bossMusic) {
    stage.BossCardTimer = 0;
    // The boss warning has blinked: it hides and stays hidden.
    stage.WarningBlinks = 3;
    if (Player* ship = stage.Ship.Get()) {
        ship->MaxHP = 1.0e9;
        ship->HP = 1.0e9;
    }
    auto* score = layer.FindGameObject<TextScore>("TextScore");
    if (score) {
        // Hides the result screens and their buttons again.
        score->OnStart();
        score->Score = 0;
        score->WinPending = 0;
        score->LosePending = 0;
    }
    if (auto* music = FindGameObjectInLevel<Quarrow::Sound>(bossMusic))
        music->Stop();
    if (auto* music = FindGameObjectInLevel<Quarrow::Sound>(stageMusic))
        music->Play(false);
    return score;
}

// Readies a played first stage for a boss: see the file's comment.
inline void ClearTheField(VelmoraTest::GameUnderTest& harness, VelmoraTest::ScriptedInput& input) {
    LevelBase* stage = LevelBase::GetCurrent();
    ASSERT_NE(stage, nullptr);
    Quarrow::Layer* layer = StageLayer(*harness.game);
    VelmoraTest::RemoveLiveObjects(*layer, stage->Ship.Get());
    VelmoraTest::HoldTheStage(*stage);
    if (Player* ship = stage->Ship.Get())
        ship->SetVisible(true);
    VelmoraTest::ParkTheShip(input);
    ReadyForTheBoss(*stage, *layer, "sound_level1", "sound_level1boss");
    harness.Step();
}

// A live boss in the object layer at a point, its entry finished or not.
inline BossAeries* AddBoss(Quarrow::Layer& layer, float x, float y, bool entryFinished) {
    const auto* original = layer.FindGameObject<BossAeries>("BossAeriesInstance");
    EXPECT_NE(original, nullptr);
    if (!original)
        return nullptr;
    BossAeries* boss = original->Clone();
    layer.AddGameObject(boss, false, nullptr);
    boss->PlaceAt(x, y);
    boss->EntryFinished = entryFinished ? 1 : 0;
    return boss;
}

// The sounds the boss and its death animation play.
inline const char* const kFightSounds[] = {"sound_level1", "sound_level1boss", "sound_monsterbullet",
                                           "sound_aries", "sound_player_death"};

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
inline FightResult Fight(VelmoraTest::GameUnderTest& harness) {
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

// What every fight does whatever the stage lacks: each phase fires, the kill
// ends the boss.
inline void ExpectEveryPhaseFired(const FightResult& result) {
    EXPECT_EQ(result.terrorists, 2u);
    EXPECT_EQ(result.streamShots, 1u);
    // The walls' bullets beyond the field's edges have gone again.
    EXPECT_GT(result.wallBullets, 0u);
    EXPECT_TRUE(result.bossGone);
}

}  // namespace BossTest
