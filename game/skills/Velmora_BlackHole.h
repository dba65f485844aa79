#pragma once
// The black hole of "Blackhole", pulling enemies in.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class BlackHole : public BSprite {
    CORE_DECLARE_CLASS(BlackHole)
public:
    // The registry's factory: no animations until loaded.
    BlackHole() = default;
    // The template the level content builds.
    explicit BlackHole(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    BlackHole(const BlackHole& source);

    BlackHole* Clone() const override;

    // Hit points an enemy drawn into the middle loses each frame.
    int Damage = 5;
};
