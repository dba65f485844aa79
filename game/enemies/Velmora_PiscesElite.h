#pragma once
// The largest fish: its death releases two Pisces2.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Enemy.h"

class PiscesElite : public Enemy {
    CORE_DECLARE_CLASS(PiscesElite)
public:
    // The registry's factory: no animations until loaded.
    PiscesElite() = default;
    // The template the level content builds.
    explicit PiscesElite(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    PiscesElite(const PiscesElite& source);

    PiscesElite* Clone() const override;
};
