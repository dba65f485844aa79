#pragma once
// The second crossing kind, on its own path.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Enemy.h"

class LeoNormal2 : public Enemy {
    CORE_DECLARE_CLASS(LeoNormal2)
public:
    // The registry's factory: no animations until loaded.
    LeoNormal2() = default;
    // The template the level content builds.
    explicit LeoNormal2(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    LeoNormal2(const LeoNormal2& source);

    LeoNormal2* Clone() const override;
};
