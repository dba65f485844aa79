#pragma once
// The first regular kind: sweeps from side to side and fires aimed shots.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Enemy.h"

class Enemy1 : public Enemy {
    CORE_DECLARE_CLASS(Enemy1)
public:
    // The registry's factory: no animations until loaded.
    Enemy1() = default;
    // The template the level content builds.
    explicit Enemy1(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    Enemy1(const Enemy1& source);

    Enemy1* Clone() const override;
};
