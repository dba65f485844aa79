#pragma once
// An extra shot of "Star Blaster".

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class Flame : public BSprite {
    CORE_DECLARE_CLASS(Flame)
public:
    // The registry's factory: no animations until loaded.
    Flame() = default;
    // The template the level content builds.
    explicit Flame(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    Flame(const Flame& source);

    Flame* Clone() const override;
};
