// A played first stage driven by its input alone: the card keys in pairs,
// each key in a frame of its own and each pair followed by a left click,
// make all ten skills in turn, and every object they put on the field ends
// on its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "CardsTestSupport.h"
#include "FieldTestSupport.h"
#include "Input_Keyboard.h"
#include "PAL_SystemInput.h"
#include "Velmora_Enemy.h"
#include "Velmora_FBExplosion.h"
#include "Velmora_Identifiers.h"
#include "Velmora_LevelBase.h"
#include "Velmora_Shield.h"
#include "Velmora_TextScore.h"

namespace {

// The card packs' suite, so that its one stage serves this run too.
using CardPacks = CardsTest::CardsSuite;

int32_t KeyOf(char letter) { return Input::kKeyA + (letter - 'A'); }

// The card kind each key places.
int KindOf(char letter) {
    switch (letter) {
    case 'Q': return 0;
    case 'W': return 1;
    case 'E': return 2;
    case 'R': return 3;
    default: return -1;
    }
}

// An ice block keeps its template's name.
const std::string kIceBlock = "IceInstance";

// Live objects of a name: neither templates nor on their way out.
size_t LiveCount(const Quarrow::Layer& layer, const std::string& name) {
    size_t count = 0;
    for (const BSprite* sprite : VelmoraTest::AllNamed<BSprite>(layer, name)) {
        if (sprite->IsTemplate == 0 && !sprite->IsDestroyRequested())
            ++count;
    }
    return count;
}

TEST_F(CardPacks, CardKeysInPairsWithAClickMakeAllTenSkillsWhoseObjectsEndOnTheirOwn) {
    // A frame of 0.02 s gives way after two updates of 1/60 s, one of
    // 0.05 s after three; the animations step at the end of a frame.
    const struct {
        char first;
        char second;
        int skill;
        // The objects the skill leaves on the field and how many the click
        // makes; the updates the last of them runs, the first being in the
        // click's frame (0: checked apart).
        const std::string* objects;
        size_t made;
        int updates;
    } pairs[] = {
        // Flames come with the volleys and end at the top.
        {'Q', 'Q', 26, &ID_Flame, 0, 0},
        // The last of 36 frames of 0.02 s ends it.
        {'Q', 'W', 22, &ID_Meteor, 3, 35 * 2 + 1},
        {'Q', 'E', 28, &ID_STEAM, 1, 300},
        // Explodes in its 57th update.
        {'Q', 'R', 21, &ID_FireBomb, 1, 57},
        // Broken by ten hits given right after the click.
        {'W', 'W', 25, &ID_Shield, 1, 2},
        {'W', 'E', 27, &ID_Heal, 1, 120},
        // Gone 50 updates after its last frame.
        {'W', 'R', 23, &ID_Blackhole, 1, 0},
        // Two chains from the ship's height, a link 65 higher every 15
        // updates: the 8th, above y 400, ends in its first update, the 7th
        // with its 35 frames of 0.02 s.
        {'E', 'E', 30, &ID_Water, 2, 6 * 15 + 35 * 2 + 1},
        // The one enemy held 180 updates, then 22 breaking frames of 0.05 s
        // and the release.
        {'E', 'R', 29, &kIceBlock, 1, 180 + 22 * 3 + 1},
        // The one flying up-left is above y 400 after 81 updates:
        // 3n + 0.05n(n - 1) first exceeds 400 / sin 0.785.
        {'R', 'R', 24, &ID_Tornado, 3, 81},
    };
    ASSERT_EQ(ship->GetPositionX(), 0.0f);
    ASSERT_EQ(ship->GetPositionY(), 0.0f);
    Quarrow::Layer* layer = Layer1();
    LevelBase* stage = Stage();
    TextScore* score = layer->FindGameObject<TextScore>("TextScore");
    ASSERT_NE(score, nullptr);
    score->SkillUses = 0;
    // Away from every skill's reach, where nothing touches it but the freeze.
    Core::SmartPointer<Enemy> enemy = VelmoraTest::PlainEnemy(*layer, -300.0f, -250.0f, 1000.0);
    ASSERT_NE(enemy, nullptr);
    enemy->SetName(ID_Enemy1);

    // Each skill's objects watched from its click on: the frame of the
    // click, and the frame in which the last of them ended.
    std::vector<int> clicked(std::size(pairs), -1);
    std::vector<int> gone(std::size(pairs), -1);
    std::vector<bool> seen(std::size(pairs), false);
    int frame = 0;
    int lastVolley = -1;
    int explosionMade = -1;
    int explosionGone = -1;
    float explosionY = 0.0f;
    int blackHoleAtEnd = -1;
    auto step = [&] {
        harness->Step();
        ++frame;
        for (size_t index = 0; index < std::size(pairs); ++index) {
            if (clicked[index] < 0 || gone[index] >= 0)
                continue;
            const size_t live = LiveCount(*layer, *pairs[index].objects);
            seen[index] = seen[index] || live > 0;
            if (seen[index] && live == 0)
                gone[index] = frame;
        }
        if (stage->StarBlaster == 0 && lastVolley < 0 && clicked[0] >= 0)
            lastVolley = frame;
        const size_t explosions = LiveCount(*layer, ID_FBExplosion);
        if (explosions > 0 && explosionMade < 0) {
            EXPECT_EQ(explosions, 1u);
            explosionMade = frame;
            explosionY = layer->FindGameObject<FBExplosion>(ID_FBExplosion)->GetPositionY();
        } else if (explosions == 0 && explosionMade >= 0 && explosionGone < 0) {
            explosionGone = frame;
        }
        for (const BSprite* hole : VelmoraTest::AllNamed<BSprite>(*layer, ID_Blackhole)) {
            if (hole->IsTemplate == 0 && blackHoleAtEnd < 0 &&
                hole->GetCurrentFrameIndex() + 1 == hole->GetFramesCount(0))
                blackHoleAtEnd = frame;
        }
    };
    auto press = [&step](int32_t key) {
        input->SetKey(key, true);
        step();
        input->SetKey(key, false);
        step();
    };
    const float bombStartY = ship->GetGunY();
    for (size_t index = 0; index < std::size(pairs); ++index) {
        const auto& pair = pairs[index];
        SCOPED_TRACE(pair.skill);
        press(KeyOf(pair.first));
        ASSERT_EQ(ship->Card1, KindOf(pair.first));
        ASSERT_EQ(ship->Skill, -1);
        press(KeyOf(pair.second));
        ASSERT_EQ(ship->Card2, KindOf(pair.second));
        ASSERT_EQ(ship->Skill, pair.skill);
        ASSERT_TRUE(CardsSuite::Packs().empty()) << "every pack is picked up";

        input->SetButtons(PAL::kMouseLeft);
        clicked[index] = frame + 1;
        step();
        input->SetButtons(0);
        EXPECT_EQ(ship->Skill, -1);
        EXPECT_EQ(ship->Card1, -1);
        EXPECT_EQ(ship->Card2, -1);
        EXPECT_EQ(score->SkillUses, static_cast<int>(index) + 1);
        if (pair.made > 0) {
            EXPECT_EQ(LiveCount(*layer, *pair.objects), pair.made);
        }
        if (pair.skill == 26) {
            EXPECT_EQ(stage->StarBlaster, 1);
            // The whole count would outlast every other object.
            stage->StarBlasterVolleys = LevelBase::kStarBlasterVolleys - 2;
        } else if (pair.skill == 25) {
            Shield* shield = layer->FindGameObject<Shield>(ID_Shield);
            ASSERT_NE(shield, nullptr);
            EXPECT_EQ(ship->ShieldOn, 1);
            shield->Hits = Shield::kBreakingHits;
        } else if (pair.skill == 29) {
            EXPECT_EQ(enemy->Frozen, 1);
        }
    }
    EXPECT_EQ(score->SkillUses, 10);

    // Until the last object has gone.
    for (int wait = 0; wait < 320 && std::count(gone.begin(), gone.end(), -1) > 0; ++wait)
        step();
    for (size_t index = 0; index < std::size(pairs); ++index) {
        SCOPED_TRACE(pairs[index].skill);
        ASSERT_GE(gone[index], 0) << "still live";
        if (pairs[index].updates > 0) {
            EXPECT_EQ(gone[index], clicked[index] + pairs[index].updates - 1);
        }
    }
    // The last volley's flames rise 10 an update from the gun at y 2 and
    // end in the update that finds them at 384 or higher.
    EXPECT_EQ(gone[0], lastVolley + 39);
    ASSERT_GE(blackHoleAtEnd, 0);
    EXPECT_EQ(gone[6], blackHoleAtEnd + 50);
    // The explosion stands about 365 above the gun and shows its 14 frames
    // of 0.02 s.
    EXPECT_EQ(explosionMade, gone[3]);
    EXPECT_EQ(explosionGone - explosionMade, 13 * 2 + 1);
    EXPECT_NEAR(explosionY - bombStartY, 364.8f, 0.5f);
    EXPECT_EQ(stage->StarBlaster, 0);
    EXPECT_EQ(ship->ShieldOn, 0);
    EXPECT_EQ(enemy->Frozen, 0);
    EXPECT_EQ(enemy->HP, 1000.0);
    EXPECT_EQ(ship->HP, 100.0);

    enemy->Quarrow::GameObject::Destroy();
    ship->BlinkCount = 0;
    ship->SetVisible(true);
    step();
}

}  // namespace
