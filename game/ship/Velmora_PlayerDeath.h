#pragma once
// The ship's death animation; its end brings the lose screen.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class PlayerDeath : public BSprite {
    CORE_DECLARE_CLASS(PlayerDeath)
public:
    // The registry's factory: no animations until loaded.
    PlayerDeath() = default;
    // The template the level content builds.
    explicit PlayerDeath(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    PlayerDeath(const PlayerDeath& source);

    PlayerDeath* Clone() const override;
};
