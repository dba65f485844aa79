#pragma once
// An extra shot of "Star Blaster".

#include <cstdint>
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

    // Hit points the enemy it touches loses.
    int Damage = 1;
    // Set by the enemy it hit.
    uint8_t Spent = 0;
};
