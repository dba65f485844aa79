#pragma once
// The second boss's death animation; its end brings the win screen.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BossDeath.h"

class Taurus_death : public BossDeath {
    CORE_DECLARE_CLASS(Taurus_death)
public:
    // The registry's factory: no animations until loaded.
    Taurus_death() = default;
    // The template the level content builds.
    explicit Taurus_death(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, keeping the name of its source: plays the death sound.
    Taurus_death(const Taurus_death& source);

    Taurus_death* Clone() const override;
};
