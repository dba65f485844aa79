// The second and third stages from the main menu's digits 2 and 3, each won
// with god mode, the bot and the boss's hit points written at each phase,
// and left by Next: the second for the third stage, the third for the menu.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "Scenario.h"
#include "ScenarioStages.h"
#include "Velmora_BossGemeni.h"
#include "Velmora_BossTaurus.h"
#include "Velmora_Pisces1.h"
#include "Velmora_Pisces2.h"
#include "Velmora_Pisces2Death.h"
#include "Velmora_PiscesEliteDeath.h"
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

// Each Pisces2's death sprite leaves two Pisces1 where it ends, and each
// PiscesElite's two Pisces2: every split is counted as its sprite goes.
struct SplitWatch {
    struct Split {
        bool elite = false;
        float x = 0.0f;
        float y = 0.0f;
        int frame = 0;
        int offspring = 0;
    };
    // The death sprites of the last frame, by ID.
    std::map<uint32_t, Split> dying;
    // Sprites gone, their offspring being counted.
    std::vector<Split> open;
    std::set<uint32_t> seen;
    int eliteSplits = 0;
    int pisces2Splits = 0;
};

// Offspring arrive with their sprite's end and may move a step or two
// before they are seen.
constexpr float kOffspringReach = 40.0f;

Action WatchPiscesSplits(const std::shared_ptr<SplitWatch>& watch) {
    return [watch](Harness& harness) {
        std::map<uint32_t, SplitWatch::Split> dying;
        for (const Pisces2Death* death : harness.Live<Pisces2Death>())
            dying[death->GetID()] = {false, death->GetPositionX(), death->GetPositionY(), harness.Frame(), 0};
        for (const PiscesEliteDeath* death : harness.Live<PiscesEliteDeath>())
            dying[death->GetID()] = {true, death->GetPositionX(), death->GetPositionY(), harness.Frame(), 0};
        for (const auto& [id, split] : watch->dying) {
            if (dying.count(id) == 0) {
                watch->open.push_back(split);
                watch->open.back().frame = harness.Frame();
            }
        }
        watch->dying = std::move(dying);
        // New fish near a sprite that just went are its offspring; the
        // waves bring others elsewhere. Fish shot at once count too.
        std::vector<Core::Object*> objects;
        harness.ObjectLayer()->CollectGameObjects(objects);
        for (const Core::Object* object : objects) {
            const auto* fish = dynamic_cast<const Enemy*>(object);
            const bool small = dynamic_cast<const Pisces1*>(object) != nullptr;
            if (!(small || dynamic_cast<const Pisces2*>(object)) || fish->IsTemplate ||
                !watch->seen.insert(fish->GetID()).second)
                continue;
            for (SplitWatch::Split& split : watch->open) {
                if (split.elite != !small)
                    continue;
                if (std::abs(fish->GetPositionX() - split.x) <= kOffspringReach &&
                    std::abs(fish->GetPositionY() - split.y) <= kOffspringReach) {
                    ++split.offspring;
                    break;
                }
            }
        }
        for (auto split = watch->open.begin(); split != watch->open.end();) {
            if (harness.Frame() - split->frame < 2) {
                ++split;
                continue;
            }
            EXPECT_EQ(split->offspring, 2) << (split->elite ? "PiscesElite" : "Pisces2") << " split at frame "
                                           << split->frame;
            ++(split->elite ? watch->eliteSplits : watch->pisces2Splits);
            split = watch->open.erase(split);
        }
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
    auto splits = std::make_shared<SplitWatch>();
    BossFightPlan plan;
    plan.bossTick = kGemeniTick;
    plan.bossMusic = "sound_level3boss";
    plan.waveWatch = WatchPiscesSplits(splits);
    // The descent begins after the fade-in's wait, about 190 frames in.
    plan.phaseFrames[0] = 300;
    plan.phaseWatch[0] = [cloneSeen](Harness& harness) {
        if (harness.Count(BossGemeni::kCloneName) > 0)
            *cloneSeen = true;
    };
    plan.phaseCheck[0] = [cloneSeen, splits](Harness&) {
        EXPECT_TRUE(*cloneSeen);
        // The bot shoots down elites and their offspring; each split was
        // checked as its sprite went.
        EXPECT_GE(splits->eliteSplits, 1);
        EXPECT_GE(splits->pisces2Splits, 2);
        std::printf("Pisces splits: %d of PiscesElite, %d of Pisces2\n", splits->eliteSplits, splits->pisces2Splits);
    };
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
