#include "Velmora_Level3.h"

#include "Velmora_Velmora.h"

CORE_DEFINE_CLASS(Level3, "Level3", "Velmora_Level3")

namespace {

// Above the stage's other objects.
constexpr float kMistZOrder = 0.1f;

}  // namespace

Level3::Level3() {
    LevelNumber = 3;
    ScrollStep = 3.0f;
}

void Level3::OnStart() {
    LevelBase::OnStart();
    PlayMusic("sound_level3");
    SetupMist();
}

void Level3::SetupMist() {
    Mist1 = FindGameObjectInLevel<Quarrow::Sprite>("MistInstance");
    Quarrow::Layer* layer = ObjectLayer();
    if (!Mist1 || !layer)
        return;
    Mist1->SetZOrder(kMistZOrder);
    Mist2 = Mist1->Clone();
    Mist2->SetPositionY(static_cast<float>(ScreenHeight));
    Mist2->SetZOrder(kMistZOrder);
    layer->AddGameObject(Mist2.Get(), false);
}

void Level3::Update(float dt) {
    LevelBase::Update(dt);
    // Outside the stage's pause: the mist drifts on while the game is paused.
    DriftMist();
}

void Level3::DriftMist() { ScrollPieces(Mist1.Get(), Mist2.Get(), kMistStep); }
