#pragma once
// The elite of the first kind: flies in and fires spreads.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Enemy.h"

class Enemy1Elite : public Enemy {
    CORE_DECLARE_CLASS(Enemy1Elite)
public:
    // The registry's factory: no animations until loaded.
    Enemy1Elite() = default;
    // The template the level content builds.
    explicit Enemy1Elite(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    Enemy1Elite(const Enemy1Elite& source);

    Enemy1Elite* Clone() const override;
};
