// The third stage's own part, its drifting mist: the mist template itself
// and one clone a screen above it, over the stage's other objects, drifting
// also while the game is paused; without the template the stage runs on.

#include <gtest/gtest.h>

#include "FieldTestSupport.h"
#include "Quarrow_Sound.h"
#include "Velmora_Level3.h"

namespace {

class ThirdStage : public VelmoraTest::ThirdStageFieldSuite {
protected:
    Level3& Stage() const { return *dynamic_cast<Level3*>(stage); }
};

TEST_F(ThirdStage, ItsMistDriftsAndWrapsAlsoWhileTheGameIsPaused) {
    ClearTheField();
    Level3& third = Stage();
    const Quarrow::Sound* music = FindSound("sound_level3");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsPlaying());

    ASSERT_EQ(third.Mist1.Get(), layer->FindGameObject<Quarrow::Sprite>("MistInstance"));
    ASSERT_NE(third.Mist2.Get(), nullptr);
    EXPECT_EQ(third.Mist2->GetLayer(), layer);
    EXPECT_EQ(All<Quarrow::Sprite>("MistInstance").size(), 2u);
    for (const Quarrow::Sprite* piece : {third.Mist1.Get(), third.Mist2.Get()})
        EXPECT_EQ(piece->GetZOrder(), 0.1f);

    // 5.5 a frame, paused or not; the first piece goes back above the
    // screen once it is a screen below the centre.
    third.Mist1->SetPositionY(0.0f);
    third.Mist2->SetPositionY(768.0f);
    LevelBase::Paused = 1;
    harness->Step(139);
    EXPECT_FLOAT_EQ(third.Mist1->GetPositionY(), -764.5f);
    EXPECT_FLOAT_EQ(third.Mist2->GetPositionY(), 3.5f);
    harness->Step();
    EXPECT_EQ(third.Mist1->GetPositionY(), 768.0f);
    EXPECT_FLOAT_EQ(third.Mist2->GetPositionY(), -2.0f);
    LevelBase::Paused = 0;
    harness->Step();
    EXPECT_EQ(third.Mist1->GetPositionY(), 762.5f);
    EXPECT_FLOAT_EQ(third.Mist2->GetPositionY(), -7.5f);
}

TEST_F(ThirdStage, WithoutItsMistTemplateTheStageRunsOn) {
    ClearTheField();
    Level3& third = Stage();
    Core::SmartPointer<Quarrow::Sprite> clone = third.Mist2;
    for (Quarrow::Sprite* piece : All<Quarrow::Sprite>("MistInstance"))
        Rename(piece, "MistGone");
    third.SetupMist();
    EXPECT_EQ(third.Mist1.Get(), nullptr);
    // No new clone; the old one drifts alone.
    EXPECT_EQ(third.Mist2.Get(), clone.Get());
    ASSERT_NE(clone.Get(), nullptr);
    clone->SetPositionY(0.0f);
    harness->Step(10);
    EXPECT_FLOAT_EQ(clone->GetPositionY(), -55.0f);
    EXPECT_EQ(stage->Playing, 1);
}

}  // namespace
