#pragma once
// The explosion a "Solar Bomb" bomb leaves: it plays its animation once and
// ends on the last frame; until then every enemy within its reach loses its
// damage each update (the enemies read it).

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
    // A live copy, named by its identifier; starts its sound and animation.
    FBExplosion(const FBExplosion& source);

    FBExplosion* Clone() const override;
    void GameUpdate() override;

    // Hit points an enemy within its reach loses each frame.
    int Damage = 10;
};
