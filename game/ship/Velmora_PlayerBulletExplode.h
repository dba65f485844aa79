#pragma once
// The small burst where a shot of the ship hits an enemy.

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
    // A live copy, named by its identifier.
    PlayerBulletExplode(const PlayerBulletExplode& source);

    PlayerBulletExplode* Clone() const override;
};
