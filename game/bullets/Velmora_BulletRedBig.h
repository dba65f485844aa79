#pragma once
// A big red enemy shot.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Bullet.h"

class BulletRedBig : public Bullet {
    CORE_DECLARE_CLASS(BulletRedBig)
public:
    // The registry's factory: no animations until loaded.
    BulletRedBig() = default;
    // The template the level content builds.
    explicit BulletRedBig(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    BulletRedBig(const BulletRedBig& source);

    BulletRedBig* Clone() const override;
};
