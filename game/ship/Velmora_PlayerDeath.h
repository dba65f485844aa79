#pragma once
// The ship's death animation, placed where the ship was. It plays on after
// the stage has stopped and through a pause; its end brings the lose screen.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class PlayerDeath : public BSprite {
    CORE_DECLARE_CLASS(PlayerDeath)
public:
    // The registry's factory: no animations until loaded.
    PlayerDeath() = default;
    // The template the level content builds.
    explicit PlayerDeath(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier: plays the death sound.
    PlayerDeath(const PlayerDeath& source);

    PlayerDeath* Clone() const override;
    // Shows the lose screen; once.
    void Destroy() override;
    // Starts the animation of a live copy.
    void OnStart() override;
    // Replaces the gate: neither the pause nor the stage's play state stops it.
    void Update(float dt) override;

    // Scale added per frame.
    double GrowStep = 0.01;
};
