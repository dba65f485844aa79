#pragma once
// The second boss's arrow: fades in, waits, then speeds up.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Bullet.h"

class BulletBossArrow : public Bullet {
    CORE_DECLARE_CLASS(BulletBossArrow)
public:
    // The registry's factory: no animations until loaded.
    BulletBossArrow() = default;
    // The template the level content builds.
    explicit BulletBossArrow(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    BulletBossArrow(const BulletBossArrow& source);

    BulletBossArrow* Clone() const override;
};
