#pragma once
// The smallest fish of the third stage.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Enemy.h"

class Pisces1 : public Enemy {
    CORE_DECLARE_CLASS(Pisces1)
public:
    // The registry's factory: no animations until loaded.
    Pisces1() = default;
    // The template the level content builds.
    explicit Pisces1(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    Pisces1(const Pisces1& source);

    Pisces1* Clone() const override;
};
