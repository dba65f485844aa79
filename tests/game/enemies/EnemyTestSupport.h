#pragma once
// The first stage held for enemy tests, built once per suite: played, the
// ship in control in the lower left corner where it neither fires nor dies,
// the wave schedule held back. Each test starts from a field cleared of every
// live gameplay object but the ship, removed without their own destroy steps.
// Most tests call an enemy's steps directly; those about contacts step whole
// frames, as a hit reaches an enemy one frame after the collision pass.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "Core_Random.h"
#include "Quarrow_Layer.h"
#include "Quarrow_Sound.h"
#include "VelmoraTestSupport.h"
#include "Velmora_BSprite.h"
#include "Velmora_Enemy.h"
#include "Velmora_Enemy1.h"
#include "Velmora_Identifiers.h"
#include "Velmora_LevelBase.h"
#include "Velmora_Player.h"
#include "Velmora_TextScore.h"

namespace EnemyTest {

class EnemySuite : public VelmoraTest::VelmoraSuite {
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
        // Names a test took away come back for the next one.
        for (const auto& renamed : renames)
            renamed.first->SetName(renamed.second);
        renames.clear();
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
        if (Player* player = stage->Ship.Get()) {
            player->MaxHP = 100.0;
            player->HP = 100.0;
            player->BlinkCount = 0;
            player->ShieldOn = 0;
            player->FireCounter = 0;
            player->FireInterval = INT_MAX;
        }
        input->SetButtons(0);
        AimShip(-340, -340);
        harness->Step();
    }

    // The ship follows the cursor, from the screen centre (y up).
    static void AimShip(int x, int y) {
        input->SetCursor(VelmoraTest::kWidth / 2 + x, VelmoraTest::kHeight / 2 + y);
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
    // A skill effect standing still: marked as a template, so that its own
    // behaviour never runs, while enemies still find it by its name.
    template <class T>
    Core::SmartPointer<T> StillEffect(const std::string& templateName, float x, float y) {
        Core::SmartPointer<T> effect = Spawn<T>(templateName, x, y);
        if (effect) {
            effect->IsTemplate = 1;
            effect->Play(false);
        }
        return effect;
    }
    // An enemy of the plain class with the first kind's look, which only
    // answers contacts and effects.
    Core::SmartPointer<Enemy> PlainEnemy(float x, float y, double hp) {
        const auto* look = layer->FindGameObject<Enemy1>("Enemy1Instance");
        EXPECT_NE(look, nullptr);
        if (!look)
            return nullptr;
        Core::SmartPointer<Enemy> enemy = new ("EnemyTestSupport", __LINE__) Enemy(*look);
        enemy->SetName("TestEnemy");
        enemy->SetHP(hp);
        layer->AddGameObject(enemy.Get(), false, nullptr);
        enemy->PlaceAt(x, y);
        return enemy;
    }
    // Brings an object onto a point as one in flight arrives, for the next
    // collision pass: a sweep finds circles that come to cross.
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
    TextScore* Score() const { return layer->FindGameObject<TextScore>("TextScore"); }
    static Quarrow::Sound* FindSound(const std::string& name) { return FindGameObjectInLevel<Quarrow::Sound>(name); }
    // Drops a sound's source, so that the next play shows as a new one.
    static void Silence(Quarrow::Sound& sound) {
        sound.Stop();
        harness->Step();
    }

    LevelBase* stage = nullptr;
    Quarrow::Layer* layer = nullptr;
    Player* ship = nullptr;
    std::vector<std::pair<Core::SmartPointer<Quarrow::GameObject>, std::string>> renames;
};

}  // namespace EnemyTest
