#pragma once
// A big yellow enemy shot, which bursts when it hits.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Bullet.h"

class BulletYellowBig : public Bullet {
    CORE_DECLARE_CLASS(BulletYellowBig)
public:
    // The registry's factory: no animations until loaded.
    BulletYellowBig() = default;
    // The template the level content builds.
    explicit BulletYellowBig(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    BulletYellowBig(const BulletYellowBig& source);

    BulletYellowBig* Clone() const override;
};
