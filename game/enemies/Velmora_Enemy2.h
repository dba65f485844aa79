#pragma once
// A regular kind that falls straight down, firing aimed shots.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Enemy.h"

class Enemy2 : public Enemy {
    CORE_DECLARE_CLASS(Enemy2)
public:
    // The registry's factory: no animations until loaded.
    Enemy2() = default;
    // The template the level content builds.
    explicit Enemy2(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    Enemy2(const Enemy2& source);

    Enemy2* Clone() const override;
};
