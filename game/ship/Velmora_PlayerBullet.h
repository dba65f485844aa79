#pragma once
// A shot of the ship, flying straight up.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class PlayerBullet : public BSprite {
    CORE_DECLARE_CLASS(PlayerBullet)
public:
    // The registry's factory: no animations until loaded.
    PlayerBullet() = default;
    // The template the level content builds.
    explicit PlayerBullet(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    PlayerBullet(const PlayerBullet& source);

    PlayerBullet* Clone() const override;
};
