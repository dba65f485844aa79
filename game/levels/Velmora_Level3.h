#pragma once
// The third stage. Its background scrolls slower than the other stages', and
// a mist of two pieces drifts down over it, also while the game is paused.

#include "Quarrow_Sprite.h"
#include "Velmora_LevelBase.h"

class Level3 : public LevelBase {
    CORE_DECLARE_CLASS(Level3)
public:
    Level3();

    // The stage, its music, then the mist.
    void OnStart() override;
    // The stage's frame, then the mist's drift.
    void Update(float dt) override;
    // The template "MistInstance" itself is the first piece, a clone a
    // screen above it the second.
    void SetupMist();

    // The mist drifts this much per frame.
    static constexpr float kMistStep = 5.5f;

    // The two pieces of the mist, wrapping round like the background.
    Core::SmartPointer<Quarrow::Sprite> Mist1;
    Core::SmartPointer<Quarrow::Sprite> Mist2;

private:
    void DriftMist();
};
