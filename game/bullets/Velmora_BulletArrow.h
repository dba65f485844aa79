#pragma once
// An arrow of any colour: every arrow template is one of these.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Bullet.h"

class BulletArrow : public Bullet {
    CORE_DECLARE_CLASS(BulletArrow)
public:
    // The registry's factory: no animations until loaded.
    BulletArrow() = default;
    // The template the level content builds.
    explicit BulletArrow(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    BulletArrow(const BulletArrow& source);

    BulletArrow* Clone() const override;
    // Turns the picture along the direction and stores its vertical limits;
    // without a ship the arrow removes itself.
    void OnStart() override;
};
