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
