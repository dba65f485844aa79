// The gameplay sprites' gate: which objects run their game behaviour in a
// frame, on the first stage's level.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "VelmoraTestSupport.h"

namespace {

// Counts its behaviour's runs; can destroy another object when it acts.
class ProbeSprite : public BSprite {
public:
    // No animations are passed, so the probe has nothing to show and its run count is all a test
    // learns from it.
    ProbeSprite() : BSprite(std::vector<Quarrow::SpriteAnimation*>{}) {}
    // Copies the BSprite part alone. Both fields fall back to their initializers, so a clone
    // starts with zero runs and no victim whatever its source has done.
    ProbeSprite(const ProbeSprite& source) : BSprite(source) {}
    ProbeSprite* Clone() const override { return new ("Velmora_BSpriteGateTest", __LINE__) ProbeSprite(*this); }
    void GameUpdate() override {
        ++runs;
        if (victim)
            victim->Destroy();
    }
    int runs = 0;
    Quarrow::GameObject* victim = nullptr;
};

class BSpriteGate : public VelmoraTest::VelmoraSuite {
protected:
    void SetUp() override {
        VelmoraSuite::SetUp();
        // The level must be entered before Stage() is used, because GetCurrent() gives null where
        // no stage is current.
        harness->GoTo(MyLevelFactory::kLevel1);
        Stage()->Playing = 1;
    }
    static LevelBase* Stage() { return LevelBase::GetCurrent(); }
    static Quarrow::Layer* Layer1() { return Game().GetCurrentLevel()->GetLayer(1); }
    static ProbeSprite* Add(ProbeSprite* sprite) {
        Layer1()->AddGameObject(sprite, false, nullptr);
        return sprite;
    }
    static ProbeSprite* Template() { return Add(new ("Velmora_BSpriteGateTest", __LINE__) ProbeSprite()); }
};

struct GateCase {
    const char* name;
    std::function<void()> prepare;
    int expectedRuns;
};

TEST_F(BSpriteGate, LetsOnlyLiveClonesOfAPlayedUnpausedStageAct) {
    const std::vector<GateCase> cases = {
        {"played", [] {}, 3},
        {"paused", [] { BSprite::Paused = 1; }, 0},
        {"not played", [] { Stage()->Playing = 0; }, 0},
        // The stages' own pause switch is for the level; the sprites read theirs.
        {"level paused only", [] { LevelBase::Paused = 1; }, 3},
    };
    // Each case loads the level anew, so neither Playing nor the sprites of one case reach the
    // next. The two Paused flags are static, so they are reset separately, before and after the
    // case.
    for (const GateCase& gateCase : cases) {
        SCOPED_TRACE(gateCase.name);
        harness->GoTo(MyLevelFactory::kLevel1);
        Stage()->Playing = 1;
        VelmoraTest::ResetClassWideValues();
        ProbeSprite* original = Template();
        EXPECT_EQ(original->IsTemplate, 1);
        auto* clone = Add(original->Clone());
        EXPECT_EQ(clone->IsTemplate, 0);
        // Runs once both sprites are in the layer and before any frame, so the three steps below
        // all happen under the case's setting. An open gate gives one run a frame, hence 3.
        gateCase.prepare();
        harness->Step(3);
        EXPECT_EQ(original->runs, 0);
        EXPECT_EQ(clone->runs, gateCase.expectedRuns);
        VelmoraTest::ResetClassWideValues();
    }
}

TEST_F(BSpriteGate, RunsAFreshCloneFromItsFirstFrameAndAPlacedOneWithoutASweep) {
    ProbeSprite* original = Template();
    original->SetPositionXY(300.0f, 200.0f);
    harness->Step();
    auto* clone = Add(original->Clone());
    auto* cloneOfClone = Add(clone->Clone());
    // The copy of this clone was taken beforehand. The new place reads back at once, with no frame
    // in between.
    clone->PlaceAt(-20.0f, 40.0f);
    EXPECT_EQ(clone->GetPositionX(), -20.0f);
    EXPECT_EQ(clone->GetPositionY(), 40.0f);
    harness->Step();
    // Two frames have passed, but the clones joined after the first one, so a single run means
    // they acted in the very next frame.
    EXPECT_EQ(clone->runs, 1);
    EXPECT_EQ(cloneOfClone->IsTemplate, 0);
    EXPECT_EQ(cloneOfClone->runs, 1);
    EXPECT_EQ(original->runs, 0);
}

TEST_F(BSpriteGate, SkipsAnObjectWhoseDestroyWasRequestedEarlierInThePass) {
    ProbeSprite* original = Template();
    // The destroyer was added first, so it acts first in the pass.
    auto* destroyer = Add(original->Clone());
    auto* victim = Add(original->Clone());
    destroyer->victim = victim;
    harness->Step();
    EXPECT_EQ(destroyer->runs, 1);
    // Destroyer and victim share one pass: the request made during the destroyer's run already
    // shuts the victim out later in that frame.
    EXPECT_EQ(victim->runs, 0);
    EXPECT_TRUE(victim->IsDestroyRequested());
}

TEST_F(BSpriteGate, StopsOutsideTheStages) {
    // SetUp left a played first stage behind. From here Stage() is null, so this test must not
    // touch Playing.
    harness->GoTo(MyLevelFactory::kLevelMainMenu);
    EXPECT_EQ(LevelBase::GetCurrent(), nullptr);
    ProbeSprite* original = Template();
    auto* clone = Add(original->Clone());
    harness->Step(2);
    EXPECT_EQ(clone->runs, 0);
}

}  // namespace
