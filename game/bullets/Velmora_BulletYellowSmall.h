#pragma once
// A small yellow enemy shot, the aimed shot of most kinds.

#include <vector>

#include "Quarrow_SpriteAnimation.h"
#include "Velmora_Bullet.h"

class BulletYellowSmall : public Bullet {
    CORE_DECLARE_CLASS(BulletYellowSmall)
public:
    // The registry's factory: no animations until loaded.
    BulletYellowSmall() = default;
    // The template the level content builds.
    explicit BulletYellowSmall(const std::vector<Quarrow::SpriteAnimation*>& animations);
    // A live copy, named by its identifier.
    BulletYellowSmall(const BulletYellowSmall& source);

    BulletYellowSmall* Clone() const override;
};
