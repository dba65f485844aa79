#pragma once
// An archer kind of the later stages.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Enemy.h"

class Sagi : public Enemy {
    CORE_DECLARE_CLASS(Sagi)
public:
    // The registry's factory: no animations until loaded.
    Sagi() = default;
    // The template the level content builds.
    explicit Sagi(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    Sagi(const Sagi& source);

    Sagi* Clone() const override;
};
