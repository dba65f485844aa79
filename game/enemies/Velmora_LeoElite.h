#pragma once
// The elite crossing kind, which teleports.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Enemy.h"

class LeoElite : public Enemy {
    CORE_DECLARE_CLASS(LeoElite)
public:
    // The registry's factory: no animations until loaded.
    LeoElite() = default;
    // The template the level content builds.
    explicit LeoElite(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    LeoElite(const LeoElite& source);

    LeoElite* Clone() const override;
};
