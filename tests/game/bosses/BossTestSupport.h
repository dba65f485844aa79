#pragma once
// The first stage held for boss tests: played, the ship in control in the
// lower left corner where it neither fires nor dies, and the wave schedule
// held back, so that only what a test puts into the object layer acts. Each
// test starts from a field cleared of every live gameplay object but the
// ship, removed without their own destroy steps (no score, no blasts, no
// death sprites), and from the stage music playing.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Quarrow_Layer.h"
#include "Quarrow_Sound.h"
#include "VelmoraTestSupport.h"
#include "Velmora_BSprite.h"
#include "Velmora_BossAeries.h"
#include "Velmora_LevelBase.h"
#include "Velmora_Player.h"
#include "Velmora_TextScore.h"

namespace BossTest {

// The objects of a name in the stage's object layer, pending or live, in the
// order they entered it.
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

// The first stage's object layer of a game.
inline Quarrow::Layer* StageLayer(const Velmora& game) { return game.GetCurrentLevel()->GetLayer(1); }

// Readies a played first stage for a boss: see the file's comment.
inline void ClearTheField(VelmoraTest::GameUnderTest& harness, VelmoraTest::ScriptedInput& input) {
    LevelBase* stage = LevelBase::GetCurrent();
    ASSERT_NE(stage, nullptr);
    Quarrow::Layer* layer = StageLayer(*harness.game);
    std::vector<Core::Object*> objects;
    layer->CollectGameObjects(objects);
    std::vector<Core::Object*> starting;
    layer->CollectStartingGameObjects(starting);
    objects.insert(objects.end(), starting.begin(), starting.end());
    for (Core::Object* object : objects) {
        auto* sprite = dynamic_cast<BSprite*>(object);
        if (sprite && sprite->IsTemplate == 0 && sprite != stage->Ship.Get())
            sprite->Quarrow::GameObject::Destroy();
    }
    stage->Playing = 1;
    stage->ShipControl = 1;
    stage->WaveDelay = INT_MAX;
    stage->BossCardTimer = 0;
    // The boss warning has blinked: it hides and stays hidden.
    stage->WarningBlinks = 3;
    if (Player* ship = stage->Ship.Get()) {
        ship->MaxHP = 1.0e9;
        ship->HP = 1.0e9;
        ship->SetVisible(true);
        ship->FireCounter = 0;
        ship->FireInterval = INT_MAX;
    }
    input.SetButtons(0);
    input.SetCursor(VelmoraTest::kWidth / 2 - 340, VelmoraTest::kHeight / 2 - 340);
    if (auto* score = layer->FindGameObject<TextScore>("TextScore")) {
        // Hides the result screens and their buttons again.
        score->OnStart();
        score->Score = 0;
        score->WinPending = 0;
        score->LosePending = 0;
    }
    if (auto* music = FindGameObjectInLevel<Quarrow::Sound>("sound_level1boss"))
        music->Stop();
    if (auto* music = FindGameObjectInLevel<Quarrow::Sound>("sound_level1"))
        music->Play(false);
    harness.Step();
}

// A live boss in the object layer at a point, its entry finished or not.
inline BossAeries* AddBoss(Quarrow::Layer& layer, float x, float y, bool entryFinished) {
    const auto* original = layer.FindGameObject<BossAeries>("BossAeriesInstance");
    EXPECT_NE(original, nullptr);
    if (!original)
        return nullptr;
    BossAeries* boss = original->Clone();
    layer.AddGameObject(boss, false, nullptr);
    boss->PlaceAt(x, y);
    boss->EntryFinished = entryFinished ? 1 : 0;
    return boss;
}

}  // namespace BossTest
