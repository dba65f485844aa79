#pragma once
// A small red enemy shot.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Bullet.h"

class BulletRedSmall : public Bullet {
    CORE_DECLARE_CLASS(BulletRedSmall)
public:
    // The registry's factory: no animations until loaded.
    BulletRedSmall() = default;
    // The template the level content builds.
    explicit BulletRedSmall(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    BulletRedSmall(const BulletRedSmall& source);

    BulletRedSmall* Clone() const override;
};
