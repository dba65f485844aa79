#pragma once
// A kind that dives at the ship and leaves a blast when it dies.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Enemy.h"

class Terrorist : public Enemy {
    CORE_DECLARE_CLASS(Terrorist)
public:
    // The registry's factory: no animations until loaded.
    Terrorist() = default;
    // The template the level content builds.
    explicit Terrorist(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    Terrorist(const Terrorist& source);

    Terrorist* Clone() const override;
};
