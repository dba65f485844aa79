#pragma once
// A red arrow kind that no stage builds.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Bullet.h"

class BulletArrowRed : public Bullet {
    CORE_DECLARE_CLASS(BulletArrowRed)
public:
    // The registry's factory: no animations until loaded.
    BulletArrowRed() = default;
    // The template the level content builds.
    explicit BulletArrowRed(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    BulletArrowRed(const BulletArrowRed& source);

    BulletArrowRed* Clone() const override;
    // Stores its vertical limits; aimed at the ship, without one it removes
    // itself.
    void OnStart() override;
};
