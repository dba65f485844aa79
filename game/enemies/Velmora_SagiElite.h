#pragma once
// The elite archer, firing three arrows at a time.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Enemy.h"

class SagiElite : public Enemy {
    CORE_DECLARE_CLASS(SagiElite)
public:
    // The registry's factory: no animations until loaded.
    SagiElite() = default;
    // The template the level content builds.
    explicit SagiElite(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    SagiElite(const SagiElite& source);

    SagiElite* Clone() const override;
};
