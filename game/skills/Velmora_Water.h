#pragma once
// An eruption of "Arctic Eruption": it stands where it was placed, fading
// in, starts the next eruption 65 units above it after 15 updates and ends
// when its animation has played once, or at once when it stands above the
// top of the screen, so that each chain climbs until it leaves the screen.
// Enemies take its damage only while it shows its burst frames.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class Water : public BSprite {
    CORE_DECLARE_CLASS(Water)
public:
    // The registry's factory: no animations until loaded.
    Water() = default;
    // The template the level content builds.
    explicit Water(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier; starts its sound.
    Water(const Water& source);

    Water* Clone() const override;
    // A live copy starts counting and animating when it enters the stage.
    void OnStart() override;
    void GameUpdate() override;

    // Hit points an enemy loses each frame of the eruption.
    int Damage = 10;
    // Updates since it entered the stage, up to its successor.
    int UpdateCounter = 0;

    // Updates before the successor starts, and how far above it stands.
    static constexpr int kSuccessorDelay = 15;
    static constexpr float kSuccessorRise = 65.0f;
    static constexpr float kFadeInStep = 0.03f;
    static constexpr float kTopLimit = 400.0f;

private:
    void StartSuccessor() const;
};
