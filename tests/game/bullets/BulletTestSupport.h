#pragma once
// The first stage held for bullet tests: played, the ship in control in the
// lower left corner where it neither fires nor dies, the wave schedule held
// back, and the third stage's shots (which the first stage lacks) added as
// templates drawn from its own sheets. Each test starts from a field cleared
// of every live gameplay object but the ship, removed without their own
// destroy steps, so that nothing bursts on the way out.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Quarrow_Layer.h"
#include "FieldTestSupport.h"
#include "VelmoraTestSupport.h"
#include "Velmora_BSprite.h"
#include "Velmora_Bullet.h"
#include "Velmora_Identifiers.h"
#include "Velmora_LevelBase.h"
#include "Velmora_Player.h"
#include "Velmora_Shield.h"

namespace BulletTest {

// The shots of the later stages, and a red arrow no stage builds. They have
// no collision body: the ship never takes them.
inline const std::vector<TemplateRow>& ExtraRows() {
    static const std::vector<TemplateRow> rows = [] {
        const struct {
            const char* name;
            const char* className;
        } kinds[] = {
            {"GemeniBulletArrowYellowInstance", "BulletArrow"},
            {"GemeniBulletYellowSmallInstance", "BulletYellowSmall"},
            {"BulletArrowYellowInstance", "BulletArrow"},
            {"BulletArrowRedTestInstance", "BulletArrowRed"},
            {"BulletBossArrowInstance", "BulletBossArrow"},
            {"ExplodingArrowInstance", "ExplodingArrow"},
            {"ExplodingBigBulletInstance", "ExplodingBigBullet"},
        };
        std::vector<TemplateRow> made;
        for (const auto& kind : kinds)
            made.push_back(TemplateRow::Sheet(kind.name, kind.className, "BULLET_YELLOW_SMALL", 1, 1, {{1, 1.0f}}, 7));
        return made;
    }();
    return rows;
}

// The game's factory with the rows above in the first stage.
class FactoryWithExtraShots : public MyLevelFactory {
public:
    std::vector<Placement> LevelComposition(uint32_t index) const override {
        std::vector<Placement> placements = MyLevelFactory::LevelComposition(index);
        if (index == kLevel1) {
            for (const TemplateRow& row : ExtraRows())
                placements.emplace_back(row, 0.0f, 600.0f);
        }
        return placements;
    }
};

using VelmoraTest::AllNamed;

// Readies a played first stage: see the file's comment.
inline void ClearTheField(VelmoraTest::GameUnderTest& harness, VelmoraTest::ScriptedInput& input) {
    LevelBase* stage = LevelBase::GetCurrent();
    ASSERT_NE(stage, nullptr);
    VelmoraTest::RemoveLiveObjects(*stage->ObjectLayer(), stage->Ship.Get());
    VelmoraTest::HoldTheStage(*stage);
    if (Player* ship = stage->Ship.Get()) {
        ship->MaxHP = 1.0e9;
        ship->HP = 1.0e9;
        ship->SetVisible(true);
    }
    VelmoraTest::ParkTheShip(input);
    harness.Step();
}

template <class T = Bullet>
Core::SmartPointer<T> Spawn(Quarrow::Layer& layer, const std::string& templateName, float x, float y) {
    return VelmoraTest::SpawnCopy<T>(layer, templateName, x, y);
}

// A shield standing still at a point: marked as a template, so that its own
// behaviour (following the ship, breaking) never runs, while bullets still
// find it by its name.
inline Core::SmartPointer<Shield> StillShield(Quarrow::Layer& layer, float x, float y) {
    Core::SmartPointer<Shield> shield = Spawn<Shield>(layer, "ShieldInstance", x, y);
    if (shield)
        shield->IsTemplate = 1;
    return shield;
}

}  // namespace BulletTest
