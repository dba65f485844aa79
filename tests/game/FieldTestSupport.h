#pragma once
// Tools for tests of what acts in a played first stage: the stage held so
// that only what a test puts into the object layer acts, the field cleared
// of every live gameplay object but the ship, and the objects a test places
// and reads there.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "Quarrow_Layer.h"
#include "Quarrow_Sound.h"
#include "VelmoraTestSupport.h"
#include "Velmora_BSprite.h"
#include "Velmora_Enemy.h"
#include "Velmora_Enemy1.h"
#include "Velmora_LevelBase.h"
#include "Velmora_Player.h"

namespace VelmoraTest {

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

// A live clone of a template at a point, held so that a test may look at it
// after its layer has let it go.
template <class T>
Core::SmartPointer<T> SpawnCopy(Quarrow::Layer& layer, const std::string& templateName, float x, float y) {
    const auto* original = layer.FindGameObject<T>(templateName);
    EXPECT_NE(original, nullptr) << templateName;
    if (!original)
        return nullptr;
    Core::SmartPointer<T> clone = dynamic_cast<T*>(original->Clone());
    layer.AddGameObject(clone.Get(), false, nullptr);
    clone->PlaceAt(x, y);
    return clone;
}

// An enemy of the plain class with the first kind's look: it only answers
// contacts and effects, and never leaves on its own.
inline Core::SmartPointer<Enemy> PlainEnemy(Quarrow::Layer& layer, float x, float y, double hp) {
    const auto* look = layer.FindGameObject<Enemy1>("Enemy1Instance");
    EXPECT_NE(look, nullptr);
    if (!look)
        return nullptr;
    Core::SmartPointer<Enemy> enemy = new ("FieldTestSupport", __LINE__) Enemy(*look);
    enemy->SetName("TestEnemy");
    enemy->SetHP(hp);
    layer.AddGameObject(enemy.Get(), false, nullptr);
    enemy->PlaceAt(x, y);
    return enemy;
}

// Every live gameplay object but the ship leaves the layer, by default
// without its own destroy steps (no score, no bursts, no death sprites).
// Objects standing still as templates under a live name ("ID_...") go too.
inline void RemoveLiveObjects(Quarrow::Layer& layer, const Player* ship, bool ownDestroySteps = false) {
    std::vector<Core::Object*> objects;
    layer.CollectGameObjects(objects);
    std::vector<Core::Object*> starting;
    layer.CollectStartingGameObjects(starting);
    objects.insert(objects.end(), starting.begin(), starting.end());
    for (Core::Object* object : objects) {
        auto* sprite = dynamic_cast<BSprite*>(object);
        const bool live = sprite && (sprite->IsTemplate == 0 || sprite->GetName().rfind("ID_", 0) == 0);
        if (!live || sprite == ship)
            continue;
        if (ownDestroySteps)
            sprite->Destroy();
        else
            sprite->Quarrow::GameObject::Destroy();
    }
}

// The stage played with the ship in control, the wave schedule held back,
// and the ship's gun quiet and its blinking and shield over.
inline void HoldTheStage(LevelBase& stage) {
    stage.Playing = 1;
    stage.ShipControl = 1;
    stage.WaveDelay = INT_MAX;
    stage.StarBlaster = 0;
    if (Player* ship = stage.Ship.Get()) {
        ship->FireCounter = 0;
        ship->FireInterval = INT_MAX;
        ship->BlinkCount = 0;
        ship->ShieldOn = 0;
    }
}

// The ship in the lower left corner, where nothing the tests place reaches
// it; the buttons up.
inline void ParkTheShip(ScriptedInput& input) {
    input.SetButtons(0);
    input.SetCursor(kWidth / 2 - 340, kHeight / 2 - 340);
}

// Names a test takes away, given back when it ends.
class Renames {
public:
    void Rename(Quarrow::GameObject* object, const std::string& name) {
        ASSERT_NE(object, nullptr);
        renamed.emplace_back(object, object->GetName());
        object->SetName(name);
    }
    void Restore() {
        for (const auto& entry : renamed)
            entry.first->SetName(entry.second);
        renamed.clear();
    }

private:
    std::vector<std::pair<Core::SmartPointer<Quarrow::GameObject>, std::string>> renamed;
};

// A suite on one stage, built once: each test finds the stage, its object
// layer and the ship, and what it renamed comes back when it ends.
template <uint32_t StageIndex>
class StageFieldSuite : public VelmoraSuite {
protected:
    static void SetUpTestSuite() {
        StartGame(true);
        harness->GoTo(StageIndex);
    }
    void SetUp() override {
        VelmoraSuite::SetUp();
        stage = LevelBase::GetCurrent();
        ASSERT_NE(stage, nullptr);
        layer = stage->ObjectLayer();
        ASSERT_NE(layer, nullptr);
        ship = stage->Ship.Get();
        ASSERT_NE(ship, nullptr);
    }
    void TearDown() override {
        renames.Restore();
        VelmoraSuite::TearDown();
    }

    // Clears the field and holds the stage with the ship parked at full HP.
    void ClearTheField() {
        RemoveLiveObjects(*layer, ship);
        HoldTheStage(*stage);
        ship->MaxHP = 100.0;
        ship->HP = 100.0;
        ParkTheShip(*input);
        harness->Step();
    }

    template <class T>
    Core::SmartPointer<T> Spawn(const std::string& templateName, float x, float y) {
        return SpawnCopy<T>(*layer, templateName, x, y);
    }
    Core::SmartPointer<Enemy> PlainEnemy(float x, float y, double hp) {
        return VelmoraTest::PlainEnemy(*layer, x, y, hp);
    }
    // Takes an object's name away until the test ends.
    void Rename(Quarrow::GameObject* object, const std::string& name) { renames.Rename(object, name); }
    // Takes every object of a name away from the whole stage until the test
    // ends (or renames.Restore()), for code that looks it up when it acts:
    // the same as a stage built without it, without building one.
    void TakeAway(const std::string& name) {
        for (size_t index = 0; index < stage->GetLayersCount(); ++index) {
            for (Quarrow::GameObject* object : AllNamed(*stage->GetLayer(index), name))
                Rename(object, name + " (taken away)");
        }
        ASSERT_EQ(FindGameObjectInLevel<Quarrow::GameObject>(name), nullptr) << name;
    }
    template <class T = Quarrow::GameObject>
    std::vector<T*> All(const std::string& name) const {
        return AllNamed<T>(*layer, name);
    }
    static Quarrow::Sound* FindSound(const std::string& name) { return FindGameObjectInLevel<Quarrow::Sound>(name); }
    // Drops a sound's source, so that the next play shows as a new one.
    static void Silence(Quarrow::Sound& sound) {
        sound.Stop();
        harness->Step();
    }
    // Brings an object onto a point as one in flight arrives, for the next
    // collision pass: a sweep finds circles that come to cross.
    static void Nudge(Quarrow::GameObject& object, float x, float y, float fromX, float fromY) {
        object.SetOldPositionXY(fromX, fromY);
        object.SetPositionXY(x, y);
    }

    LevelBase* stage = nullptr;
    Quarrow::Layer* layer = nullptr;
    Player* ship = nullptr;
    Renames renames;
};

class FieldSuite : public StageFieldSuite<MyLevelFactory::kLevel1> {};
class SecondStageFieldSuite : public StageFieldSuite<MyLevelFactory::kLevel2> {};
class ThirdStageFieldSuite : public StageFieldSuite<MyLevelFactory::kLevel3> {};

}  // namespace VelmoraTest
