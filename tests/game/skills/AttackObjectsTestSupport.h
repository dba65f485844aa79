#pragma once
// The first stage held for the attack skill objects' tests, built once per
// suite: played, the ship in control in the lower left corner where it
// neither fires nor dies, the wave schedule held back. Each test starts from
// a field cleared of every live gameplay object but the ship. Most tests
// call an object's update directly; those about enemies or the animation
// step whole frames, as the framework advances animations and an enemy
// answers a contact one frame after the collision pass.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "Core_Random.h"
#include "Quarrow_Layer.h"
#include "Quarrow_Sound.h"
#include "VelmoraTestSupport.h"
#include "Velmora_BSprite.h"
#include "Velmora_Enemy.h"
#include "Velmora_Enemy1.h"
#include "Velmora_LevelBase.h"
#include "Velmora_Player.h"

namespace AttackObjectsTest {

class AttackObjectsSuite : public VelmoraTest::VelmoraSuite {
protected:
    static void SetUpTestSuite() {
        VelmoraSuite::SetUpTestSuite();
        harness->GoTo(MyLevelFactory::kLevel1);
    }
    void SetUp() override {
        VelmoraSuite::SetUp();
        stage = LevelBase::GetCurrent();
        ASSERT_NE(stage, nullptr);
        layer = stage->ObjectLayer();
        ASSERT_NE(layer, nullptr);
        ClearTheField();
        ship = stage->Ship.Get();
        ASSERT_NE(ship, nullptr);
        Core::SeedRand(1);
    }
    void TearDown() override {
        RestoreNames();
        for (const auto& looping : loopingSounds)
            looping.first->SetLooping(looping.second);
        loopingSounds.clear();
        VelmoraSuite::TearDown();
    }

    void ClearTheField() {
        std::vector<Core::Object*> objects;
        layer->CollectGameObjects(objects);
        std::vector<Core::Object*> starting;
        layer->CollectStartingGameObjects(starting);
        objects.insert(objects.end(), starting.begin(), starting.end());
        for (Core::Object* object : objects) {
            auto* sprite = dynamic_cast<BSprite*>(object);
            const bool live = sprite && (sprite->IsTemplate == 0 || sprite->GetName().rfind("ID_", 0) == 0);
            if (live && sprite != stage->Ship.Get())
                sprite->Quarrow::GameObject::Destroy();
        }
        stage->Playing = 1;
        stage->ShipControl = 1;
        stage->WaveDelay = INT_MAX;
        stage->StarBlaster = 0;
        if (Player* player = stage->Ship.Get()) {
            player->HP = player->MaxHP;
            player->BlinkCount = 0;
            player->FireCounter = 0;
            player->FireInterval = INT_MAX;
        }
        input->SetButtons(0);
        input->SetCursor(VelmoraTest::kWidth / 2 - 340, VelmoraTest::kHeight / 2 - 340);
        harness->Step();
    }

    // A live clone of a template at a point, held so that a test may look at
    // it after its layer has let it go.
    template <class T>
    Core::SmartPointer<T> Spawn(const std::string& templateName, float x, float y) {
        const auto* original = layer->FindGameObject<T>(templateName);
        EXPECT_NE(original, nullptr) << templateName;
        if (!original)
            return nullptr;
        Core::SmartPointer<T> clone = dynamic_cast<T*>(original->Clone());
        layer->AddGameObject(clone.Get(), false, nullptr);
        clone->PlaceAt(x, y);
        return clone;
    }
    // An enemy of the plain class with the first kind's look: it only
    // answers contacts and effects, and never leaves on its own.
    Core::SmartPointer<Enemy> PlainEnemy(float x, float y, double hp) {
        const auto* look = layer->FindGameObject<Enemy1>("Enemy1Instance");
        EXPECT_NE(look, nullptr);
        if (!look)
            return nullptr;
        Core::SmartPointer<Enemy> enemy = new ("AttackObjectsTestSupport", __LINE__) Enemy(*look);
        enemy->SetName("TestEnemy");
        enemy->SetHP(hp);
        layer->AddGameObject(enemy.Get(), false, nullptr);
        enemy->PlaceAt(x, y);
        return enemy;
    }
    // Brings an object onto a point as one in flight arrives, for the next
    // collision pass.
    static void Nudge(Quarrow::GameObject& object, float x, float y, float fromX, float fromY) {
        object.SetOldPositionXY(fromX, fromY);
        object.SetPositionXY(x, y);
    }

    // Takes an object's name away until the test ends.
    void Rename(Quarrow::GameObject* object, const std::string& name) {
        ASSERT_NE(object, nullptr);
        renames.emplace_back(object, object->GetName());
        object->SetName(name);
    }

    // What was renamed away comes back.
    void RestoreNames() {
        for (const auto& renamed : renames)
            renamed.first->SetName(renamed.second);
        renames.clear();
    }

    template <class T = Quarrow::GameObject>
    std::vector<T*> All(const std::string& name) const {
        std::vector<Core::Object*> objects;
        layer->GetGameObjectsByName(name, objects);
        std::vector<T*> found;
        for (Core::Object* object : objects) {
            if (T* typed = dynamic_cast<T*>(object))
                found.push_back(typed);
        }
        return found;
    }
    static Quarrow::Sound* FindSound(const std::string& name) { return FindGameObjectInLevel<Quarrow::Sound>(name); }
    // A stage sound stopped and made to loop until the test ends: it then
    // plays exactly from a Play to a Stop, however long a frame takes.
    Quarrow::Sound* WatchedSound(const std::string& name) {
        Quarrow::Sound* sound = FindSound(name);
        EXPECT_NE(sound, nullptr) << name;
        if (!sound)
            return nullptr;
        loopingSounds.emplace_back(sound, sound->GetLooping());
        sound->Stop();
        sound->SetLooping(true);
        return sound;
    }

    LevelBase* stage = nullptr;
    Quarrow::Layer* layer = nullptr;
    Player* ship = nullptr;
    std::vector<std::pair<Core::SmartPointer<Quarrow::GameObject>, std::string>> renames;
    std::vector<std::pair<Core::SmartPointer<Quarrow::Sound>, bool>> loopingSounds;
};

}  // namespace AttackObjectsTest
