#pragma once
// A regular kind that crosses the screen diagonally, firing aimed shots.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Enemy.h"

class LeoNormal : public Enemy {
    CORE_DECLARE_CLASS(LeoNormal)
public:
    // The registry's factory: no animations until loaded.
    LeoNormal() = default;
    // The template the level content builds.
    explicit LeoNormal(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    LeoNormal(const LeoNormal& source);

    LeoNormal* Clone() const override;
};
