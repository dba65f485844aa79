#pragma once
// The middle fish: its death releases two Pisces1.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Enemy.h"

class Pisces2 : public Enemy {
    CORE_DECLARE_CLASS(Pisces2)
public:
    // The registry's factory: no animations until loaded.
    Pisces2() = default;
    // The template the level content builds.
    explicit Pisces2(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    Pisces2(const Pisces2& source);

    Pisces2* Clone() const override;
};
