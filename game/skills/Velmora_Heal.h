#pragma once
// The healing glow of "Luna Healing".

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class Heal : public BSprite {
    CORE_DECLARE_CLASS(Heal)
public:
    // The registry's factory: no animations until loaded.
    Heal() = default;
    // The template the level content builds.
    explicit Heal(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    Heal(const Heal& source);

    Heal* Clone() const override;
};
