#pragma once
// A PiscesElite's death animation. Its copies keep the template's name.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class PiscesEliteDeath : public BSprite {
    CORE_DECLARE_CLASS(PiscesEliteDeath)
public:
    // The registry's factory: no animations until loaded.
    PiscesEliteDeath() = default;
    // The template the level content builds.
    explicit PiscesEliteDeath(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, keeping the name of its source.
    PiscesEliteDeath(const PiscesEliteDeath& source);

    PiscesEliteDeath* Clone() const override;
};
