// The second and third stages as built: every template of the composition in
// the object layer in its order, the bodies this side builds, the first of
// the two black screens found by name, the kinds of the other stages absent,
// and the bullet and arrow templates found by their own names as the
// classes that look them up ask for them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Collision_DynamicObject.h"
#include "FieldTestSupport.h"
#include "Engine_Sprite.h"
#include "Engine_SpriteAnimation.h"
#include "Velmora_Bullet.h"
#include "Velmora_BulletArrow.h"
#include "Velmora_BulletArrowRed.h"
#include "Velmora_BulletBossArrow.h"
#include "Velmora_BulletYellowBig.h"
#include "Velmora_BulletYellowSmall.h"
#include "Velmora_Enemy.h"
#include "Velmora_ExplodingArrow.h"
#include "Velmora_ExplodingBigBullet.h"
#include "Velmora_TemplateRows.h"
#include "Velmora_UI_LoadingScreen.h"

namespace {

struct StageCensus {
    uint32_t level;
    size_t templates;
    // The first "UI_BlackScreen", counted from 1, which a look-up finds.
    size_t blackScreenPlace;
    size_t bodies;
    std::vector<std::string> absent;
};

// The layer holds the composition's objects in its order, each found under
// its name unless an earlier template has that name.
void CheckCensus(const StageCensus& census, Quarrow::Layer& layer, const std::vector<Quarrow::GameObject*>& built) {
    const std::vector<Placement>& composition = MyLevelFactory::Composition(census.level);
    ASSERT_EQ(built.size(), census.templates);
    ASSERT_EQ(composition.size(), census.templates);

    size_t bodies = 0;
    size_t blackScreens = 0;
    for (size_t i = 0; i < built.size(); ++i) {
        const std::string& name = composition[i].row->name;
        SCOPED_TRACE(name);
        ASSERT_NE(built[i], nullptr);
        EXPECT_EQ(built[i]->GetName(), name);
        EXPECT_EQ(built[i]->GetLayer(), &layer);
        bodies += built[i]->GetCollisionObject() ? 1 : 0;
        if (name == "UI_BlackScreen") {
            ++blackScreens;
            continue;
        }
        EXPECT_EQ(layer.FindGameObject<Quarrow::GameObject>(name), built[i]);
    }
    EXPECT_EQ(blackScreens, 2u);
    EXPECT_EQ(bodies, census.bodies);
    EXPECT_EQ(layer.FindGameObject<UI_LoadingScreen>("UI_BlackScreen"), built[census.blackScreenPlace - 1]);
    for (const std::string& name : census.absent)
        EXPECT_EQ(layer.FindGameObject<Quarrow::GameObject>(name), nullptr) << name;
}

// A look-up of a name as a class finds that name's own template, of the
// class its row gives.
struct ShotLookup {
    const char* name;
    const char* className;
};

template <class T>
void CheckLookup(Quarrow::Layer& layer, const ShotLookup& lookup) {
    SCOPED_TRACE(lookup.name);
    const T* found = layer.FindGameObject<T>(lookup.name);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetName(), lookup.name);
    EXPECT_STREQ(found->GetClassName(), lookup.className);
}

const ShotLookup kArrows[] = {
    {"BulletArrowGreenInstance", "BulletArrow"},
    {"BulletArrowRedInstance", "BulletArrow"},
    {"BulletArrowBlueInstance", "BulletArrow"},
    {"BulletArrowYellowInstance", "BulletArrow"},
};

// Where a shared row takes a stage's own form: its place, depth and body.
struct StageForm {
    const char* name;
    float x;
    float y;
    float z;
    bool body;
};

void CheckForms(Quarrow::Layer& layer, const std::vector<StageForm>& forms) {
    for (const StageForm& form : forms) {
        SCOPED_TRACE(form.name);
        const Quarrow::Sprite* sprite = layer.FindGameObject<Quarrow::Sprite>(form.name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->GetPositionX(), form.x);
        EXPECT_EQ(sprite->GetPositionY(), form.y);
        EXPECT_EQ(sprite->GetZOrder(), form.z);
        EXPECT_EQ(sprite->GetCollisionObject() != nullptr, form.body);
    }
}

// The animations of a template in their order, each with its frame count
// and its first frame's time.
struct AnimationForm {
    const char* name;
    uint32_t frames;
    float seconds;
};

void CheckAnimations(const Quarrow::Sprite& sprite, const std::vector<AnimationForm>& animations) {
    const Engine::Sprite* render = sprite.GetRenderSprite();
    ASSERT_NE(render, nullptr);
    ASSERT_EQ(render->GetAnimationsCount(), animations.size());
    for (uint32_t i = 0; i < animations.size(); ++i) {
        EXPECT_STREQ(render->GetAnimation(i)->GetName().c_str(), animations[i].name);
        EXPECT_EQ(sprite.GetFramesCount(i), animations[i].frames);
        EXPECT_EQ(sprite.GetFrameDelay(i, 0), animations[i].seconds);
    }
}

class SecondStageCensus : public VelmoraTest::SecondStageFieldSuite {};
class ThirdStageCensus : public VelmoraTest::ThirdStageFieldSuite {};

TEST_F(SecondStageCensus, HoldsItsEightyTemplatesWithFortyFiveBodiesAndNoFirstBoss) {
    CheckCensus({MyLevelFactory::kLevel2, 80, 6, 45, {"BossAeriesInstance", "AriesDeathInstance", "MistInstance"}},
                *layer, harness->factory->templates[MyLevelFactory::kLevel2]);
}

TEST_F(SecondStageCensus, FindsItsArrowsAndBossArrowAsTheShootersAskForThem) {
    for (const ShotLookup& arrow : kArrows)
        CheckLookup<BulletArrow>(*layer, arrow);
    CheckLookup<BulletBossArrow>(*layer, {"BulletBossArrowInstance", "BulletBossArrow"});
    // The red arrow is a plain arrow, not the red arrow class.
    EXPECT_EQ(layer->FindGameObject<BulletArrowRed>("BulletArrowRedInstance"), nullptr);
    for (const char* gemeniShot : {"GemeniBulletYellowBigInstance", "GemeniBulletYellowSmallInstance",
                                   "GemeniBulletArrowYellowInstance", "ExplodingBigBulletInstance",
                                   "ExplodingArrowInstance"})
        EXPECT_EQ(layer->FindGameObject<Quarrow::GameObject>(gemeniShot), nullptr) << gemeniShot;
}

TEST_F(SecondStageCensus, BuildsTheSharedRowsInItsOwnFormsAndTaurusWithBothLooks) {
    // No body on the steam or the Sagi death; one on the pause menu's menu
    // button; the option page over the pause menu.
    CheckForms(*layer, {
                           {"SteamInstance", 1068, 104, 0.5f, false},
                           {"SagiDeathInstance", 896, 257, 0.2f, false},
                           {"PauseBtnMenu", 0, -122, 2.1f, true},
                           {"OptionScreen", 0, 0, 2.2f, false},
                           {"Radio_BGM_ON", -212, 100, 2.3f, true},
                           {"BtnOk", 258, -215, 2.3f, false},
                       });
    const auto* background = layer->FindGameObject<Quarrow::Sprite>("BackgroundInstance");
    ASSERT_NE(background, nullptr);
    CheckAnimations(*background, {{"BG_ARENALAND", 1, 1.0f}});
    EXPECT_EQ(background->GetCollisionActorIndex(), 65);
    EXPECT_FALSE(background->GetRenderSprite()->IsPlaying());
    EXPECT_EQ(background->GetCollisionObject(), nullptr);
    // The boss switches its looks by index.
    const auto* taurus = layer->FindGameObject<Quarrow::Sprite>("BossTaurusInstance");
    ASSERT_NE(taurus, nullptr);
    CheckAnimations(*taurus, {{"TAURUS", 45, 0.01f}, {"TAURUSMAD", 45, 0.01f}});
    EXPECT_EQ(taurus->GetCurrentAnimationIndex(), 0u);
}

TEST_F(ThirdStageCensus, BuildsTheSharedRowsInItsOwnFormsWithItsBackgroundAndMist) {
    // A body on the steam and the Sagi death, none on the menu button; the
    // option page over the pause menu and one unit higher.
    CheckForms(*layer, {
                           {"SteamInstance", 1234, 233, 0.5f, true},
                           {"SagiDeathInstance", 886, -435, 0.2f, true},
                           {"PauseBtnMenu", 0, -122, 2.1f, false},
                           {"OptionScreen", 0, 1, 2.2f, false},
                           {"Radio_BGM_ON", -212, 101, 2.3f, true},
                           {"Radio_SFX_OFF", 42, -22, 2.3f, true},
                           {"BtnOk", 258, -214, 2.3f, false},
                       });
    EXPECT_EQ(layer->FindGameObject<Quarrow::Sprite>("SagiDeathInstance")->GetCollisionActorIndex(), 70);
    const auto* background = layer->FindGameObject<Quarrow::Sprite>("BackgroundInstance");
    ASSERT_NE(background, nullptr);
    CheckAnimations(*background, {{"BG_VOLCANOLAND", 2, 0.5f}});
    EXPECT_TRUE(background->GetRenderSprite()->IsPlaying());
    EXPECT_TRUE(background->GetRenderSprite()->GetLoop());
    const auto* mist = layer->FindGameObject<Quarrow::Sprite>("MistInstance");
    ASSERT_NE(mist, nullptr);
    CheckAnimations(*mist, {{"BG_MIST", 1, 1.0f}});
    for (const Quarrow::Sprite* sprite : {background, mist}) {
        const Collision2D::DynamicObject* body = sprite->GetCollisionObject();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetCollisionActor(), harness->factory->collisionActors[sprite->GetCollisionActorIndex()]);
    }
    EXPECT_EQ(background->GetCollisionActorIndex(), 80);
    EXPECT_EQ(mist->GetCollisionActorIndex(), 82);
}

TEST_F(ThirdStageCensus, HoldsItsNinetyTwoTemplatesWithFiftyNineBodiesAndNoTaurus) {
    CheckCensus({MyLevelFactory::kLevel3, 92, 7, 59,
                 {"BossAeriesInstance", "AriesDeathInstance", "BossTaurusInstance", "TaurusDeathInstance",
                  "BulletBossArrowInstance"}},
                *layer, harness->factory->templates[MyLevelFactory::kLevel3]);
}

TEST_F(ThirdStageCensus, FindsTheBossShotsUnderTheirOwnNamesBesideTheColouredOnes) {
    for (const ShotLookup& arrow : kArrows)
        CheckLookup<BulletArrow>(*layer, arrow);
    const ShotLookup bossShots[] = {
        {"GemeniBulletYellowBigInstance", "BulletYellowBig"},
        {"GemeniBulletYellowSmallInstance", "BulletYellowSmall"},
        {"GemeniBulletArrowYellowInstance", "BulletArrow"},
        {"ExplodingBigBulletInstance", "ExplodingBigBullet"},
        {"ExplodingArrowInstance", "ExplodingArrow"},
        {"BulletYellowSmallInstance", "BulletYellowSmall"},
        {"BulletYellowBigInstance", "BulletYellowBig"},
    };
    // The boss and its bursts ask for any bullet.
    for (const ShotLookup& shot : bossShots)
        CheckLookup<Bullet>(*layer, shot);
    EXPECT_NE(layer->FindGameObject<BulletYellowSmall>("GemeniBulletYellowSmallInstance"),
              layer->FindGameObject<BulletYellowSmall>("BulletYellowSmallInstance"));
    EXPECT_NE(layer->FindGameObject<BulletYellowBig>("GemeniBulletYellowBigInstance"),
              layer->FindGameObject<BulletYellowBig>("BulletYellowBigInstance"));
    // The clone is a plain enemy in the boss's look.
    const Enemy* clone = layer->FindGameObject<Enemy>("CloneGemeniInstance");
    ASSERT_NE(clone, nullptr);
    EXPECT_STREQ(clone->GetClassName(), "Enemy");
}

}  // namespace
