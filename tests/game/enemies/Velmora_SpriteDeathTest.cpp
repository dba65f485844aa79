// The death sprites of the third stage, the archers' generic one and the
// fish kinds' three: each plays its animation once where it was put and
// leaves the layer when it has ended, never while the game is paused; the
// templates stay still. The whole stage steps, as the animations advance in
// the framework's tick.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FieldTestSupport.h"
#include "Velmora_Identifiers.h"
#include "Velmora_Pisces1.h"
#include "Velmora_Pisces2.h"

namespace {

// The seven death templates of the third stage.
const char* const kDeathTemplates[] = {
    "SagiDeathInstance",    "SagiEliteDeathInstance", "ScorpioDeathInstance",     "ScorpioEliteDeathInstance",
    "Pisces1DeathInstance", "Pisces2DeathInstance",   "PiscesEliteDeathInstance",
};

class DeathSprites : public VelmoraTest::ThirdStageFieldSuite {
protected:
    void SetUp() override {
        ThirdStageFieldSuite::SetUp();
        ClearTheField();
    }

    // One live copy of every death template, spread across the field.
    std::vector<Core::SmartPointer<BSprite>> SpawnEveryDeath() {
        std::vector<Core::SmartPointer<BSprite>> deaths;
        float x = -300.0f;
        for (const char* name : kDeathTemplates) {
            deaths.push_back(Spawn<BSprite>(name, x, 100.0f));
            x += 100.0f;
        }
        return deaths;
    }
    static bool Gone(const BSprite& sprite) { return sprite.IsDestroyRequested() || sprite.IsDestroyed(); }
};

TEST_F(DeathSprites, EachPlaysItsAnimationOnceAndLeavesWhenItHasEnded) {
    std::vector<Core::SmartPointer<BSprite>> deaths = SpawnEveryDeath();
    ASSERT_EQ(deaths.size(), std::size(kDeathTemplates));
    std::vector<int> steps(deaths.size(), 0);
    size_t ended = 0;
    for (int step = 1; step <= 200 && ended < deaths.size(); ++step) {
        harness->Step();
        for (size_t index = 0; index < deaths.size(); ++index) {
            if (steps[index] == 0 && deaths[index] && Gone(*deaths[index])) {
                steps[index] = step;
                ++ended;
            }
        }
    }
    // The last ones leave the layer in the next pass.
    harness->Step();
    for (size_t index = 0; index < deaths.size(); ++index) {
        SCOPED_TRACE(kDeathTemplates[index]);
        ASSERT_NE(deaths[index], nullptr);
        const BSprite& death = *deaths[index];
        const uint32_t frames = death.GetFramesCount(death.GetCurrentAnimationIndex());
        ASSERT_GT(frames, 1u);
        // At most one animation frame a step: it cannot end sooner.
        EXPECT_GE(steps[index], static_cast<int>(frames));
        EXPECT_EQ(death.GetCurrentFrameIndex(), frames - 1);
        EXPECT_TRUE(death.IsEndOfAnimation());
        EXPECT_TRUE(All<BSprite>(kDeathTemplates[index]).size() == 1u) << "only the template is left";
        const auto* original = layer->FindGameObject<BSprite>(kDeathTemplates[index]);
        ASSERT_NE(original, nullptr);
        EXPECT_EQ(original->IsTemplate, 1);
        EXPECT_EQ(original->GetCurrentFrameIndex(), 0u);
        EXPECT_FALSE(Gone(*original));
    }
}

TEST_F(DeathSprites, WhilePausedNoneLeavesOrSplitsAndEachEndsAsPlayGoesOn) {
    std::vector<Core::SmartPointer<BSprite>> deaths = SpawnEveryDeath();
    BSprite::Paused = 1;
    // Longer than any of their animations.
    harness->Step(60);
    for (size_t index = 0; index < deaths.size(); ++index) {
        SCOPED_TRACE(kDeathTemplates[index]);
        ASSERT_NE(deaths[index], nullptr);
        EXPECT_FALSE(Gone(*deaths[index]));
    }
    EXPECT_TRUE(All<Pisces1>(ID_Pisces1).empty());
    EXPECT_TRUE(All<Pisces2>(ID_Pisces2).empty());

    BSprite::Paused = 0;
    harness->Step();
    for (size_t index = 0; index < deaths.size(); ++index) {
        SCOPED_TRACE(kDeathTemplates[index]);
        EXPECT_TRUE(Gone(*deaths[index]));
    }
    EXPECT_EQ(All<Pisces1>(ID_Pisces1).size(), 2u);
    EXPECT_EQ(All<Pisces2>(ID_Pisces2).size(), 2u);
}

}  // namespace
