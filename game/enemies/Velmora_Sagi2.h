#pragma once
// The archer the second boss calls in. Its copies share Sagi's name.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Enemy.h"

class Sagi2 : public Enemy {
    CORE_DECLARE_CLASS(Sagi2)
public:
    // The registry's factory: no animations until loaded.
    Sagi2() = default;
    // The template the level content builds.
    explicit Sagi2(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    Sagi2(const Sagi2& source);

    Sagi2* Clone() const override;
};
