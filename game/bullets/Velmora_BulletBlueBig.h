#pragma once
// A big blue enemy shot.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Bullet.h"

class BulletBlueBig : public Bullet {
    CORE_DECLARE_CLASS(BulletBlueBig)
public:
    // The registry's factory: no animations until loaded.
    BulletBlueBig() = default;
    // The template the level content builds.
    explicit BulletBlueBig(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    BulletBlueBig(const BulletBlueBig& source);

    BulletBlueBig* Clone() const override;
};
