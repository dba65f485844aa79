#pragma once
// The small burst where a shot of the ship hits an enemy: plays the hit
// sound, grows while its animation runs and removes itself on the last frame.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class PlayerBulletExplode : public BSprite {
    CORE_DECLARE_CLASS(PlayerBulletExplode)
public:
    // The registry's factory: no animations until loaded.
    PlayerBulletExplode() = default;
    // The template the level content builds.
    explicit PlayerBulletExplode(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier: plays the hit sound and starts
    // its animation.
    PlayerBulletExplode(const PlayerBulletExplode& source);

    PlayerBulletExplode* Clone() const override;
    void GameUpdate() override;

    // Scale added per frame: the burst doubles over one run of its animation.
    double GrowStep = 0.0;
};
