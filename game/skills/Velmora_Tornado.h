#pragma once
// A tornado of "Galatic Twister".

#include <vector>

#include "Math_Vector2D.h"
#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class Tornado : public BSprite {
    CORE_DECLARE_CLASS(Tornado)
public:
    // The registry's factory: no animations until loaded.
    Tornado() = default;
    // The template the level content builds.
    explicit Tornado(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    Tornado(const Tornado& source);

    Tornado* Clone() const override;

    // Hit points an enemy within its reach loses each frame.
    int Damage = 20;

    // Direction of travel, set when the skill starts the tornado.
    Math::Vector2D Direction;
};
