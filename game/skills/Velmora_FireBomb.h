#pragma once
// The bomb of "Solar Bomb".

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class FBExplosion;

class FireBomb : public BSprite {
    CORE_DECLARE_CLASS(FireBomb)
public:
    // The registry's factory: no animations until loaded.
    FireBomb() = default;
    // The template the level content builds.
    explicit FireBomb(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    FireBomb(const FireBomb& source);

    FireBomb* Clone() const override;

    // A clone of the stage's explosion template, for the caller to add and
    // place; null when the stage has none.
    FBExplosion* CreateExplosion() const;
};
