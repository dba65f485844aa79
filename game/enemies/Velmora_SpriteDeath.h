#pragma once
// The death animation of the archer and circling kinds. Its copies keep the
// template's name.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class SpriteDeath : public BSprite {
    CORE_DECLARE_CLASS(SpriteDeath)
public:
    // The registry's factory: no animations until loaded.
    SpriteDeath() = default;
    // The template the level content builds.
    explicit SpriteDeath(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, keeping the name of its source.
    SpriteDeath(const SpriteDeath& source);

    SpriteDeath* Clone() const override;
};
