#pragma once
// The base of every enemy shot: flies straight at a set speed until it leaves
// the playing field, hits the ship or a shield.

#include <vector>

#include "Math_Vector2D.h"
#include "Quarrow_SpriteAnimation.h"
#include "Velmora_BSprite.h"

class Bullet : public BSprite {
    CORE_DECLARE_CLASS(Bullet)
public:
    // The registry's factory: no animations until loaded.
    Bullet() = default;
    // The template the level content builds.
    explicit Bullet(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, keeping the name of its source.
    Bullet(const Bullet& source);

    Bullet* Clone() const override;

    // Hit points the ship loses when this bullet hits it.
    int Damage = 1;
    // Scratch for shooters while they aim; the bullet never reads it.
    Math::Vector2D AimVector;
};
