#pragma once
// One first stage for a whole suite, built once: each test starts with the
// ship in control at (30, -100) under the cursor, no enemies coming, no live
// gameplay objects but the ship, empty card slots, no skill and no skill
// used yet. Skill objects are read in the object layer, where a fresh clone
// is found at once.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Quarrow_Layer.h"
#include "Quarrow_Sound.h"
#include "FieldTestSupport.h"
#include "VelmoraTestSupport.h"
#include "Velmora_Identifiers.h"
#include "Velmora_Player.h"
#include "Velmora_TextScore.h"
#include "Engine_Sprite.h"

namespace SkillTest {

constexpr float kShipX = 30.0f;
constexpr float kShipY = -100.0f;

// Two card kinds that make each skill.
struct CardPair {
    int card1;
    int card2;
};
inline CardPair CardsFor(int skill) {
    switch (skill) {
    case 21: return {0, 3};
    case 22: return {0, 1};
    case 23: return {1, 3};
    case 24: return {3, 3};
    case 25: return {1, 1};
    case 26: return {0, 0};
    case 27: return {1, 2};
    case 28: return {0, 2};
    case 29: return {2, 3};
    case 30: return {2, 2};
    default: return {-1, -1};
    }
}

class SkillSuite : public VelmoraTest::FieldSuite {
protected:
    void SetUp() override {
        FieldSuite::SetUp();
        // The schedule never starts: no enemy comes unless a test places it.
        stage->WaveDelay = std::numeric_limits<int>::max();
        stage->Playing = 1;
        stage->ShipControl = 1;
        stage->StarBlaster = 0;
        stage->StarBlasterVolleys = 0;
        ship->SetName(ID_Player);
        ship->HP = 100.0;
        ship->MaxHP = 100.0;
        ship->ShieldOn = 0;
        ship->BlinkCount = 0;
        ship->SetVisible(true);
        ship->ClearCards();
        ship->Skill = -1;
        input->SetButtons(0);
        RemoveLiveObjects();
        if (TextScore* score = Score())
            score->SkillUses = 0;
        // A fresh game reads no cursor before its first frames have run.
        for (int frame = 0; frame < 2; ++frame) {
            input->SetCursor(VelmoraTest::kWidth / 2 + static_cast<int>(kShipX),
                             VelmoraTest::kHeight / 2 + static_cast<int>(kShipY));
            harness->Step();
        }
        ASSERT_EQ(ship->GetPositionX(), kShipX);
        ASSERT_EQ(ship->GetPositionY(), kShipY);
    }
    void TearDown() override {
        input->SetButtons(0);
        held.clear();
        FieldSuite::TearDown();
    }

    // Every live gameplay object but the ship leaves the layer, taking its
    // own destroy steps.
    void RemoveLiveObjects() {
        VelmoraTest::RemoveLiveObjects(*layer, ship, true);
        harness->Step();
    }

    // The ship holding the cards of a skill, and the skill.
    void Hold(int skill) {
        const CardPair cards = CardsFor(skill);
        ship->Card1 = cards.card1;
        ship->Card2 = cards.card2;
        ship->Skill = skill;
    }

    TextScore* Score() const { return layer->FindGameObject<TextScore>("TextScore"); }
    int SkillUses() const { return Score() ? Score()->SkillUses : -1; }

    // The layer's objects of a name and class, in the order they entered it.
    template <class T = Quarrow::GameObject>
    std::vector<T*> All(const std::string& name) const {
        std::vector<Core::Object*> objects;
        layer->GetGameObjectsByName(name, objects);
        std::vector<T*> found;
        for (Core::Object* object : objects) {
            auto* typed = dynamic_cast<T*>(object);
            auto* sprite = dynamic_cast<BSprite*>(object);
            if (typed && !(sprite && sprite->IsTemplate))
                found.push_back(typed);
        }
        return found;
    }
    // Those whose destroy was not asked for.
    template <class T = Quarrow::GameObject>
    std::vector<T*> Live(const std::string& name) const {
        std::vector<T*> live;
        for (T* object : All<T>(name)) {
            if (!object->IsDestroyRequested())
                live.push_back(object);
        }
        return live;
    }

    // A clone of a template placed live in the layer, held by the test;
    // renamed first when a name is given.
    template <class T>
    T* Place(const std::string& templateName, float x, float y, const std::string& name = "") {
        const T* original = layer->FindGameObject<T>(templateName);
        EXPECT_NE(original, nullptr) << templateName;
        if (!original)
            return nullptr;
        T* clone = original->Clone();
        held.emplace_back(clone);
        if (!name.empty())
            clone->SetName(name);
        layer->AddGameObject(clone, false);
        clone->PlaceAt(x, y);
        return clone;
    }

    static Quarrow::Sound* Sound(const std::string& name) { return FindGameObjectInLevel<Quarrow::Sound>(name); }
    // Drops a sound's source, so that the next Play shows as a new one.
    static void Silence(Quarrow::Sound& sound) {
        sound.Stop();
        harness->Step();
        ASSERT_EQ(sound.GetSource(), nullptr);
    }

    std::vector<Core::SmartPointer<Quarrow::GameObject>> held;
};

}  // namespace SkillTest
