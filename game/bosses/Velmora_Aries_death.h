#pragma once
// The first boss's death animation; its end brings the win screen.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BossDeath.h"

class Aries_death : public BossDeath {
    CORE_DECLARE_CLASS(Aries_death)
public:
    // The registry's factory: no animations until loaded.
    Aries_death() = default;
    // The template the level content builds.
    explicit Aries_death(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, keeping the name of its source: plays the death sound.
    Aries_death(const Aries_death& source);

    Aries_death* Clone() const override;
};
