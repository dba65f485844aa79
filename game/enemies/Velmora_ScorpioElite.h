#pragma once
// The elite of the circling kind, firing volleys.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Enemy.h"

class ScorpioElite : public Enemy {
    CORE_DECLARE_CLASS(ScorpioElite)
public:
    // The registry's factory: no animations until loaded.
    ScorpioElite() = default;
    // The template the level content builds.
    explicit ScorpioElite(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    ScorpioElite(const ScorpioElite& source);

    ScorpioElite* Clone() const override;
};
