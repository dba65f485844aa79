#pragma once
// The mist of "Moon Mist", following the ship.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class Steam : public BSprite {
    CORE_DECLARE_CLASS(Steam)
public:
    // The registry's factory: no animations until loaded.
    Steam() = default;
    // The template the level content builds.
    explicit Steam(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    Steam(const Steam& source);

    Steam* Clone() const override;
};
