// The second and third stages from the main menu's digits 2 and 3, each won
// with god mode, the bot and the boss's hit points written at each phase,
// and left by Next: the second for the third stage, the third for the menu.

#include <gtest/gtest.h>

#include <memory>

#include "Scenario.h"
#include "ScenarioStages.h"
#include "Velmora_BossGemeni.h"
#include "Velmora_BossTaurus.h"
#include "Velmora_Sagi2.h"

namespace Scenario {
namespace {

constexpr int kTaurusTick = 4309;
constexpr int kGemeniTick = 7643;

// Sagi2 come in pairs in Taurus's second phase.
struct PairWatch {
    size_t count = 0;
    int pairs = 0;
};

Action WatchSagi2Pairs(const std::shared_ptr<PairWatch>& watch) {
    return [watch](Harness& harness) {
        const size_t count = harness.Live<Sagi2>().size();
        if (count > watch->count) {
            EXPECT_EQ(count - watch->count, 2u) << "frame " << harness.Frame();
            ++watch->pairs;
        }
        watch->count = count;
    };
}

// Taurus cannot be hurt from its wind-up to the end of its dive.
struct ChargeWatch {
    bool charging = false;
    double hp = 0.0;
    int chargingFrames = 0;
};

Action WatchCharges(const std::shared_ptr<ChargeWatch>& watch) {
    return [watch](Harness& harness) {
        const auto* taurus = dynamic_cast<const BossTaurus*>(harness.Boss());
        if (!taurus) {
            watch->charging = false;
            return;
        }
        if (watch->charging && taurus->Charging) {
            EXPECT_EQ(taurus->HP, watch->hp) << "frame " << harness.Frame();
            ++watch->chargingFrames;
        }
        watch->charging = taurus->Charging != 0;
        watch->hp = taurus->HP;
    };
}

}  // namespace

BossFightPlan TaurusFight(bool buildNext) {
    auto pairs = std::make_shared<PairWatch>();
    auto charges = std::make_shared<ChargeWatch>();
    BossFightPlan plan;
    plan.bossTick = kTaurusTick;
    plan.bossMusic = "sound_level2boss";
    plan.phaseWatch[1] = WatchSagi2Pairs(pairs);
    plan.phaseCheck[1] = [pairs](Harness&) { EXPECT_GE(pairs->pairs, 1); };
    plan.phaseWatch[2] = WatchCharges(charges);
    plan.phaseWatch[3] = WatchCharges(charges);
    plan.phaseCheck[3] = [charges](Harness&) {
        EXPECT_GT(charges->chargingFrames, 0);
        // The HP written next is no hit.
        charges->charging = false;
    };
    plan.waitForNumbers = buildNext;
    plan.buildNext = buildNext;
    plan.nextLevel = "Level3";
    plan.nextMusic = "sound_level3";
    return plan;
}

BossFightPlan GemeniFight(bool buildNext) {
    auto cloneSeen = std::make_shared<bool>(false);
    BossFightPlan plan;
    plan.bossTick = kGemeniTick;
    plan.bossMusic = "sound_level3boss";
    // The descent begins after the fade-in's wait, about 190 frames in.
    plan.phaseFrames[0] = 300;
    plan.phaseWatch[0] = [cloneSeen](Harness& harness) {
        if (harness.Count(BossGemeni::kCloneName) > 0)
            *cloneSeen = true;
    };
    plan.phaseCheck[0] = [cloneSeen](Harness&) { EXPECT_TRUE(*cloneSeen); };
    plan.deathCheck = [](Harness& harness) { EXPECT_EQ(harness.Count(BossGemeni::kCloneName), 0u); };
    plan.waitForNumbers = buildNext;
    plan.buildNext = buildNext;
    plan.nextLevel = "LevelMainMenu";
    plan.nextMusic = "sound_menu";
    return plan;
}

namespace {

Definition SecondStageWin() {
    auto marks = std::make_shared<Marks>();
    return {"SecondStageWin", Join({
                                  ToStageByDigit(2, "Level2", kSecondStageTemplates, "sound_level2", marks),
                                  {For(1, "god mode and the bot").Then(GodModeAndBot(true))},
                                  FightToTheWin<BossTaurus>(TaurusFight(false), marks),
                              })};
}

Definition ThirdStageWin() {
    auto marks = std::make_shared<Marks>();
    return {"ThirdStageWin", Join({
                                 ToStageByDigit(3, "Level3", kThirdStageTemplates, "sound_level3", marks),
                                 {For(1, "god mode and the bot").Then(GodModeAndBot(true))},
                                 FightToTheWin<BossGemeni>(GemeniFight(false), marks),
                             })};
}

TEST(Scenario, SecondStageWin) { Play(SecondStageWin()); }
TEST(Scenario, ThirdStageWin) { Play(ThirdStageWin()); }

}  // namespace
}  // namespace Scenario
