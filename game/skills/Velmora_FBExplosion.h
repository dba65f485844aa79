#pragma once
// The explosion of a "Solar Bomb" bomb.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class FBExplosion : public BSprite {
    CORE_DECLARE_CLASS(FBExplosion)
public:
    // The registry's factory: no animations until loaded.
    FBExplosion() = default;
    // The template the level content builds.
    explicit FBExplosion(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    FBExplosion(const FBExplosion& source);

    FBExplosion* Clone() const override;

    // Hit points an enemy within its reach loses each frame.
    int Damage = 10;
};
