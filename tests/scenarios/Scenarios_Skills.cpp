// All ten skills in the first stage, each made from two cards given by the
// ship's own card keys and fired with the left button, with what each one
// visibly does. On the way in, the music and effects are switched off in the
// menu and stay off in the stage, and a card key held across the level
// switch gives no card there.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Input_Keyboard.h"
#include "Quarrow_Text.h"
#include "Scenario.h"
#include "ScenarioStages.h"
#include "Velmora_BlackHole.h"
#include "Velmora_Enemy.h"
#include "Velmora_FBExplosion.h"
#include "Velmora_FireBomb.h"
#include "Velmora_Flame.h"
#include "Velmora_Heal.h"
#include "Velmora_Ice.h"
#include "Velmora_Identifiers.h"
#include "Velmora_LevelBase.h"
#include "Velmora_Meteor.h"
#include "Velmora_Player.h"
#include "Velmora_Shield.h"
#include "Velmora_Steam.h"
#include "Velmora_TextScore.h"
#include "Velmora_Tornado.h"
#include "Velmora_Water.h"

namespace Scenario {
namespace {

// The ship's card keys Q, W, E and R give a card of kind 0, 1, 2 and 3.
constexpr int32_t kCardKeys[] = {Input::kKeyA + ('Q' - 'A'), Input::kKeyA + ('W' - 'A'), Input::kKeyA + ('E' - 'A'),
                                 Input::kKeyA + ('R' - 'A')};
// The ship waits here, low in the middle (client pixels, bottom-up).
constexpr int32_t kRestX = 512;
constexpr int32_t kRestY = 134;

// One skill: the two cards that make it, where the button is pressed, and
// what shows after the press and how long after.
struct SkillPlan {
    int id = 0;
    std::string name;
    int cardA = 0;
    int cardB = 0;
    // Waited for before the cards; null: none.
    Condition ready;
    // Before the press; may move the cursor, where the press then happens.
    Action prepare;
    int framesAfter = 2;
    Action effect;
    // Run after every frame that follows the press.
    Action watch;
};

template <class T>
size_t LiveOf(const Harness& harness) {
    return harness.Live<T>().size();
}

std::vector<Step> UseSkill(const SkillPlan& plan, int use) {
    const std::string what = " for " + plan.name;
    const Condition ready = plan.ready;
    return {
        Until("no card held" + what,
              [ready](const Harness& harness) {
                  return harness.Ship()->Card1 == -1 && harness.Ship()->Card2 == -1 && (!ready || ready(harness));
              },
              300)
            .Then(Tap(kCardKeys[plan.cardA])),
        For(2, "the first card" + what)
            .Check([plan](Harness& harness) {
                EXPECT_EQ(harness.Ship()->Card1, plan.cardA);
                EXPECT_EQ(harness.Ship()->Skill, -1);
            })
            .Then(Tap(kCardKeys[plan.cardB])),
        For(2, "the second card" + what)
            .Check([plan](Harness& harness) {
                EXPECT_EQ(harness.Ship()->Card2, plan.cardB);
                EXPECT_EQ(harness.Ship()->Skill, plan.id);
                const auto* text = harness.ObjectLayer()->FindGameObject<Quarrow::Text>("skill");
                ASSERT_NE(text, nullptr);
                EXPECT_EQ(text->GetText(), plan.name);
                EXPECT_TRUE(text->GetVisible());
                if (plan.prepare)
                    plan.prepare(harness);
            })
            .Then([](Harness& harness) {
                int32_t x = 0;
                int32_t y = 0;
                harness.Cursor(x, y);
                harness.Click(x, y);
            }),
        For(plan.framesAfter, plan.name + " fired")
            .During(plan.watch)
            .Check([plan, use](Harness& harness) {
                EXPECT_EQ(harness.Score()->SkillUses, use);
                EXPECT_EQ(harness.Ship()->Skill, -1);
                EXPECT_EQ(harness.Ship()->Card1, -1);
                EXPECT_EQ(harness.Ship()->Card2, -1);
                EXPECT_FALSE(harness.ObjectLayer()->FindGameObject<Quarrow::Text>("skill")->GetVisible());
                plan.effect(harness);
            })
            .Checkpoint(plan.name),
    };
}

// The cursor under the nearest enemy, so that a black hole 150 above the
// ship opens beside it.
void UnderNearestEnemy(Harness& harness) {
    const Enemy* enemy = nullptr;
    for (const Enemy* candidate : harness.Live<Enemy>()) {
        if (!enemy || candidate->GetPositionY() < enemy->GetPositionY())
            enemy = candidate;
    }
    ASSERT_NE(enemy, nullptr);
    const LevelBase* stage = harness.Stage();
    const int32_t x = std::clamp(static_cast<int32_t>(enemy->GetPositionX()), -stage->ShipBoundX, stage->ShipBoundX);
    const int32_t y = static_cast<int32_t>(enemy->GetPositionY()) - 150;
    harness.SetCursor(stage->ScreenWidth / 2 + x, stage->ScreenHeight / 2 + y);
}

Condition AnEnemy() {
    return [](const Harness& harness) { return !harness.Live<Enemy>().empty(); };
}

std::vector<SkillPlan> TenSkills() {
    auto frozen = std::make_shared<std::map<uint32_t, std::pair<float, float>>>();
    auto pulled = std::make_shared<bool>(false);
    // Frames seen with the bomb, and with its explosion.
    auto bomb = std::make_shared<std::pair<int, int>>(0, 0);
    return {
        {26, "Star Blaster", 0, 0, nullptr, nullptr, 30,
         [](Harness& harness) {
             // Each shot since has two flames beside it.
             EXPECT_EQ(harness.Stage()->StarBlaster, 1);
             EXPECT_GT(harness.Stage()->StarBlasterVolleys, 0);
             EXPECT_GT(LiveOf<Flame>(harness), 0u);
         },
         nullptr},
        {22, "Meteor Blast", 0, 1, nullptr, nullptr, 2,
         [](Harness& harness) { EXPECT_EQ(LiveOf<Meteor>(harness), 3u); }, nullptr},
        {21, "Solar Bomb", 0, 3, nullptr, nullptr, 60,
         [bomb](Harness& harness) {
             // The bomb rose and burst, unless an enemy met it first.
             EXPECT_EQ(LiveOf<FireBomb>(harness), 0u);
             EXPECT_GT(bomb->first, 0);
             EXPECT_GT(bomb->second, 0);
         },
         [bomb](Harness& harness) {
             if (!harness.Live<FireBomb>().empty())
                 ++bomb->first;
             if (!harness.Live<FBExplosion>().empty())
                 ++bomb->second;
         }},
        {24, "Galatic Twister", 3, 3, nullptr, nullptr, 2,
         [](Harness& harness) { EXPECT_EQ(LiveOf<Tornado>(harness), 3u); }, nullptr},
        {25, "Gaia Shield", 1, 1, nullptr, nullptr, 2,
         [](Harness& harness) {
             EXPECT_EQ(LiveOf<Shield>(harness), 1u);
             EXPECT_EQ(harness.Ship()->ShieldOn, 1);
         },
         nullptr},
        {27, "Luna Healing", 1, 2, nullptr,
         [](Harness& harness) {
             // Hurt, and the shield up, so that the heal alone moves the HP.
             harness.godMode = false;
             harness.Ship()->HP = 50.0;
         },
         2,
         [](Harness& harness) {
             EXPECT_EQ(LiveOf<Heal>(harness), 1u);
             EXPECT_EQ(harness.Ship()->HP, 50.0 + Heal::kHealing);
             harness.godMode = true;
         },
         nullptr},
        {28, "Moon Mist", 0, 2, nullptr, nullptr, 2,
         [](Harness& harness) {
             EXPECT_EQ(LiveOf<Steam>(harness), 1u);
             EXPECT_EQ(harness.Ship()->BlinkCount, 3);
         },
         nullptr},
        {23, "Blackhole", 1, 3, AnEnemy(), UnderNearestEnemy, 60,
         [pulled](Harness& harness) {
             EXPECT_EQ(LiveOf<BlackHole>(harness), 1u);
             EXPECT_TRUE(*pulled);
             harness.SetCursor(kRestX, kRestY);
         },
         [pulled](Harness& harness) {
             for (const Enemy* enemy : harness.Live<Enemy>())
                 *pulled = *pulled || enemy->Pulled != 0;
         }},
        {29, "Cosmic Freeze", 2, 3, AnEnemy(),
         [](Harness& harness) { EXPECT_FALSE(harness.Live<Enemy>().empty()); }, 2,
         [frozen](Harness& harness) {
             // One block per enemy, each holding its enemy where it stands.
             const std::vector<Ice*> blocks = harness.Live<Ice>();
             EXPECT_FALSE(blocks.empty());
             for (const Ice* block : blocks) {
                 const Enemy* enemy = block->Target.Get();
                 ASSERT_NE(enemy, nullptr);
                 EXPECT_EQ(enemy->Frozen, 1);
                 (*frozen)[enemy->GetID()] = {enemy->GetPositionX(), enemy->GetPositionY()};
             }
         },
         nullptr},
        {30, "Arctic Eruption", 2, 2, nullptr, nullptr, 17,
         [frozen](Harness& harness) {
             // Two eruptions, each with its successor 65 higher after 15 updates.
             EXPECT_EQ(LiveOf<Water>(harness), 4u);
             size_t stillFrozen = 0;
             for (const Enemy* enemy : harness.Live<Enemy>()) {
                 const auto place = frozen->find(enemy->GetID());
                 if (place == frozen->end())
                     continue;
                 ++stillFrozen;
                 EXPECT_EQ(enemy->Frozen, 1);
                 EXPECT_EQ(enemy->GetPositionX(), place->second.first);
                 EXPECT_EQ(enemy->GetPositionY(), place->second.second);
             }
             EXPECT_GT(stillFrozen, 0u);
         },
         nullptr},
    };
}

Definition Skills() {
    auto marks = std::make_shared<Marks>();
    std::vector<Step> skills;
    int use = 0;
    for (const SkillPlan& plan : TenSkills()) {
        std::vector<Step> steps = UseSkill(plan, ++use);
        for (Step& step : steps)
            skills.push_back(std::move(step));
    }
    return {"Skills",
            Join({
                ToTheMenu(),
                {
                    For(30, "the menu out of black").Then(ClickOn("BtnOptions")),
                    For(2, "the options page").Then(ClickOn("Radio_BGM_OFF")),
                    For(2, "music off").Then(ClickOn("Radio_SFX_OFF")),
                    For(2, "effects off")
                        .Check([](Harness& harness) {
                            EXPECT_EQ(harness.Game().MusicOn, 0);
                            EXPECT_EQ(harness.Game().EffectsOn, 0);
                        })
                        .Then(ClickOn("BtnOk")),
                    For(2, "the options page closed").Then(Click(kStartX, kStartY)),
                    // Q goes down during the fade and is held into the stage.
                    For(2, "the fade begins").Then([](Harness& harness) {
                        harness.releaseAtSwitch = false;
                        harness.SetKey(kCardKeys[0], true);
                    }),
                    Until("the first stage", LevelIs("Level1"), kFadeUpdates + 3)
                        .Check([marks](Harness& harness) {
                            CheckStageBuilt("Level1", kFirstStageTemplates, "sound_level1", marks)(harness);
                        })
                        .Checkpoint("stage built"),
                    For(10, "Q still held")
                        .Check([](Harness& harness) {
                            // The switches hold and the music is silent.
                            EXPECT_EQ(harness.Game().MusicOn, 0);
                            EXPECT_EQ(harness.Game().EffectsOn, 0);
                            EXPECT_EQ(harness.SoundVolume("sound_level1"), 0.0f);
                            EXPECT_EQ(harness.Ship()->Card1, -1);
                            EXPECT_EQ(harness.Count(ID_CardPack), 0u);
                        })
                        .Then([](Harness& harness) {
                            harness.SetKey(kCardKeys[0], false);
                            harness.releaseAtSwitch = true;
                        }),
                    For(3, "Q let go")
                        .Check([](Harness& harness) {
                            // Letting go is no press either.
                            EXPECT_EQ(harness.Ship()->Card1, -1);
                            EXPECT_EQ(harness.Count(ID_CardPack), 0u);
                        }),
                },
                UntilControl(marks),
                {For(1, "god mode, the ship at rest").Then([](Harness& harness) {
                     harness.godMode = true;
                     harness.SetCursor(kRestX, kRestY);
                 })},
                skills,
            })};
}

TEST(Scenario, Skills) { Play(Skills()); }

}  // namespace
}  // namespace Scenario
