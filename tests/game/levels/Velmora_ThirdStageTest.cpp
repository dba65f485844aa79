// The third stage's own part, its drifting mist, on a stage built without
// templates: everything else it relies on is missing, and it runs on.

#include <gtest/gtest.h>

#include "Quarrow_Sound.h"
#include "StageTestSupport.h"
#include "Velmora_Level3.h"

namespace {

using VelmoraTest::GameUnderTest;
using VelmoraTest::StageDriver;

TEST(ThirdStage, ItsMistDriftsAndWrapsAlsoWhileTheGameIsPaused) {
    VelmoraTest::ScriptedInput input;
    GameUnderTest harness;
    StageDriver driver(harness, input);
    driver.Restart(MyLevelFactory::kLevel3);
    auto* stage = dynamic_cast<Level3*>(driver.Stage());
    ASSERT_NE(stage, nullptr);
    // A bare stage: no ship, background, HUD or mist, but its music plays.
    EXPECT_EQ(stage->Ship.Get(), nullptr);
    EXPECT_EQ(stage->Mist1.Get(), nullptr);
    const Quarrow::Sound* music = driver.Find<Quarrow::Sound>("sound_level3");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsPlaying());
    driver.Step(100);
    EXPECT_EQ(stage->Playing, 1);

    Core::SmartPointer<Quarrow::Sprite> mist = new ("Velmora_ThirdStageTest", __LINE__) Quarrow::Sprite();
    mist->SetName("MistInstance");
    driver.Layer1()->AddGameObject(mist.Get(), false);
    stage->SetupMist();
    ASSERT_EQ(stage->Mist1.Get(), mist.Get());
    ASSERT_NE(stage->Mist2.Get(), nullptr);
    EXPECT_EQ(stage->Mist2->GetLayer(), driver.Layer1());
    for (const Quarrow::Sprite* piece : {stage->Mist1.Get(), stage->Mist2.Get()})
        EXPECT_EQ(piece->GetZOrder(), 0.1f);
    EXPECT_EQ(stage->Mist1->GetPositionY(), 0.0f);
    EXPECT_EQ(stage->Mist2->GetPositionY(), 768.0f);

    // 5.5 a frame, paused or not; the first piece goes back above the
    // screen once it is a screen below the centre.
    LevelBase::Paused = 1;
    driver.Step(139);
    EXPECT_FLOAT_EQ(stage->Mist1->GetPositionY(), -764.5f);
    EXPECT_FLOAT_EQ(stage->Mist2->GetPositionY(), 3.5f);
    driver.Step();
    EXPECT_EQ(stage->Mist1->GetPositionY(), 768.0f);
    EXPECT_FLOAT_EQ(stage->Mist2->GetPositionY(), -2.0f);
    LevelBase::Paused = 0;
    driver.Step();
    EXPECT_EQ(stage->Mist1->GetPositionY(), 762.5f);
    EXPECT_FLOAT_EQ(stage->Mist2->GetPositionY(), -7.5f);
}

}  // namespace
