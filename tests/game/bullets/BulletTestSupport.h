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

// The objects of a name in a layer, pending or live, in the order they
// entered it.
template <class T = Quarrow::GameObject>
std::vector<T*> AllNamed(const Quarrow::Layer& layer, const std::string& name) {
    std::vector<Core::Object*> objects;
    layer.GetGameObjectsByName(name, objects);
    std::vector<T*> found;
    for (Core::Object* object : objects) {
        if (T* typed = dynamic_cast<T*>(object))
            found.push_back(typed);
    }
    return found;
}

// Readies a played first stage: see the file's comment.
inline void ClearTheField(VelmoraTest::GameUnderTest& harness, VelmoraTest::ScriptedInput& input) {
    LevelBase* stage = LevelBase::GetCurrent();
    ASSERT_NE(stage, nullptr);
    Quarrow::Layer* layer = stage->ObjectLayer();
    std::vector<Core::Object*> objects;
    layer->CollectGameObjects(objects);
    std::vector<Core::Object*> starting;
    layer->CollectStartingGameObjects(starting);
    objects.insert(objects.end(), starting.begin(), starting.end());
    for (Core::Object* object : objects) {
        auto* sprite = dynamic_cast<BSprite*>(object);
        // Still shields are marked as templates; their name gives them away.
        const bool live = sprite && (sprite->IsTemplate == 0 || sprite->GetName() == ID_Shield);
        if (live && sprite != stage->Ship.Get())
            sprite->Quarrow::GameObject::Destroy();
    }
    stage->Playing = 1;
    stage->ShipControl = 1;
    stage->WaveDelay = INT_MAX;
    if (Player* ship = stage->Ship.Get()) {
        ship->MaxHP = 1.0e9;
        ship->HP = 1.0e9;
        ship->FireCounter = 0;
        ship->FireInterval = INT_MAX;
        // A shield made by an earlier test turned the ship's shield flag on.
        ship->ShieldOn = 0;
        ship->BlinkCount = 0;
        ship->SetVisible(true);
    }
    input.SetButtons(0);
    input.SetCursor(VelmoraTest::kWidth / 2 - 340, VelmoraTest::kHeight / 2 - 340);
    harness.Step();
}

// A live clone of a template at a point, held so that a test may look at it
// after its layer has let it go.
template <class T = Bullet>
Core::SmartPointer<T> Spawn(Quarrow::Layer& layer, const std::string& templateName, float x, float y) {
    const auto* original = layer.FindGameObject<T>(templateName);
    EXPECT_NE(original, nullptr) << templateName;
    if (!original)
        return nullptr;
    Core::SmartPointer<T> clone = dynamic_cast<T*>(original->Clone());
    layer.AddGameObject(clone.Get(), false, nullptr);
    clone->PlaceAt(x, y);
    return clone;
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
