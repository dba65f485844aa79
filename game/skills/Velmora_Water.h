#pragma once
// An eruption of "Arctic Eruption", starting the next one above it.

#include <vector>

#include "Math_Vector2D.h"
#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class Water : public BSprite {
    CORE_DECLARE_CLASS(Water)
public:
    // The registry's factory: no animations until loaded.
    Water() = default;
    // The template the level content builds.
    explicit Water(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    Water(const Water& source);

    Water* Clone() const override;

    // Hit points an enemy loses each frame of the eruption.
    int Damage = 10;

    // Zero when made; nothing moves an eruption along it.
    Math::Vector2D Direction;
};
