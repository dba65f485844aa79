#pragma once
// The shield of "Gaia Shield", following the ship.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class Shield : public BSprite {
    CORE_DECLARE_CLASS(Shield)
public:
    // The registry's factory: no animations until loaded.
    Shield() = default;
    // The template the level content builds.
    explicit Shield(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    Shield(const Shield& source);

    Shield* Clone() const override;

    // Hits taken from enemies and their bullets; the shield breaks at 10.
    int Hits = 0;
    // Hit points an enemy within its reach loses each frame.
    int Damage = 50;
};
