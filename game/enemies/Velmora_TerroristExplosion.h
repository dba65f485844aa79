#pragma once
// The blast a Terrorist leaves, hurting the ship within its reach.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class TerroristExplosion : public BSprite {
    CORE_DECLARE_CLASS(TerroristExplosion)
public:
    // The registry's factory: no animations until loaded.
    TerroristExplosion() = default;
    // The template the level content builds.
    explicit TerroristExplosion(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    TerroristExplosion(const TerroristExplosion& source);

    TerroristExplosion* Clone() const override;

    // Hit points the ship loses within the blast's reach.
    double Damage = 40.0;
};
