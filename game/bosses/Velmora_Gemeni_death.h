#pragma once
// The third boss's death animation; its end brings the win screen.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BossDeath.h"

class Gemeni_death : public BossDeath {
    CORE_DECLARE_CLASS(Gemeni_death)
public:
    // The registry's factory: no animations until loaded.
    Gemeni_death() = default;
    // The template the level content builds.
    explicit Gemeni_death(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, keeping the name of its source: plays the death sound.
    Gemeni_death(const Gemeni_death& source);

    Gemeni_death* Clone() const override;
};
