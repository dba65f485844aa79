#pragma once
// A kind of the later stages that circles and fires arrows.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Enemy.h"

class Scorpio : public Enemy {
    CORE_DECLARE_CLASS(Scorpio)
public:
    // The registry's factory: no animations until loaded.
    Scorpio() = default;
    // The template the level content builds.
    explicit Scorpio(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    Scorpio(const Scorpio& source);

    Scorpio* Clone() const override;
};
